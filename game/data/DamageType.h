#pragma once
#include <string>
#include <string_view>

namespace Murkhollow
{
// The damage and effect kinds of abilities, also the index of the two per-type bonus arrays of CharStats.
// Knockback, teleport, steal, trap, steal_life and summon select an ability's special effect as well.
enum DamageType
{
    Damage_Regular = 0,
    Damage_Slash = 1,
    Damage_Pierce = 2,
    Damage_Crush = 3,
    Damage_Knockback = 4,
    Damage_Fire = 5,
    Damage_Frost = 6,
    Damage_Shock = 7,
    Damage_Acid = 8,
    Damage_Poison = 9,
    Damage_Blast = 10,
    Damage_Darkness = 11,
    Damage_Teleport = 12,
    Damage_Steal = 13,
    Damage_Trap = 14,
    Damage_StealLife = 15,
    Damage_Summon = 16,
};

constexpr int DAMAGE_TYPE_COUNT = 17;

// The data name of a content file ("fire"); any other name, letter case included, gives Damage_Regular.
DamageType damage_type_from_name(std::string_view name);
// "regular" for a number outside 0..16.
std::string damage_type_name(int type);
} // namespace Murkhollow
