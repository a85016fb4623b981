/*
 * The tests take QuestManager through a quest's life: generate_quest() builds the quest and puts
 * its champion or item on the floor, listed() enters it in the journal, and a reported kill or
 * pick-up completes it and pays out. What the player would be told or given is read back from the
 * recorded run events and the log. Quests and their targets are tied by generated names, not
 * pointers, which lets the tests build twins and stored records by hand. The camera covers one
 * corner of the floor, so placement out of view can be checked by coordinates.
 */
#include "game/rules/QuestManager.h"

#include "game/data/Database.h"
#include "game/data/FloorTheme.h"
#include "game/data/GameCamera.h"
#include "game/data/GameStatistics.h"
#include "game/data/Gold.h"
#include "game/data/RunRecord.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonProp.h"
#include "game/world/Tile.h"
#include "game/world/TileSlot.h"
#include "support/RecordingRunEvents.h"
#include "support/TestRun.h"
#include "tests/game/rules/QuestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The quest journal of QuestFixture in a run with no screen behind it, its camera the test's own, and what the rules
// tell the player and count kept by the run's events.
class QuestManagerTest : public QuestFixture
{
protected:
    // aim_camera() comes last: it seeds the random draws and empties the log, so messages from the
    // setup cannot be counted by a test.
    QuestManagerTest()
    {
        record.dungeon_name = "mansion";
        place_hero(test_run.run);
        test_run.run.camera = &camera;
        aim_camera(camera);
    }

    // The run and the camera of this class are gone before the base class destructor runs, so the
    // clean-up has to be called from this one.
    ~QuestManagerTest() override { release_quest_world(); }

    std::vector<std::string> log_lines() const { return events.log_texts(); }

    RunRecord record;
    TestSupport::RecordingRunEvents events;
    GameCamera camera;
    TestSupport::TestRun test_run;
};
} // namespace

TEST_F(QuestManagerTest, RewardsRiseWithTheFloorNumberByKind)
{
    // Between floor 0 and floor 4 both kinds gain 400 experience and 200 gold, that is 100 and 50
    // a floor: a kill quest goes from 350 to 350 + 4 * 100 = 750.
    struct RewardCase
    {
        int floor_number;
        int kind;
        int xp;
        int gold;
    };
    const RewardCase cases[] = {
        {0, QuestManager::KIND_KILL, 350, 1250},
        {0, QuestManager::KIND_SEARCH, 120, 1500},
        {4, QuestManager::KIND_KILL, 750, 1450},
        {4, QuestManager::KIND_SEARCH, 520, 1700},
    };
    for (const RewardCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "floor " << c.floor_number << " kind " << c.kind);
        descriptor.floor_number = c.floor_number;
        // This quest does not enter the journal, so the journal's clean-up would miss it; the
        // deleter releases it even when an ASSERT leaves the test early.
        std::unique_ptr<Quest, void (*)(Quest*)> quest(quests.generate_quest(c.kind), [](Quest* q) { q->release(); });
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->xp_reward, c.xp);
        EXPECT_EQ(quest->gold_reward.get_amount(), c.gold);
        EXPECT_EQ(quest->floor, c.floor_number);
        ASSERT_EQ(quest->objectives.size(), 1u);
        EXPECT_EQ(quest->objectives[0]->kind, c.kind);
        EXPECT_FALSE(quest->is_complete());
    }
}

