/*
 * Marks every item definition as an item object on construction.
 */
#include "game/data/ItemDefinition.h"
#include "game/world/ObjectType.h"

namespace Murkhollow
{
ItemDefinition::ItemDefinition()
{
    type = Object_Item;
}
} // namespace Murkhollow
