#pragma once
#include <string>
#include <string_view>

namespace Murkhollow
{
// The name tables of weapons and armour. The data names are those of the equipment file and of the saved records.

enum EquipmentKind
{
    EquipmentKind_Weapon = 0,
    EquipmentKind_Armor = 1,
};

// Also names the hero's slot an armour goes into.
enum ArmorType
{
    ArmorType_Ring = 0,
    ArmorType_Head = 1,
    ArmorType_Boots = 2,
    ArmorType_BodyArmor = 3,
    ArmorType_Pants = 4,
    ArmorType_Shield = 5,
};

enum WeaponType
{
    WeaponType_Sword = 0,
    WeaponType_Bow = 1,
    WeaponType_Mace = 2,
    WeaponType_Throw = 3,
    WeaponType_Staff = 4,
};

enum WeaponCategory
{
    WeaponCategory_CloseRange = 0,
    WeaponCategory_Ranged = 1,
};

constexpr int ARMOR_TYPE_COUNT = 6;
constexpr int WEAPON_TYPE_COUNT = 5;

// Unknown names give ring; a number outside the table gives "ring".
ArmorType armor_type_from_name(std::string_view name);
std::string armor_type_name(int type);
// Unknown names give sword; a number outside the table gives "sword".
WeaponType weapon_type_from_name(std::string_view name);
std::string weapon_type_name(int type);
// Only exactly "ranged" is ranged, so both "close_ranged" (equipment file) and "close_range" (saved records) read
// as close range; any non-zero number is named "ranged".
WeaponCategory weapon_category_from_name(const std::string& name);
std::string weapon_category_name(int category);
} // namespace Murkhollow