TEST_F(QuestManagerTest, AKillQuestPlacesAYellowChampionOfRaisedStatsOutOfView)
{
    // Floors count from 0 in the data and from 1 in the texts, so this one reads as floor 3 in the
    // description checked below.
    descriptor.floor_number = 2;
    Quest* quest = listed(QuestManager::KIND_KILL);
    ASSERT_NE(quest, nullptr);
    Enemy* champion = champion_of(*quest);
    ASSERT_NE(champion, nullptr);

    const QuestObjective& objective = *quest->objectives[0];
    // Entry 0 is a counter, with the number wanted in a and the number reached in b. Entry 1 names
    // the target, and champion_of() reads it by that position.
    ASSERT_EQ(objective.entries.size(), 2u);
    EXPECT_EQ(objective.entries[0].key, "kill");
    EXPECT_EQ(objective.entries[0].a.int_value, 1);
    EXPECT_EQ(objective.entries[0].b.int_value, 0);
    EXPECT_EQ(objective.entries[1].key, "monster_name");
    EXPECT_EQ(objective.entries[1].b.text, champion->unique_name);
    EXPECT_EQ(champion->unique_name.rfind("champion_rat_", 0), 0u) << champion->unique_name;
    EXPECT_EQ(quest->get_name(), "kill_" + champion->unique_name);
    EXPECT_EQ(quest->title, "Slay " + champion->get_label());

    // A plain rat of the same level shows the stats the champion was raised from. Stats are raised in index
    // order, so a stat that grows with an earlier one (hit points with vitality) was raised from its value with
    // the earlier one already raised: the champion's own derived part.
    std::unique_ptr<Enemy> plain(database.create_enemy_by_name("rat", &rat_stats, nullptr, 1));
    plain->auto_delete = false;
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        SCOPED_TRACE(stat);
        const size_t i = static_cast<size_t>(stat);
        // get_stat() less the base is the part that comes from other stats. With a value of 10
        // before the raise and no such part, the bounds are 18 and 26: 18.999 and 26.001 cut to
        // whole numbers. The small margins around 1.9 and 2.6 allow for rounding in the factor.
        const int derived = champion->get_stat(stat) - champion->base_stats[i];
        const double before = plain->base_stats[i] + derived;
        ASSERT_GT(before, 0.0);
        EXPECT_GE(champion->base_stats[i], static_cast<int>(before * 1.8999));
        EXPECT_LE(champion->base_stats[i], static_cast<int>(before * 2.6001));
    }
    const Orvane::Color tint = champion->color;
    EXPECT_EQ(Orvane::Color(tint.r, tint.g, tint.b, 255), Orvane::Color(255, 255, 0, 255))
        << "yellow; it fades in from transparent";
    EXPECT_FLOAT_EQ(champion->get_scale().x, 1.1f);
    // Hit points and mana have to be refilled after the raise; otherwise the champion would start
    // below its new maximum.
    EXPECT_EQ(champion->current_hp, champion->max_hp());
    EXPECT_EQ(champion->current_mana, champion->max_mana());

    const Vector2<int> tile = champion->get_tile_position();
    EXPECT_TRUE(tile.x > 10 || tile.y > 10) << tile.x << ", " << tile.y << " lies in the camera's view";
    EXPECT_EQ(quest->description, "floor 3, " + quests.area_name(tile) + ": " + champion->get_label());
}

TEST_F(QuestManagerTest, ASearchQuestPutsItsItemOnTheFloorOutOfView)
{
    Quest* quest = listed(QuestManager::KIND_SEARCH);
    ASSERT_NE(quest, nullptr);
    const QuestObjective& objective = *quest->objectives[0];
    ASSERT_EQ(objective.entries.size(), 2u);
    EXPECT_EQ(objective.entries[0].key, "pick");
    EXPECT_EQ(objective.entries[1].key, "item_name");
    const std::string id = objective.entries[1].a.text;
    EXPECT_EQ(id.rfind("custom_item_", 0), 0u) << id;
    EXPECT_EQ(quest->get_name(), "search_" + id);

    Item* item = nullptr;
    for (const auto& column : floor->tiles)
        for (Tile* tile : column)
            for (GameObject* object : tile->objects)
                if (object != nullptr && object->get_name() == id)
                    item = dynamic_cast<Item*>(object);
    ASSERT_NE(item, nullptr) << "the quest item lies on the floor";
    EXPECT_EQ(item->price.get_amount(), 1250);
    const Vector2<int> tile = item->get_tile_position();
    EXPECT_TRUE(tile.x > 10 || tile.y > 10) << tile.x << ", " << tile.y;
    EXPECT_EQ(quest->title, "Find " + item->label);
    EXPECT_EQ(quest->description, item->label + " / " + quests.area_name(tile) + " / 1");
}

