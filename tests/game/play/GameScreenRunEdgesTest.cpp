// The edges of a run over the shipped content: a new hero's skill and kit, a saved game put back, the save
// trigger, and the books kept when a run ends.
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/GameStatistics.h"
#include "game/gui/Gui_Alerts.h"
#include "engine/graphics/Font.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/rules/Armor.h"
#include "support/ReadOnlyFolder.h"
#include "tests/game/play/ProfileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace Murkhollow;
using ProfileTesting::ProfileFixture;

namespace
{
// Keeps what the run reports to the statistics store.
class RunEdgesLeaderboards : public LeaderboardsAPI
{
public:
    // Values are added up under their key, so a test that ends several runs sees the sum unless it
    // clears the map in between.
    void add_stat_int(const std::string& key, const int32_t* value) override { ints[key] += *value; }
    void add_stat_float(const std::string& key, const float* value) override { floats[key] += *value; }
    void submit_score(const std::string& board, const int32_t* score, int32_t, int32_t) override
    {
        scores.emplace_back(board, *score);
    }
    // A key that was never reported reads as 0, without being added to the map. A check for 0
    // therefore cannot tell a missing report from a reported zero; where that matters, look in the
    // map itself.
    int stat(const std::string& key) const
    {
        const auto found = ints.find(key);
        return found != ints.end() ? found->second : 0;
    }

    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::vector<std::pair<std::string, int>> scores;
};

// Counts its frames and still draws them, so a test can tell whether an action drew the screen
// again.
class RunEdgesScreen : public GameScreen
{
public:
    void draw() override
    {
        ++draws;
        GameScreen::draw();
    }
    int draws = 0;
};

class GameScreenRunEdgesTest : public ProfileFixture
{
protected:
    // A fixed seed gives each test the same random sequence on every run.
    GameScreenRunEdgesTest() { Orvane::random_set_seed(47); }

    ~GameScreenRunEdgesTest() override
    {
        for (Menu_Item_Container::InventorySlot* slot : inventory.slots)
        {
            if (slot->item != nullptr)
                slot->item->release();
        }
    }

    // A new game of the class with its skill and kit, and one stored floor so that it can be saved.
    Hero* start(int hero_class, int difficulty)
    {
        profile->new_game(hero_class, "mansion", difficulty, "Ann", "ann");
        profile->current_floor = 0;
        // A test may call start several times over the same dungeon, so the floor is added the
        // first time only. One tile is enough for it to be stored.
        if (dungeon.floors.empty())
        {
            dungeon.floors.push_back(new FloorDescriptor());
            dungeon.floors.back()->size = Orvane::Vector2<int>(1, 1);
            dungeon.floors.back()->grid.assign(1, 1);
        }
        screen.hero = profile->hero;
        screen.give_starting_skill(profile->hero);
        screen.give_starting_items(profile->hero);
        return profile->hero;
    }

    // One name per unit carried, in cell order: a stack of two reads as the name twice.
    std::vector<std::string> carried() const
    {
        std::vector<std::string> names;
        for (const Menu_Item_Container::InventorySlot* slot : inventory.slots)
        {
            if (slot->item == nullptr)
                continue;
            // A stack count below one still counts as one unit, so an item in a cell is never left
            // out of the list.
            for (int unit = 0; unit < std::max(1, slot->item->stack_count); ++unit)
                names.push_back(slot->item->get_name());
        }
        return names;
    }

    // The grid closes every gap at once, so the first cell is emptied until nothing moves into it.
    void empty_inventory()
    {
        // The loop relies on release() taking the item out of its cell: it ends only once the
        // first cell is empty.
        while (Item* first = inventory.slots.front()->item)
            first->release();
    }

