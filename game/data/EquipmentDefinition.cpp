/*
 * Sets the equipment item type as soon as a definition is built.
 */
#include "game/data/EquipmentDefinition.h"
#include "game/rules/Item.h"

namespace Murkhollow
{
EquipmentDefinition::EquipmentDefinition()
{
    item_type = ItemType_Equipment;
}
} // namespace Murkhollow