TEST_F(QuestManagerTest, KillingTheChampionCompletesItsQuestOnceWithItsRewards)
{
    Quest* quest = listed(QuestManager::KIND_KILL);
    ASSERT_NE(quest, nullptr);
    Enemy* champion = champion_of(*quest);
    ASSERT_NE(champion, nullptr);
    // Copied now, because completing the quest takes it out of the journal and the pointer is not
    // used after that.
    const std::string title = quest->title;

    Enemy ordinary;
    ordinary.name = "rat";
    quests.on_monster_killed(&ordinary);
    EXPECT_EQ(quests.quests.size(), 1u) << "a rat of the same kind is no champion";

    quests.on_monster_killed(champion);
    EXPECT_TRUE(quests.quests.empty());
    EXPECT_GT(hero.level, 1) << "350 experience raise a new hero's level";
    const std::vector<std::string> floating = events.floating_texts_shown();
    // The small xp is the translated word, while the log line takes its capitals from the whole
    // translated sentence, which also swaps amount and title.
    EXPECT_NE(std::find(floating.begin(), floating.end(), "+350 xp"), floating.end());
    EXPECT_EQ(events.gold_collected, 1250);
    EXPECT_EQ(events.count_of_statistic(GameCounter_QuestsCompleted), 1);
    const std::vector<std::string> lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "'" + title + "' gave 350 XP"), lines.end());
    EXPECT_EQ(events.alert_text(), "Quest completed!");
    EXPECT_TRUE(played("quest_completed"));
    EXPECT_EQ(events.achievement_progress(11), 1);
    EXPECT_EQ(events.achievement_progress(12), 1);

    // With the quest gone from the journal, a second report of the same champion matches nothing,
    // so nothing is paid again.
    quests.on_monster_killed(champion);
    EXPECT_EQ(events.gold_collected, 1250) << "completed once";
    EXPECT_EQ(events.achievement_progress(11), 1);
}

TEST_F(QuestManagerTest, OneKillCompletesEveryQuestItFinishesInOneScan)
{
    Quest* first = listed(QuestManager::KIND_KILL);
    Quest* other = listed(QuestManager::KIND_SEARCH);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    // A second quest naming the same champion, made by hand as a saved game would restore it.
    auto* twin = new Quest();
    // The copy carries the same champion name but its own counter, so each of the two quests is
    // completed separately.
    auto* objective = new QuestObjective();
    *objective = *first->objectives[0];
    twin->objectives.push_back(objective);
    twin->xp_reward = 10;
    // The journal now reads first, other, twin: the scan has to pass a search quest and survive
    // the removal of an entry before it can reach the twin.
    quests.quests.push_back(twin);

    quests.on_monster_killed(champion_of(*first));
    ASSERT_EQ(quests.quests.size(), 1u);
    EXPECT_EQ(quests.quests[0], other);
    EXPECT_EQ(events.count_of_statistic(GameCounter_QuestsCompleted), 2);
}

TEST_F(QuestManagerTest, APickUpCompletesOnlyItsQuestAndStopsTheScan)
{
    // Two quests wait for the same item name; the pick-up completes the first and the scan ends there.
    Quest* first = listed(QuestManager::KIND_SEARCH);
    ASSERT_NE(first, nullptr);
    auto* twin = new Quest();
    auto* objective = new QuestObjective();
    *objective = *first->objectives[0];
    twin->objectives.push_back(objective);
    quests.quests.push_back(twin);
    Quest* kill = listed(QuestManager::KIND_KILL);

    Item stranger(ItemType_Custom);
    stranger.name = "custom_item_1";
    EXPECT_FALSE(quests.on_item_picked(&stranger));
    EXPECT_EQ(quests.quests.size(), 3u);

    // A new item with the right name is enough, since the quest compares names and not the object
    // that lies on the floor.
    Item picked(ItemType_Custom);
    picked.name = first->objectives[0]->entries[1].a.text;
    EXPECT_TRUE(quests.on_item_picked(&picked));
    ASSERT_EQ(quests.quests.size(), 2u);
    EXPECT_EQ(quests.quests[0], twin);
    EXPECT_EQ(quests.quests[1], kill);
    EXPECT_EQ(twin->objectives[0]->entries[0].b.int_value, 0) << "the scan stopped before the second quest";
}

