/*
 * Keeps the journal of running quests: it makes kill and search quests, puts their champion or
 * item on the live floor, and finishes them as kills and pickups come in. A kill quest that cannot
 * be made becomes a search quest, and a search quest without an item or a tile for it is
 * withdrawn. One generated id, given to the creature or item and stored in the objective, ties a
 * quest to its target. Finishing runs complete_quest, then drop_quest; giving up goes through
 * remove_quest, which also takes the champion away.
 */
#include "game/rules/QuestManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Camera2d.h"
#include "game/data/AchievementId.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/GameCamera.h"
#include "game/data/GameSound.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/data/RunRecord.h"
#include "game/data/TextFormatter.h"
#include "game/rules/Enemy.h"
#include "game/rules/Item_Custom.h"
#include "game/rules/MonsterSpawner.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatIndex.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <algorithm>
#include <cstdio>

namespace Murkhollow
{
namespace
{
const Orvane::Color QUEST_LOG_WHITE(255, 255, 255, 255);
const Orvane::Color CHAMPION_TINT(255, 255, 0, 255);
constexpr float CHAMPION_SCALE = 1.1f;
// Each of the champion's stats is multiplied by its own random factor between these two.
constexpr float CHAMPION_STAT_LOW = 1.9f;
constexpr float CHAMPION_STAT_HIGH = 2.6f;
constexpr int CHAMPION_NAME_KIND = 1;
// Passed to place_monster as its mode, so it must stay equal to MonsterSpawner::Arrival_Fade.
constexpr int ARRIVAL_FADE_IN = 1;
constexpr int ACHIEVEMENT_QUESTS_A = 11;
constexpr int ACHIEVEMENT_QUESTS_B = 12;

// The rewards rise by floor number: gold 50 and experience 100 a floor.
constexpr int GOLD_PER_FLOOR = 50;
// Floor numbers start at 0. On number 2, the third floor, a search quest pays 50 * 2 + 1500 = 1600
// gold and 100 * 2 + 120 = 320 experience; a kill quest pays 1350 and 550.
constexpr int XP_PER_FLOOR = 100;
constexpr int SEARCH_GOLD = 1500;
constexpr int SEARCH_XP = 120;
constexpr int KILL_GOLD = 1250;
constexpr int KILL_XP = 350;

// Indexed by row, then column, with row 0 at the smallest y. The texts are also the translation
// keys.
const char* const AREA_NAMES[3][3] = {
    {"North-West", "North", "North-East"},
    {"West", "Center", "East"},
    {"South-West", "South", "South-East"},
};

// Entry 0 counts towards a target of 1; entry 1 names what counts, the same name as both values.
QuestObjective* counting_objective(int kind, const char* counter_key, const char* name_key, const std::string& name)
{
    auto* objective = new QuestObjective();
    objective->kind = kind;
    QuestObjectiveEntry counter;
    counter.key = counter_key;
    // The other half keeps its default of int 0, so the pair differs and the objective starts out
    // incomplete.
    counter.a.int_value = 1;
    QuestObjectiveEntry named;
    named.key = name_key;
    named.a.tag = QuestValue::TAG_TEXT;
    named.a.text = name;
    // Both halves match from the start, so the name never holds up completion; it only tells
    // count_named what to count.
    named.b = named.a;
    objective->entries = {counter, named};
    return objective;
}

std::string current_dungeon_name()
{
    return RunRecord::current() != nullptr ? RunRecord::current()->dungeon_name : std::string();
}
} // namespace

QuestManager* QuestManager::instance = nullptr;

QuestManager::QuestManager()
{
    instance = this;
}

QuestManager::~QuestManager()
{
    // The quests go while instance still points here, so listeners told of a release can still
    // reach the journal.
    release_all_quests();
    if (instance == this)
        instance = nullptr;
}

void QuestManager::release_all_quests()
{
    // Taken out first: a quest's release may tell listeners that look at the journal.
    std::vector<Quest*> leaving;
    leaving.swap(quests);
    for (Quest* quest : leaving)
    {
        if (quest)
            quest->release();
    }
}

Quest* QuestManager::add_random_quest()
{
    Quest* quest = generate_quest(Orvane::random_int(KIND_KILL, KIND_SEARCH));
    if (quest == nullptr)
        return nullptr;
    // The quest enters the list before anyone is told, so a listener that looks at the journal
    // finds it there.
    quests.push_back(quest);
    RunEvents& events = RunEvents::get();
    events.quest_added(quest);
    const std::string added = translated("New quest added to Journal");
    events.add_log_line(added, QUEST_LOG_WHITE);
    events.add_log_line(quest->description, QUEST_LOG_WHITE);
    events.show_alert(added, Alert_Good);
    if (GameSound::instance != nullptr)
        GameSound::instance->play_effect("quest_new", true);
    return quest;
}

Quest* QuestManager::generate_quest(int kind)
{
    auto* quest = new Quest();
    const int floor_number = Floor::current_floor_number();
    quest->floor = floor_number;
    bool made = true;
    // A failed kill quest leaves its objectives empty, so the same quest object can be filled as a
    // search quest.
    if (kind == KIND_KILL && !make_kill_quest(*quest, floor_number))
        kind = KIND_SEARCH;
    if (kind == KIND_SEARCH)
    {
        make_search_quest(*quest, floor_number);
        // make_search_quest returns nothing; an empty objective list is its sign of failure.
        made = !quest->objectives.empty();
    }
    if (!made)
    {
        // The quest has not entered the journal yet, so releasing it here is all the cleanup it
        // needs.
        quest->release();
        return nullptr;
    }
    return quest;
}

void QuestManager::make_search_quest(Quest& quest, int floor_number)
{
    quest.gold_reward.set_amount(GOLD_PER_FLOOR * floor_number + SEARCH_GOLD);
    quest.xp_reward = XP_PER_FLOOR * floor_number + SEARCH_XP;
    // The random number keeps the items of different search quests apart, since pickups are
    // matched by name.
    const std::string id = Orvane::format_string("custom_item_%i", Orvane::random_int(20, 8243453));
    Item_Custom* item = AssetsCrafter::instance != nullptr ? AssetsCrafter::instance->random_quest_item() : nullptr;
    if (item == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Warning, "No quest item could be made: the search quest is withdrawn");
        return;
    }
    item->name = id;
    item->price.set_amount(QUEST_ITEM_PRICE);
    const Orvane::Vector2<int> tile = random_tile_out_of_view();
    item->set_tile_position(tile.x, tile.y);
    const std::string area = area_name(tile);
    // Copied before the drop, while the item is still in this function's hands; the quest texts
    // below need it.
    const std::string label = item->label;
    if (!drop_quest_item(item, tile))
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("No tile near (%i, %i) takes the quest item %s: the search quest "
                                                  "is withdrawn",
                                                  tile.x, tile.y, id.c_str()));
        // No tile took the item, so it still belongs to this function and has to be released here.
        item->release();
        return;
    }
    // The objective is added only once the item lies on the floor, so a quest cannot ask for
    // something that was not placed.
    quest.objectives.push_back(counting_objective(QuestObjective::KIND_PICK, "pick", "item_name", id));
    quest.name = "search_" + id;
    quest.title = fill_text(TextId_SearchQuestTitle, {label});
    // Floor numbers count from 0, while the player reads them from 1.
    quest.description = fill_text(TextId_SearchQuestDescription, {label, area, floor_number + 1});
}