    bool logged(const std::string& part) const
    {
        return std::any_of(logger.lines.begin(), logger.lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    AssetsCrafter crafter;
    Achievements achievements{temp / "stats.sav"};
    RunEdgesLeaderboards statistics;
    RunEdgesScreen screen;
};

// What a class must start with. The consumables are listed one name per unit and in cell order, as
// carried() returns them, so their order matters.
struct KitCase
{
    int hero_class;
    const char* skill;
    std::vector<std::tuple<const char*, float, int>> worn; // name, quality, slot
    std::vector<const char*> consumables;
};
} // namespace

TEST_F(GameScreenRunEdgesTest, EveryClassStartsWithItsSkillKitAndFullHealth)
{
    const KitCase cases[] = {
        {HeroClass_Warrior,
         "sword_apprentice",
         {{"sword_1", 1.0f, EquipmentSlot_Weapon},
          {"chest_armor_1", 1.5f, EquipmentSlot_BodyArmor},
          {"pants_1", 1.6f, EquipmentSlot_Pants}},
         {"hp_tube", "hp_tube", "chicken_leg", "chicken_leg"}},
        {HeroClass_Wizard,
         "wizard_apprentice",
         {{"staff_1", 1.0f, EquipmentSlot_Weapon},
          {"chest_armor_18", 1.5f, EquipmentSlot_BodyArmor},
          {"pants_10", 1.6f, EquipmentSlot_Pants},
          {"helmet_9", 1.6f, EquipmentSlot_Head}},
         {"chicken_leg", "mana_tube", "mana_tube", "hp_tube", "hp_tube", "magic_tube"}},
        {HeroClass_Assassin,
         "assassin_apprentice",
         {{"bow_1", 1.0f, EquipmentSlot_Weapon},
          {"chest_armor_11", 1.5f, EquipmentSlot_BodyArmor},
          {"pants_4", 1.6f, EquipmentSlot_Pants}},
         {"hp_tube", "hp_tube", "milk", "fish", "fish"}},
        {HeroClass_Shaman,
         "shaman_apprentice",
         {{"staff_2", 1.0f, EquipmentSlot_Weapon},
          {"chest_armor_12", 1.5f, EquipmentSlot_BodyArmor},
          {"pants_3", 1.6f, EquipmentSlot_Pants}},
         {"hp_tube", "hp_tube", "mana_tube", "mana_tube", "chicken_leg"}},
        {HeroClass_Tombstepper,
         "tombstepper_apprentice",
         {{"sword_2", 1.0f, EquipmentSlot_Weapon},
          {"chest_armor_2", 1.5f, EquipmentSlot_BodyArmor},
          {"pants_2", 1.6f, EquipmentSlot_Pants}},
         {"hp_tube", "hp_tube", "chicken_leg", "chicken_leg"}},
    };
    for (const KitCase& c : cases)
    {
        SCOPED_TRACE(c.skill);
        // The bag is shared by all the cases, so the kit of the class before must go or it would
        // be counted with this one.
        empty_inventory();
        Hero* hero = start(c.hero_class, Difficulty_Normal);
        ASSERT_NE(hero, nullptr);
        EXPECT_TRUE(hero->has_skill(database.find_skill(c.skill)));
        EXPECT_EQ(hero->current_hp, hero->max_hp());
        EXPECT_EQ(hero->current_mana, hero->max_mana());
        int worn = 0;
        for (int slot = 0; slot < EQUIPMENT_SLOT_COUNT; ++slot)
            worn += hero->equipment->get_slot(slot) != nullptr ? 1 : 0;
        // Comparing the number of worn pieces catches an extra one, which the loop below would
        // miss as it looks only at the slots named in the case.
        EXPECT_EQ(worn, static_cast<int>(c.worn.size()));
        for (const auto& [name, quality, slot] : c.worn)
        {
            const Equipment_Item* piece = hero->equipment->get_slot(slot);
            ASSERT_NE(piece, nullptr) << name;
            EXPECT_EQ(piece->get_name(), name);
            EXPECT_FLOAT_EQ(piece->power, quality) << name;
        }
        EXPECT_EQ(carried(), std::vector<std::string>(c.consumables.begin(), c.consumables.end()));
    }

    empty_inventory();
    start(HeroClass_Wizard, Difficulty_Easy);
    const std::vector<std::string> easy = carried();
    // The wizard's six consumables on Normal become eight: the two hp_tube become three and the
    // one chicken_leg becomes two.
    ASSERT_EQ(easy.size(), 8u) << "Easy adds a tube and a meal";
    EXPECT_EQ(std::count(easy.begin(), easy.end(), "hp_tube"), 3);
    EXPECT_EQ(std::count(easy.begin(), easy.end(), "chicken_leg"), 2);
}

TEST_F(GameScreenRunEdgesTest, AWarriorWearsArmourOnlyOfTheSlotsType)
{
    EquipmentDefinition* pants = database.find_equipment_def("pants_1");
    ASSERT_NE(pants, nullptr);
    // The definition is changed before the run starts, because the kit is given inside start().
    // The pants then claim to be headgear and must end up in neither slot, while the chest piece
    // shows that the rest of the kit is still put on.
    pants->armor_type = ArmorType_Head;
    Hero* hero = start(HeroClass_Warrior, Difficulty_Normal);
    EXPECT_EQ(hero->equipment->get_slot(EquipmentSlot_Pants), nullptr);
    EXPECT_EQ(hero->equipment->get_slot(EquipmentSlot_Head), nullptr) << "nor is it put elsewhere";
    EXPECT_NE(hero->equipment->get_slot(EquipmentSlot_BodyArmor), nullptr);
}

// Saves a wizard, empties the bag, loads, then spoils the loaded record with entries that cannot
// be honoured. The restore must skip those and still bring back the rest exactly.
TEST_F(GameScreenRunEdgesTest, ALoadedGameGetsItsItemsEquipmentAndInterfaceBackWithTheSavedStats)
{
    Hero* hero = start(HeroClass_Wizard, Difficulty_Normal);
    // The wizard's first cell holds a single chicken_leg, so two more make the stack of three that
    // is looked for after the restore.
    inventory.slots[0]->item->add_to_stack(2);
    std::vector<int> stats;
    for (int stat = 0; stat < STAT_COUNT; ++stat)
        stats.push_back(hero->get_stat(stat));
    const std::vector<std::string> before = carried();
    const std::vector<ItemProp> cells = ProfileTesting::inventory_props(inventory);
    ASSERT_TRUE(profile->save_game());

    // With the bag emptied, whatever is found in it later was put there by the restore.
    empty_inventory();
    ASSERT_TRUE(profile->load_game(slot_path("ann")));
    // Loading leaves the items and equipment in this record and restore_loaded_game() applies
    // them, so entries added in between are treated like saved ones.
    PendingRestore& pending = profile->pending_restore;
    ItemProp unknown;
    unknown.name = "no_such_item";
    unknown.item_type = ItemType_Drink;
    unknown.slot = Orvane::Vector2<int>(6, 4);
    pending.inventory.push_back(unknown);
    ItemProp misplaced;
    misplaced.name = "chest_armor_1";
    misplaced.item_type = ItemType_Equipment;
    // A chest piece meant for the weapon slot. It comes after the saved equipment, so if it were
    // accepted it would show up in place of the staff checked below.
    misplaced.slot = Orvane::Vector2<int>(EquipmentSlot_Weapon, 0);
    pending.equipment.push_back(misplaced);
    // Beyond the largest zoom, so the restore has to bring it down to MAX_ZOOM.
    pending.minimap_zoom = 50.0f;
    profile->play_time = 4321.0f;
    logger.lines.clear();

    // From here on the hero is read through the screen, as the pointer taken before the load may
    // no longer be the profile's hero.
    screen.hero = profile->hero;
    screen.restore_loaded_game();

    EXPECT_EQ(carried(), before) << "the unknown name is skipped";
    for (const ItemProp& cell : cells)
    {
        const Item* item =
            inventory.slots[static_cast<size_t>(cell.slot.y * inventory.grid_size.x + cell.slot.x)]->item;
        ASSERT_NE(item, nullptr) << cell.name;
        EXPECT_EQ(item->get_name(), cell.name);
        EXPECT_EQ(item->stack_count, cell.count) << cell.name;
    }
    EXPECT_EQ(inventory.slots[0]->item->stack_count, 3);
    ASSERT_NE(screen.hero->equipment->get_slot(EquipmentSlot_Weapon), nullptr);
    EXPECT_EQ(screen.hero->equipment->get_slot(EquipmentSlot_Weapon)->get_name(), "staff_1");
    EXPECT_EQ(screen.hero->equipment->get_slot(EquipmentSlot_Head)->get_name(), "helmet_9");
    for (int stat = 0; stat < STAT_COUNT; ++stat)
        EXPECT_EQ(screen.hero->get_stat(stat), stats[static_cast<size_t>(stat)]) << "stat " << stat;
    // The bad entry was added last, so its index is the size less one. This is worked out after
    // the restore and so counts on the restore leaving the list as it was.
    const std::string wrong = "Wrong Equipment chest_armor_1 for slot " + std::to_string(pending.equipment.size() - 1);
    EXPECT_TRUE(logger.has("0:" + wrong)) << wrong;
    EXPECT_FLOAT_EQ(minimap.zoom, MiniMap::MAX_ZOOM);
    EXPECT_FLOAT_EQ(screen.play_time_ms, 4321.0f);
}

TEST_F(GameScreenRunEdgesTest, OnlyGameModeZeroWritesAndTheFrameIsDrawnAgainEitherWay)
{
    start(HeroClass_Warrior, Difficulty_Normal);
    profile->game_mode = 1;
    // The refused save comes first, while the slot has no file yet, so the file's absence shows
    // that nothing was written. The counter then goes up by one for each call, refused or not.
    EXPECT_FALSE(screen.save_game(false));
    EXPECT_FALSE(std::filesystem::exists(slot_path("ann")));
    EXPECT_EQ(screen.draws, 1);

    profile->game_mode = 0;
    EXPECT_TRUE(screen.save_game(false));
    EXPECT_TRUE(std::filesystem::exists(slot_path("ann")));
    EXPECT_EQ(screen.draws, 2);
}

TEST_F(GameScreenRunEdgesTest, SaveAndQuitLeavesOnlyAfterAGoodSave)
{
    Orvane::ScreenManager screens;
    auto* main_menu = new Orvane::Screen("MainScreen");
    // This is the one screen registered, and no screen is current at first, so reaching it shows
    // that the run was left.
    screens.add_screen(main_menu);
    start(HeroClass_Warrior, Difficulty_Normal);

    Gui_Alerts alerts(Orvane::Vector2<float>(640, 480), 0.2f);
    {
        TestSupport::ReadOnlyFolder locked(folder);
        // The failures below need a folder that really refuses writes, so the test stops here if
        // it can still be written to. The lock lasts until the end of this block, which lets the
        // last save go through.
        ASSERT_FALSE(locked.writable());
        // F5, Save and Continue, the stairs and the clock save without leaving: a failure is told all the same.
        EXPECT_FALSE(screen.save_game(false));
        ASSERT_NE(alerts.get_text(), nullptr);
        EXPECT_EQ(alerts.get_text()->get_text(), "The game could not be saved!");
        // The old message is cleared, so the text found after the next failure must come from that
        // failure.
        alerts.clear();
        screen.quit_after_save = true;
        EXPECT_FALSE(screen.save_game(false));
        EXPECT_EQ(screens.get_current(), nullptr) << "a failed save keeps the player in the game";
        ASSERT_NE(alerts.get_text(), nullptr);
        EXPECT_EQ(alerts.get_text()->get_text(), "The game could not be saved!");
        EXPECT_EQ(alerts.get_text()->color, Orvane::Color(250, 20, 20, 255)) << "the red of bad news";
    }
    // Set once more, so the result does not depend on whether the failed save left the flag
    // standing. The good save has to clear it.
    screen.quit_after_save = true;
    EXPECT_TRUE(screen.save_game(false));
    EXPECT_EQ(screens.get_current(), main_menu);
    EXPECT_FALSE(screen.quit_after_save);
}

TEST_F(GameScreenRunEdgesTest, ADeathLeavesAGhostOnlyAfterTwoMinutesAndCountsTheLoss)
{
    struct DeathCase
    {
        float play_ms;
        bool ghost;
    };
    // Both sides of the limit: exactly two minutes, 120000 ms, leaves no ghost, and one
    // millisecond more leaves one.
    for (const DeathCase& c : {DeathCase{120000.0f, false}, DeathCase{120001.0f, true}})
    {
        SCOPED_TRACE(c.play_ms);
        // The profile is the same for both deaths, so a ghost of an earlier one must not be
        // counted again.
        profile->clear_ghosts();
        start(HeroClass_Shaman, Difficulty_Hard);
        screen.play_time_ms = c.play_ms;
        screen.end_run_by_death();
        EXPECT_EQ(profile->ghosts.size(), c.ghost ? 1u : 0u);
    }
    // The statistics are not cleared between the two deaths, so each counter has reached 2 and
    // there are two scores.
    EXPECT_EQ(statistics.stat("LostGames"), 2);
    EXPECT_EQ(statistics.stat("LostShaman"), 2);
    EXPECT_EQ(statistics.stat("DeathsHard"), 2);
    ASSERT_EQ(statistics.scores.size(), 2u);
    EXPECT_EQ(statistics.scores[0].first, "grp.mkh.points");
}

TEST_F(GameScreenRunEdgesTest, AnArenaDeathPostsArenaPointsAndNoRunStatistics)
{
    start(HeroClass_Warrior, Difficulty_Normal);
    // start() names the dungeon "mansion", so another name has to be set after it and before the
    // run ends.
    profile->dungeon_name = "arena";
    // Some steps are needed for the check below to mean anything: with none walked, a wrongly sent
    // StepsTaken would also read as 0.
    profile->statistics->counters[GameCounter_Walked] = 40.0f;
    screen.end_run_by_death();
    ASSERT_EQ(statistics.scores.size(), 1u);
    EXPECT_EQ(statistics.scores[0].first, "grp.mkh.arenapoints");
    EXPECT_EQ(statistics.stat("StepsTaken"), 0);
    EXPECT_EQ(statistics.floats.count("PlayedTime"), 0u);
    EXPECT_EQ(statistics.stat("LostWarrior"), 1);
    EXPECT_EQ(statistics.stat("DeathsNormal"), 1);
}

TEST_F(GameScreenRunEdgesTest, AWinCountsOnEveryEasierDifficultyWithItsAchievements)
{
    // The keys that must be counted once, those that must stay at 0, and the achievements that
    // must move for a win on one difficulty.
    struct WinCase
    {
        int difficulty;
        std::vector<const char*> finished;
        std::vector<const char*> not_finished;
        std::vector<int> achievements;
    };
    const WinCase cases[] = {
        {Difficulty_Easy, {"FinishEasy"}, {"FinishNormal", "FinishHard", "FinishHell"}, {0}},
        {Difficulty_Normal, {"FinishEasy", "FinishNormal"}, {"FinishHard", "FinishHell"}, {0, 1}},
        {Difficulty_Hard, {"FinishEasy", "FinishNormal", "FinishHard"}, {"FinishHell"}, {0, 1, 2}},
        {Difficulty_Hell, {"FinishEasy", "FinishNormal", "FinishHard", "FinishHell"}, {}, {0, 1, 2, 16}},
    };
    for (const WinCase& c : cases)
    {
        SCOPED_TRACE(c.difficulty);
        // Counters and achievements start afresh for each case, or those of an easier win would
        // hide one that is missing here.
        statistics.ints.clear();
        achievements.reset();
        start(HeroClass_Warrior, c.difficulty);
        // 4000000 ms is a little over 66 minutes, well past the 30 minutes of the last check.
        screen.play_time_ms = 4000000.0f;
        screen.end_run_by_victory();
        for (const char* key : c.finished)
            EXPECT_EQ(statistics.stat(key), 1) << key;
        for (const char* key : c.not_finished)
            EXPECT_EQ(statistics.stat(key), 0) << key;
        // All four ids are tried in every case, so an achievement given on too low a difficulty
        // fails as surely as a missing one. Either a moved counter or an unlocked state counts as
        // given.
        for (int id : {0, 1, 2, 16})
        {
            const bool expected = std::find(c.achievements.begin(), c.achievements.end(), id) != c.achievements.end();
            EXPECT_EQ(achievements.get_counter(id).current > 0 || achievements.is_unlocked(id), expected) << id;
        }
        EXPECT_EQ(statistics.stat("FinishInMansion"), 1);
        EXPECT_EQ(statistics.stat("BeatGameUnder30M"), 0) << "not under 30 minutes";
    }
}

TEST_F(GameScreenRunEdgesTest, WinsCountByClassAndDungeon)
{
    struct ClassCase
    {
        int hero_class;
        const char* finished;
        int achievement;
    };
    const ClassCase classes[] = {
        {HeroClass_Warrior, "FinishWarrior", 4},          {HeroClass_Wizard, "FinishWizard", 5},
        {HeroClass_Assassin, "FinishAssassin", 6},        {HeroClass_Shaman, "FinishShaman", 3},
        {HeroClass_Tombstepper, "FinishTombstepper", 21},
    };
    for (const ClassCase& c : classes)
    {
        SCOPED_TRACE(c.finished);
        statistics.ints.clear();
        achievements.reset();
        start(c.hero_class, Difficulty_Normal);
        screen.end_run_by_victory();
        EXPECT_EQ(statistics.stat(c.finished), 1);
        EXPECT_TRUE(achievements.get_counter(c.achievement).current > 0 || achievements.is_unlocked(c.achievement));
    }

    struct DungeonCase
    {
        const char* dungeon;
        int achievement;
    };
    // The class and difficulty stay the same, so what differs between these two wins is the
    // dungeon's name.
    for (const DungeonCase& c : {DungeonCase{"rackan", 19}, DungeonCase{"rothar", 25}})
    {
        SCOPED_TRACE(c.dungeon);
        achievements.reset();
        start(HeroClass_Warrior, Difficulty_Normal);
        profile->dungeon_name = c.dungeon;
        screen.end_run_by_victory();
        EXPECT_TRUE(achievements.get_counter(c.achievement).current > 0 || achievements.is_unlocked(c.achievement));
    }
}

TEST_F(GameScreenRunEdgesTest, ACustomWinPostsNoPointsAndAnUnknownDungeonCountsNoGame)
{
    start(HeroClass_Warrior, Difficulty_Normal);
    profile->dungeon_name = "custom";
    // One second is far below 30 minutes, so it is the custom dungeon that keeps this win out of
    // BeatGameUnder30M. The crypt win below takes just as long and is counted.
    screen.play_time_ms = 1000.0f;
    screen.end_run_by_victory();
    EXPECT_TRUE(statistics.scores.empty());
    EXPECT_EQ(statistics.stat("BeatGameUnder30M"), 0);
    EXPECT_EQ(statistics.stat("FinishInCustom"), 1);

    // Only the integer counters are emptied, so the second win's numbers stand alone. The scores
    // were checked before it and are not looked at again.
    statistics.ints.clear();
    start(HeroClass_Warrior, Difficulty_Normal);
    profile->dungeon_name = "crypt";
    screen.play_time_ms = 1000.0f;
    logger.lines.clear();
    screen.end_run_by_victory();
    EXPECT_EQ(statistics.stat("NumGames"), 0);
    EXPECT_EQ(statistics.stat("BeatGameUnder30M"), 1);
    // Exactly one log line must start with "1:" and name the missing statistic. Searching
    // backwards from position 0 can match only at the very start of the line.
    EXPECT_EQ(std::count_if(logger.lines.begin(), logger.lines.end(),
                            [](const std::string& line)
                            { return line.rfind("1:", 0) == 0 && line.find("FinishInCrypt") != std::string::npos; }),
              1);
}

TEST_F(GameScreenRunEdgesTest, AWonRunDeletesItsSaveAndReportsTheRunsCounters)
{
    start(HeroClass_Warrior, Difficulty_Normal);
    // A save is written first and seen on disk, so that its absence after the win means it was
    // deleted.
    ASSERT_TRUE(profile->save_game());
    ASSERT_TRUE(std::filesystem::exists(slot_path("ann")));
    GameStatistics& run = *profile->statistics;
    // The named kills are added together: 3 and 4 give the 7 expected as MonstersKilled. BossKills
    // is 7 as well, but comes from its own counter.
    run.set_named("rat", 3);
    run.set_named("bat", 4);
    run.counters[GameCounter_ObjectsBroken] = 2.0f;
    run.counters[GameCounter_QuestsCompleted] = 1.0f;
    // The fraction is cut off, not rounded: 120.9 is reported as 120 steps.
    run.counters[GameCounter_Walked] = 120.9f;
    run.counters[GameCounter_FoodConsumed] = 5.0f;
    run.counters[GameCounter_TrapsTriggered] = 6.0f;
    run.counters[GameCounter_BossKilled] = 7.0f;
    run.counters[GameCounter_GhostsKilled] = 8.0f;
    screen.play_time_ms = 2500000.0f;
    screen.end_run_by_victory();

    EXPECT_FALSE(std::filesystem::exists(slot_path("ann")));
    const std::map<std::string, int> expected = {
        {"MonstersKilled", 7}, {"BrokenStuff", 2},    {"CompletedQuests", 1}, {"StepsTaken", 120},
        {"FoodConsumed", 5},   {"TrapsTriggered", 6}, {"BossKills", 7},       {"GhostKills", 8},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(statistics.stat(key), value) << key;
    // The play time is reported in seconds: 2500000 ms become 2500.
    EXPECT_FLOAT_EQ(statistics.floats["PlayedTime"], 2500.0f);
}
