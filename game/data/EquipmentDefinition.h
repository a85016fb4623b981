#pragma once
#include "game/data/ItemDefinition.h"

#include <cstdint>

namespace Murkhollow
{
// One weapon or armour of the equipment file. Its item part always has the equipment item type and no status
// effects.
class EquipmentDefinition : public ItemDefinition
{
public:
    EquipmentDefinition();
    ~EquipmentDefinition() override = default;

    std::int32_t kind = 0;            // EquipmentKind: 0 weapon, 1 armor
    std::int32_t armor_type = 1;      // ArmorType; the file's value for armour
    std::int32_t weapon_type = 0;     // WeaponType; 0 for armour
    std::int32_t weapon_category = 0; // WeaponCategory; 0 for armour
    float power = 0.0f;               // no attribute sets it
};
} // namespace Murkhollow
