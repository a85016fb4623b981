#pragma once
#include "engine/core/Vector2.h"
#include "game/world/DungeonProp.h"

#include <cstdint>

namespace Murkhollow
{
// The stored form of one carried item: an item record (object type item, the item's name and its own pairs;
// the record's count is the stack size) with its place in the inventory or equipment and its ItemType.
class ItemProp : public DungeonProp
{
public:
    ItemProp() : DungeonProp(Object_Item, "") {}

    // (column, row) in the inventory, or (equipment slot, 0) for worn equipment; (0, 0) where no place is kept.
    Orvane::Vector2<int> slot = Orvane::Vector2<int>(0, 0);
    std::int32_t item_type = 0;
};
} // namespace Murkhollow
