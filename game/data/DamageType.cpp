/*
 * Translates between damage kinds and their content-file names through one table, whose order must
 * match the enum's values; in both directions an unknown input gives the regular kind instead of
 * failing.
 */
#include "game/data/DamageType.h"

namespace Murkhollow
{
namespace
{
// Indexed by DamageType; the names content files use.
constexpr std::string_view DAMAGE_TYPE_NAMES[DAMAGE_TYPE_COUNT] = {
    "regular", "slash", "pierce",   "crush",    "knockback", "fire", "frost",      "shock",  "acid",
    "poison",  "blast", "darkness", "teleport", "steal",     "trap", "steal_life", "summon",
};
} // namespace

DamageType damage_type_from_name(std::string_view name)
{
    // Compares whole names in table order: "frost" stops at index 6, which is Damage_Frost.
    for (int type = 0; type < DAMAGE_TYPE_COUNT; ++type)
    {
        if (name == DAMAGE_TYPE_NAMES[type])
            return static_cast<DamageType>(type);
    }
    return Damage_Regular;
}

std::string damage_type_name(int type)
{
    if (type < 0 || type >= DAMAGE_TYPE_COUNT)
        return std::string(DAMAGE_TYPE_NAMES[Damage_Regular]);
    return std::string(DAMAGE_TYPE_NAMES[type]);
}
} // namespace Murkhollow