TEST_F(QuestManagerTest, AreasCutTheFloorInNinthsAndTheRestIsUnknown)
{
    // A third is 20 / 3 = 6 columns and 12 / 3 = 4 rows, and a border tile belongs to the area
    // before it: x from 0 to 6 is west, 7 to 12 the middle, 13 to 18 east, and 19 falls outside.
    // Row 12 lies below the floor's last row, 11, yet still counts as south; row 13 does not.
    build_floor(20, 12); // w = 6, h = 4
    struct AreaCase
    {
        Vector2<int> tile;
        const char* area;
    };
    const AreaCase cases[] = {
        {{0, 0}, "North-West"},  {{6, 0}, "North-West"},  {{7, 0}, "North"},        {{12, 0}, "North"},
        {{13, 0}, "North-East"}, {{18, 0}, "North-East"}, {{19, 0}, "unknown"},     {{7, 5}, "middle"},
        {{0, 4}, "North-West"},  {{0, 5}, "West"},        {{18, 12}, "South-East"}, {{3, 13}, "unknown"},
    };
    for (const AreaCase& c : cases)
        EXPECT_EQ(quests.area_name(c.tile), c.area) << c.tile.x << ", " << c.tile.y;
}

TEST_F(QuestManagerTest, AbandoningAKillQuestRemovesItsChampionFromTheFloorItWaitsOn)
{
    // Builds the record of a rat as a floor descriptor keeps it; without a name it stands for a
    // plain rat.
    auto stored = [](const char* unique_name)
    {
        auto* record = new DungeonProp(Object_Entity, "rat");
        if (unique_name != nullptr)
            record->add("unique_name", unique_name);
        return record;
    };
    auto* upstairs = new FloorDescriptor();
    upstairs->floor_number = 1;
    // The name is stored twice, so a removal that did not stop at the first match would leave two
    // records instead of three.
    upstairs->props = {stored(nullptr), stored("champion_rat_5"), stored("champion_rat_6"), stored("champion_rat_5")};
    auto* below = new FloorDescriptor();
    below->floor_number = 2;
    below->props = {stored("champion_rat_6")};
    Dungeon dungeon;
    dungeon.floors = {&descriptor, upstairs, below};

    auto* quest = new Quest();
    auto* objective = new QuestObjective();
    objective->kind = QuestObjective::KIND_KILL;
    QuestObjectiveEntry named;
    named.key = "monster_name";
    named.a.tag = QuestValue::TAG_TEXT;
    named.a.text = "champion_rat_5";
    named.b = named.a;
    QuestObjectiveEntry counter;
    counter.key = "kill";
    counter.a.int_value = 1;
    objective->entries = {counter, named};
    quest->objectives.push_back(objective);
    quests.quests.push_back(quest);
    Quest* here = listed(QuestManager::KIND_KILL);
    ASSERT_NE(here, nullptr);

    quests.remove_quest(quest);
    ASSERT_EQ(quests.quests.size(), 1u);
    ASSERT_EQ(upstairs->props.size(), 3u) << "only the first record of the champion goes";
    // get_string() returns false for a record without the key, which shows that props[0] is still
    // the plain rat.
    std::string name;
    EXPECT_FALSE(upstairs->props[0]->get_string("unique_name", name));
    EXPECT_TRUE(upstairs->props[1]->get_string("unique_name", name));
    EXPECT_EQ(name, "champion_rat_6");
    EXPECT_EQ(below->props.size(), 1u);
    EXPECT_NE(champion_of(*here), nullptr) << "the other quest's champion stays";
    dungeon.floors.erase(dungeon.floors.begin()); // the fixture owns the current floor's descriptor

    const std::string champion = here->objectives[0]->entries[1].a.text;
    quests.remove_quest(here);
    EXPECT_TRUE(quests.quests.empty());
    EXPECT_TRUE(std::none_of(floor->enemies.begin(), floor->enemies.end(),
                             [&champion](const LiveObject* enemy) { return enemy->unique_name == champion; }))
        << "abandoned on its own floor, the live champion goes";
}