bool QuestManager::make_kill_quest(Quest& quest, int floor_number)
{
    Database* database = Database::instance;
    Floor* floor = Floor::instance;
    // The descriptor's name has precedence; the floor's own name serves when there is no
    // descriptor.
    const std::string theme = floor == nullptr               ? std::string()
                              : floor->descriptor != nullptr ? floor->descriptor->get_floor_name()
                                                             : floor->floor_name;
    std::vector<FloorMonster>* monsters = database != nullptr ? database->floor_monsters(theme) : nullptr;
    if (monsters == nullptr || monsters->empty())
    {
        Orvane::log_message(
            Orvane::LogLevel_Warning,
            Orvane::format_string("The floor's theme %s lists no monster: a search quest instead", theme.c_str()));
        return false;
    }
    // A floor missing from the dungeon's definition gives a level 1 champion.
    const DungeonFloor* entry = database->find_dungeon_floor(current_dungeon_name(), floor_number);
    const int level = entry != nullptr ? entry->monsters_level : 1;
    // Every entry is equally likely here: the chances that weight the spawner's waves play no
    // part.
    const FloorMonster& monster =
        (*monsters)[static_cast<size_t>(Orvane::random_int(0, static_cast<int>(monsters->size()) - 1))];
    // The number sets this champion apart from ordinary monsters of the same name and from other
    // champions.
    const std::string id =
        Orvane::format_string("champion_%s_%i", monster.name.c_str(), Orvane::random_int(23, 5643453));
    Enemy* champion = database->create_enemy_by_name(monster.name, monster.stats, monster.equipment, level);
    if (champion == nullptr)
    {
        Orvane::log_message(
            Orvane::LogLevel_Warning,
            Orvane::format_string("The champion %s could not be made: a search quest instead", monster.name.c_str()));
        return false;
    }
    // Rewards are set only after the champion exists; on the earlier exits the search quest sets
    // its own.
    quest.gold_reward.set_amount(GOLD_PER_FLOOR * floor_number + KILL_GOLD);
    quest.xp_reward = XP_PER_FLOOR * floor_number + KILL_XP;
    if (AssetsCrafter::instance != nullptr)
        champion->set_label(AssetsCrafter::instance->random_name(CHAMPION_NAME_KIND));
    // Kills are matched by this name and not by the label, which is only for display.
    // remove_champion looks for the same id, on the live floor and in stored records.
    champion->unique_name = id;
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        // The factor is drawn anew for each stat, so champions of one kind differ: a stat of 10
        // becomes a value from 19 to 26. The product is worked out in double and then limited to
        // the int range.
        const double raised =
            static_cast<double>(champion->get_stat(stat)) * Orvane::random_float(CHAMPION_STAT_LOW, CHAMPION_STAT_HIGH);
        champion->set_base_stat(stat, Orvane::saturate_to_int(raised));
        if (stat == Stat_Hp)
            champion->current_hp = std::min(champion->current_hp, champion->max_hp());
        else if (stat == Stat_Mana)
            champion->current_mana = std::min(champion->current_mana, champion->max_mana());
    }
    champion->color = CHAMPION_TINT;
    champion->set_scale(CHAMPION_SCALE);
    // Filled up only after the loop, when every stat has its final value, so the champion starts
    // at full health and mana.
    champion->current_hp = champion->max_hp();
    champion->current_mana = champion->max_mana();

    const Orvane::Vector2<int> tile = random_tile_out_of_view();
    // The spawner also animates the arrival, locks the turn while it is in view and adds the
    // champion to the actors afterwards. Without a spawner the champion is just put on the tile.
    if (floor->spawner != nullptr)
        floor->spawner->place_monster(ARRIVAL_FADE_IN, champion, tile);
    else
        floor->add_character(champion, tile.x, tile.y);
    const std::string area = area_name(tile);
    // Read after the random name was set, so the quest texts show the name the creature carries.
    const std::string label = champion->get_label();
    quest.objectives.push_back(counting_objective(QuestObjective::KIND_KILL, "kill", "monster_name", id));
    quest.name = "kill_" + id;
    quest.title = fill_text(TextId_KillQuestTitle, {label});
    quest.description = fill_text(TextId_KillQuestDescription, {label, area, floor_number + 1});
    return true;
}

