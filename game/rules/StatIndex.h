#pragma once
#include <string>
#include <string_view>

namespace Murkhollow
{
// The 22 stats of a creature by number. Content files, save games and status operations name them by their data
// names (stat_name_from_index). Several are partly derived from others; CharStats::get_stat adds that part.
enum StatIndex
{
    Stat_Vitality = 0,
    Stat_Wisdom = 1,
    Stat_Agility = 2,
    Stat_Resistance = 3,
    Stat_Dexterity = 4,
    Stat_Hp = 5,   // maximum hit points
    Stat_Mana = 6, // maximum mana
    Stat_MeleePower = 7,
    Stat_CriticalChance = 8,
    Stat_CounterChance = 9,
    Stat_MagicPower = 10,
    Stat_MagicResistance = 11,
    Stat_ArmourAbsorption = 12,
    Stat_BlockChance = 13,
    Stat_DodgeChance = 14,
    Stat_Accuracy = 15,
    Stat_Sneakiness = 16,
    Stat_SightRadius = 17,
    Stat_ExtraGoldPerc = 18,
    Stat_ExtraRareFindingsPerc = 19,
    Stat_CurrentHp = 20,   // only a target of operations and per-turn modifiers
    Stat_CurrentMana = 21, // likewise
    Stat_None = 99,        // stored wherever a stat number means "no stat"
};

constexpr int STAT_COUNT = 22;

// True for 0..21, the numbers that index the per-stat arrays.
bool is_valid_stat(int stat);
// "unknown" for a number outside 0..21.
std::string stat_name_from_index(int stat);
// Stat_None (99) for an unknown name; names are case-sensitive.
StatIndex stat_index_from_name(std::string_view name);
// The name shown to the player ("Melee Power"), translated; the English name when the language has no line for
// it, and "unknown" (translated likewise) for a number outside 0..21.
std::string stat_display_name(int stat);
} // namespace Murkhollow
