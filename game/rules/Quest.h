#pragma once
#include "engine/core/Reference.h"
#include "game/data/Gold.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
class Item;
class LiveObject;

// One value of an objective entry: an int, a float or a text, as its tag says. Only the field the tag names is
// meaningful; the others keep their defaults.
struct QuestValue
{
    static constexpr std::int32_t TAG_INT = 0;
    static constexpr std::int32_t TAG_FLOAT = 1;
    static constexpr std::int32_t TAG_TEXT = 2; // any tag other than the two above holds a text

    std::int32_t int_value = 0;
    float float_value = 0.0f;
    std::string text;
    std::int32_t tag = TAG_INT;

    // Same tag and equal values: ints exactly, floats by equality, texts by content.
    bool operator==(const QuestValue& other) const;
};

// One line of an objective: a key with two values (for a counter, the target and the count so far; for a name,
// the same name twice).
struct QuestObjectiveEntry
{
    std::string key;
    QuestValue a;
    QuestValue b;
};

// What a quest asks: kill or pick something, with its entries.
class QuestObjective
{
public:
    static constexpr std::int32_t KIND_KILL = 0;
    static constexpr std::int32_t KIND_PICK = 1;

    // Every entry's two values are equal; an objective without entries is complete.
    bool is_complete() const;

    std::int32_t kind = KIND_KILL;
    std::vector<QuestObjectiveEntry> entries;
};

// A named number a quest carries along; stored and restored with it.
struct NamedValue
{
    std::string name;
    float value = 0.0f;
};

// One quest of the journal. Its Reference name is the quest id. Owns its objectives, which go with it; released
// through the Reference when the journal lets it go.
class Quest : public Orvane::Reference
{
public:
    Quest();
    ~Quest() override;
    Quest(const Quest&) = delete;
    Quest& operator=(const Quest&) = delete;

    // Every objective complete; a quest without objectives is complete.
    bool is_complete() const;
    // A kill objective counts the creature when it is the champion the objective names (by unique name).
    void count_kill(const LiveObject& creature);
    // A pick objective counts the item when it is the quest item the objective names (by name).
    void count_pick(const Item& item);
    // Nothing unless complete: the experience (with its log line and floating text) to the run's hero and the
    // gold to the player.
    void give_rewards();
    // The champion of a kill quest leaves the dungeon: the live creature on the current floor, or its stored
    // record on the floor it waits on.
    void remove_champion();

    std::string title;                       // translated
    std::string description;                 // translated
    std::vector<QuestObjective*> objectives; // owned
    std::int32_t floor = 0;                  // the floor number (0 = first) the quest was handed out on
    std::int32_t marker = -1;                // stored and restored with the quest; nothing else reads it
    std::int32_t xp_reward = 0;
    Gold gold_reward;
    std::vector<NamedValue> extras;
};
} // namespace Murkhollow