bool QuestManager::drop_quest_item(Item* item, const Orvane::Vector2<int>& tile) const
{
    Floor* floor = Floor::instance;
    if (floor == nullptr)
        return false;
    // Ring 0 is the tile itself and each further ring is the square outline around it, so the item
    // lands as close to the wanted tile as the floor allows.
    for (int ring = 0; ring <= QUEST_ITEM_RING; ++ring)
    {
        for (int y = tile.y - ring; y <= tile.y + ring; ++y)
        {
            for (int x = tile.x - ring; x <= tile.x + ring; ++x)
            {
                // Only the outline is tried, since the inner tiles already refused the item: ring
                // 1 has 8 tiles, ring 2 has 16.
                const bool on_ring =
                    x == tile.x - ring || x == tile.x + ring || y == tile.y - ring || y == tile.y + ring;
                if (!on_ring || !floor->drop_item(x, y, item))
                    continue;
                return true;
            }
        }
    }
    return false;
}

Orvane::Vector2<int> QuestManager::random_tile_out_of_view() const
{
    Floor* floor = Floor::instance;
    if (floor == nullptr)
        return Orvane::Vector2<int>(0, 0);
    const Orvane::Vector2<int> size = floor->grid_size;
    Orvane::Rectangle<int> view(0, 0, -1, -1); // contains nothing without a camera
    const Run* run = Run::current();
    // The tile size is checked because the camera's bounds are divided by it.
    if (run != nullptr && run->camera != nullptr && floor->tile_size.x > 0 && floor->tile_size.y > 0)
    {
        const Orvane::Rectangle<float> bounds = run->camera->get_bounds();
        // Converts pixels to tiles. Bounds starting at 320 and 640 wide, with tiles of 32, give x
        // 10 and width 20.
        view = Orvane::Rectangle<int>(Orvane::saturate_to_int(bounds.x / floor->tile_size.x),
                                      Orvane::saturate_to_int(bounds.y / floor->tile_size.y),
                                      Orvane::saturate_to_int(bounds.width / floor->tile_size.x),
                                      Orvane::saturate_to_int(bounds.height / floor->tile_size.y));
    }
    // Both ends are inclusive, so in that example columns 10 to 30 count as visible, which takes
    // in a column shown only in part at the far edge.
    auto in_view = [&view](int x, int y)
    { return x >= view.x && x <= view.x + view.width && y >= view.y && y <= view.y + view.height; };
    Orvane::Vector2<int> tile(0, 0);
    // The number of draws is limited because the view may cover the whole floor, and then no draw
    // could succeed.
    for (int draw = 0; draw < OUT_OF_VIEW_DRAWS; ++draw)
    {
        tile.y = Orvane::random_int(0, size.y - 1);
        tile.x = Orvane::random_int(0, size.x - 1);
        // The view test applies to the drawn tile, before the search for a walkable one near it.
        if (!in_view(tile.x, tile.y))
            return floor->nearest_walkable(tile, tile.x, tile.y, nullptr);
    }
    Orvane::log_message(Orvane::LogLevel_Warning,
                        Orvane::format_string("No tile out of the camera's view after %i draws: the quest takes any "
                                              "walkable tile",
                                              OUT_OF_VIEW_DRAWS));
    return floor->nearest_walkable(tile, tile.x, tile.y, nullptr);
}