TEST_F(QuestManagerTest, ACameraOverTheWholeFloorStillGivesAWalkableTileWithAWarning)
{
    // A view of 240 units reaches tile 10, so 4000 units cover all 40 by 30 tiles and no draw can
    // fall outside.
    camera.size = Vector2<float>(4000, 4000);
    const Vector2<int> tile = quests.random_tile_out_of_view();
    EXPECT_TRUE(floor->is_walkable(tile.x, tile.y, nullptr));
    // Counted before the next quest is made, since that one needs a tile too and could add a
    // warning of its own.
    EXPECT_EQ(std::count_if(logger.lines.begin(), logger.lines.end(),
                            [](const std::string& line)
                            { return line.rfind("1:No tile out of the camera's view after 1000 draws", 0) == 0; }),
              1);
    Quest* quest = listed(QuestManager::KIND_SEARCH);
    EXPECT_NE(quest, nullptr) << "the quest is still made";
}

TEST_F(QuestManagerTest, AKillQuestOnAThemeWithoutMonstersBecomesASearchQuest)
{
    theme->monsters.clear();
    std::unique_ptr<Quest, void (*)(Quest*)> quest(quests.generate_quest(QuestManager::KIND_KILL),
                                                   [](Quest* q) { q->release(); });
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->objectives.size(), 1u);
    EXPECT_EQ(quest->objectives[0]->kind, QuestObjective::KIND_PICK);
    // The rewards follow the kind that was made, not the one asked for.
    EXPECT_EQ(quest->xp_reward, 120);
    EXPECT_EQ(quest->gold_reward.get_amount(), 1500);
    EXPECT_TRUE(floor->enemies.empty());
}

TEST_F(QuestManagerTest, AQuestItemTheFloorRefusesGoesOnARingAroundOrTheQuestIsWithdrawn)
{
    // The one free tile, (20, 15), holds a full stack, so the floor refuses the item there; the hero's tile two
    // tiles east takes it (a tile with the hero is not free, but takes items).
    std::vector<std::string> rows(30, std::string(40, '#'));
    rows[15][20] = '.';
    rows[15][22] = '.';
    build(rows);
    descriptor.theme_name = QUEST_TEST_THEME;
    floor->set_occupant(&hero, 22, 15, true);
    std::vector<std::unique_ptr<GameObject>> stack;
    // The vector owns these objects and the tile just points at them; auto_delete is off so that
    // the floor's side does not free them.
    for (int i = 0; i < TileSlot::MAX_OBJECTS; ++i)
    {
        stack.push_back(std::make_unique<GameObject>(Object_Item));
        stack.back()->auto_delete = false;
        ASSERT_TRUE(floor->get_tile(20, 15)->push(stack.back().get(), true));
    }

    // Ring 1 around (20, 15) is all wall, so the search widens to ring 2, where (22, 15) is the
    // one open tile.
    Quest* kept = listed(QuestManager::KIND_SEARCH);
    ASSERT_NE(kept, nullptr);
    const std::vector<GameObject*>& landed = floor->get_tile(22, 15)->objects;
    ASSERT_EQ(landed.size(), 1u) << "the ring of radius 2 takes it";
    EXPECT_EQ(landed[0]->get_name(), kept->objectives[0]->entries[1].a.text);

    floor->get_tile(22, 15)->occupant = nullptr;
    // With the last open tile walled up, no ring can take the item. The kept quest's item stays
    // listed on that tile, where the fixture's clean-up still finds it.
    floor->get_tile(22, 15)->type = Tile_Wall;
    logger.lines.clear();
    EXPECT_EQ(quests.generate_quest(QuestManager::KIND_SEARCH), nullptr) << "no tile takes it: withdrawn";
    EXPECT_EQ(std::count_if(logger.lines.begin(), logger.lines.end(),
                            [](const std::string& line)
                            {
                                return line.rfind("1:No tile near (", 0) == 0 &&
                                       line.find(") takes the quest item custom_item_") != std::string::npos &&
                                       line.find("the search quest is withdrawn") != std::string::npos;
                            }),
              1);
    EXPECT_EQ(floor->get_tile(20, 15)->objects.size(), static_cast<size_t>(TileSlot::MAX_OBJECTS));
    // The tile must drop its pointers before stack frees the objects, as the fixture's clean-up
    // later reads the name of each object still on the floor.
    floor->get_tile(20, 15)->objects.clear();
}
