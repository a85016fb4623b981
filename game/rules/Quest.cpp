/*
 * Measures the progress of a quest, pays its reward and takes its champion out of the dungeon when
 * asked. An objective is a list of value pairs, complete when the halves of every pair match, so
 * progress means raising the counter half of the first pair towards its target. Kills and pickups
 * share one counting routine and differ in the objective kind and the name compared. Nothing here
 * records that a reward was paid, so the caller must ask for it once per quest.
 */
#include "game/rules/Quest.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/world/CharacterIndications.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <algorithm>
#include <cstdio>

namespace Murkhollow
{
namespace
{
const Orvane::Color LOG_WHITE(255, 255, 255, 255);
constexpr float XP_TEXT_MS = 1300.0f;
constexpr const char* MONSTER_NAME_KEY = "monster_name";
constexpr const char* UNIQUE_NAME_PAIR = "unique_name";

// Objectives of `kind` with their two entries: a counter first, the name it waits for second.
void count_named(std::vector<QuestObjective*>& objectives, std::int32_t kind, const std::string& name)
{
    for (QuestObjective* objective : objectives)
    {
        // The two-entry shape is checked first because entries 0 and 1 are read by index below.
        if (objective->kind != kind || objective->entries.size() != 2)
            continue;
        const QuestValue& wanted = objective->entries[1].b;
        // The counter goes up without a cap while completion tests for equality, so the journal
        // checks a quest right after each count. With a target of 1, the first match turns 0 into
        // 1 and completes the objective.
        if (wanted.tag == QuestValue::TAG_TEXT && wanted.text == name)
            ++objective->entries[0].b.int_value;
    }
}

LiveObject* find_champion(const std::vector<LiveObject*>& creatures, const std::string& unique_name)
{
    const auto found = std::find_if(creatures.begin(), creatures.end(),
                                    [&unique_name](const LiveObject* creature)
                                    { return creature != nullptr && creature->unique_name == unique_name; });
    return found != creatures.end() ? *found : nullptr;
}

// The first creature record of a stored floor carrying the unique name leaves the floor.
void remove_stored_champion(FloorDescriptor& stored, const std::string& unique_name)
{
    for (auto it = stored.props.begin(); it != stored.props.end(); ++it)
    {
        DungeonProp* record = *it;
        std::string name;
        if (record == nullptr || record->type != Object_Entity || !record->get_string(UNIQUE_NAME_PAIR, name) ||
            name != unique_name)
            continue;
        // The record is freed before its slot is erased, and the function returns at once because
        // erasing invalidates the iterator.
        delete record;
        stored.props.erase(it);
        return;
    }
}
} // namespace

bool QuestValue::operator==(const QuestValue& other) const
{
    // Values of different tags differ even when their fields agree: the int 1 is not equal to the
    // float 1.
    if (tag != other.tag)
        return false;
    if (tag == TAG_INT)
        return int_value == other.int_value;
    if (tag == TAG_FLOAT)
        return float_value == other.float_value;
    // Tags other than int and float all compare by text.
    return text == other.text;
}

bool QuestObjective::is_complete() const
{
    return std::all_of(entries.begin(), entries.end(),
                       [](const QuestObjectiveEntry& entry) { return entry.a == entry.b; });
}

Quest::Quest()
{
    name = "Quest";
}

Quest::~Quest()
{
    for (QuestObjective* objective : objectives)
        delete objective;
}

bool Quest::is_complete() const
{
    // A null objective counts as done, so it cannot hold the quest open.
    return std::all_of(objectives.begin(), objectives.end(),
                       [](const QuestObjective* objective)
                       { return objective == nullptr || objective->is_complete(); });
}

void Quest::count_kill(const LiveObject& creature)
{
    count_named(objectives, QuestObjective::KIND_KILL, creature.unique_name);
}

void Quest::count_pick(const Item& item)
{
    count_named(objectives, QuestObjective::KIND_PICK, item.get_name());
}

void Quest::give_rewards()
{
    if (!is_complete())
        return;
    if (xp_reward > 0)
    {
        // The log line does not need a hero; only the experience and the floating text do.
        RunEvents::get().add_log_line(fill_text(TextId_GainedForQuest, {TextValue(xp_reward), title}), LOG_WHITE);
        Hero* hero = Run::current_hero();
        if (hero != nullptr)
        {
            hero->add_experience(xp_reward);
            char text[96];
            // The buffer limits the text: a long translation is cut off at 95 characters rather
            // than written past the end.
            std::snprintf(text, sizeof(text), "+%i %s", static_cast<int>(xp_reward), translated("XP").c_str());
            RunEvents::get().show_floating_text(Indication_LevelUp, hero, text, XP_TEXT_MS);
        }
    }
    if (gold_reward.get_amount() != 0)
        RunEvents::get().collect_gold(gold_reward.get_amount());
}

void Quest::remove_champion()
{
    Dungeon* dungeon = Dungeon::instance;
    // A negative number means no current floor, and then only stored floors are searched.
    const int current = Floor::current_floor_number();
    for (QuestObjective* objective : objectives)
    {
        if (objective->kind != QuestObjective::KIND_KILL)
            continue;
        for (const QuestObjectiveEntry& entry : objective->entries)
        {
            if (entry.key != MONSTER_NAME_KEY)
                continue;
            const std::string& champion = entry.a.text;
            if (Floor* floor = Floor::instance; floor != nullptr && current >= 0)
            {
                LiveObject* live = find_champion(floor->enemies, champion);
                // The enemies are searched first; the pets list is the fallback for a champion
                // that is kept there instead.
                if (live == nullptr)
                    live = find_champion(floor->pets, champion);
                if (live != nullptr)
                    live->release();
            }
            if (dungeon == nullptr)
                continue;
            for (FloorDescriptor* stored : dungeon->floors)
            {
                // The current floor is skipped because its champion is handled as a live creature
                // above. Other floors hold only records, so the champion is removed by deleting
                // its record.
                if (stored != nullptr && stored->floor_number != current)
                    remove_stored_champion(*stored, champion);
            }
        }
    }
}
} // namespace Murkhollow
