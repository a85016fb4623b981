#pragma once
#include <vector>

namespace Murkhollow
{
enum ModifierKind
{
    Modifier_Add = 0,      // adds its value to the stat
    Modifier_Multiply = 1, // multiplies the stat by its value
};

// One timed change of one stat, kept in CharStats' list for that stat. A permanent modifier (worn equipment,
// learnt passives) never counts down. On current_hp and current_mana the owner's end of turn applies the value as
// a per-turn gain or loss: a flat amount (add) or that fraction of the maximum (multiply).
struct StatModifier
{
    float value = 0.0f;
    int turns = 0; // turns left
    bool permanent = false;
    int kind = Modifier_Add; // ModifierKind; other numbers are kept but ignored by CharStats::get_stat
};

// Modifiers a reading counts as added to, or taken from, those in force: what putting on or taking off a piece of
// equipment would change, read without doing it. A removed entry cancels the first modifier of its stat and kind
// within 0.01 of its value, as taking the piece off would.
struct ModifierTrial
{
    struct Entry
    {
        int stat = 0;
        int kind = Modifier_Add;
        float value = 0.0f;
    };
    std::vector<Entry> added;
    std::vector<Entry> removed;
};
} // namespace Murkhollow
