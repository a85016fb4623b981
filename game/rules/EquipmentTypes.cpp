/*
 * Translates weapon and armour types between enum values and the names used in data. The enum
 * value is the index into its table, so one search serves both types, and reading a name back is a
 * bounds-checked array access.
 */
#include "game/rules/EquipmentTypes.h"

namespace Murkhollow
{
namespace
{
// The order must follow ArmorType: "body_armor" stands at index 3, the value of
// ArmorType_BodyArmor. Moving an entry would change what existing names mean.
constexpr std::string_view ARMOR_TYPE_NAMES[ARMOR_TYPE_COUNT] = {"ring",       "head",  "boots",
                                                                 "body_armor", "pants", "shield"};
constexpr std::string_view WEAPON_TYPE_NAMES[WEAPON_TYPE_COUNT] = {"sword", "bow", "mace", "throw", "staff"};

int index_of(std::string_view name, const std::string_view* names, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (name == names[i])
            return i;
    }
    // No match gives index 0, which is ring in one table and sword in the other, so the first
    // entry doubles as the default.
    return 0;
}
} // namespace

ArmorType armor_type_from_name(std::string_view name)
{
    return static_cast<ArmorType>(index_of(name, ARMOR_TYPE_NAMES, ARMOR_TYPE_COUNT));
}

std::string armor_type_name(int type)
{
    return std::string((type >= 0 && type < ARMOR_TYPE_COUNT) ? ARMOR_TYPE_NAMES[type]
                                                              : ARMOR_TYPE_NAMES[ArmorType_Ring]);
}

WeaponType weapon_type_from_name(std::string_view name)
{
    return static_cast<WeaponType>(index_of(name, WEAPON_TYPE_NAMES, WEAPON_TYPE_COUNT));
}

std::string weapon_type_name(int type)
{
    return std::string((type >= 0 && type < WEAPON_TYPE_COUNT) ? WEAPON_TYPE_NAMES[type]
                                                               : WEAPON_TYPE_NAMES[WeaponType_Sword]);
}

WeaponCategory weapon_category_from_name(const std::string& name)
{
    return name == "ranged" ? WeaponCategory_Ranged : WeaponCategory_CloseRange;
}

std::string weapon_category_name(int category)
{
    return category != 0 ? "ranged" : "close_range";
}
} // namespace Murkhollow