std::string QuestManager::area_name(const Orvane::Vector2<int>& tile) const
{
    const Floor* floor = Floor::instance;
    // The floor is split into a grid of three by three areas.
    const int w = floor != nullptr ? floor->grid_size.x / 3 : 0;
    const int h = floor != nullptr ? floor->grid_size.y / 3 : 0;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const int left = column * w;
            const int top = row * h;
            // Neighbouring areas share their border tiles, and the first match wins. On a floor of
            // 48 by 48 the areas are 16 wide, so tile (16, 40) fits columns 0 and 1 and is named
            // South-West.
            if (tile.x >= left && tile.x <= left + w && tile.y >= top && tile.y <= top + h)
                return translated(AREA_NAMES[row][column]);
        }
    }
    return translated("unknown");
}

void QuestManager::on_monster_killed(LiveObject* creature)
{
    if (creature == nullptr)
        return;
    // The index moves on only when the quest stays. Dropping a quest shifts the next one into the
    // same slot, so one kill can finish several quests without skipping any.
    for (size_t i = 0; i < quests.size();)
    {
        Quest* quest = quests[i];
        quest->count_kill(*creature);
        if (!quest->is_complete())
        {
            ++i;
            continue;
        }
        // Rewards come first: drop_quest releases the quest, and it must not be used afterwards.
        complete_quest(quest);
        drop_quest(quest);
    }
}

bool QuestManager::on_item_picked(Item* item)
{
    if (item == nullptr)
        return false;
    for (Quest* quest : quests)
    {
        quest->count_pick(*item);
        if (!quest->is_complete())
            continue;
        complete_quest(quest);
        drop_quest(quest);
        // Dropping the quest changed the list this loop walks over, so it must return at once. One
        // item therefore finishes at most one quest, and true tells the caller that it did.
        return true;
    }
    return false;
}

void QuestManager::complete_quest(Quest* quest)
{
    if (quest == nullptr)
        return;
    RunEvents& events = RunEvents::get();
    events.count_statistic(GameCounter_QuestsCompleted);
    // give_rewards checks completion again, so an unfinished quest passed here would pay nothing.
    quest->give_rewards();
    events.quest_removed(quest);
    events.show_alert(translated("Quest completed!"), Alert_Good);
    if (GameSound::instance != nullptr)
        GameSound::instance->play_effect("quest_completed", false);
    // Both achievements advance by one for each completed quest.
    events.count_achievement(ACHIEVEMENT_QUESTS_A, 1);
    events.count_achievement(ACHIEVEMENT_QUESTS_B, 1);
}

void QuestManager::remove_quest(Quest* quest)
{
    // Only the pointer is compared, so one that is no longer in the journal is turned away without
    // being read.
    if (std::find(quests.begin(), quests.end(), quest) == quests.end())
        return;
    // Done while the quest still has its objectives, which hold the champion's id. Completed
    // quests do not come this way, as their target has already been killed or picked up.
    quest->remove_champion();
    drop_quest(quest);
}

void QuestManager::drop_quest(Quest* quest)
{
    // Listeners are told while the quest is still alive and can be read.
    RunEvents::get().quest_removed(quest);
    // Taken off the list before the release, so whatever the release sets off does not find a
    // dying quest in the journal.
    quests.erase(std::remove(quests.begin(), quests.end(), quest), quests.end());
    quest->release();
}
} // namespace Murkhollow
