/*
 * Keeps a gold pile's amount, picture and stack count in step by sending both stacking and loading
 * through set_amount.
 */
#include "game/world/ItemGold.h"

#include "game/world/DungeonProp.h"

namespace Murkhollow
{
ItemGold::ItemGold() : Item(ItemType_Money), Gold(0)
{
    stackable = true;
}

ItemGold::~ItemGold() = default;

const char* ItemGold::image_for_amount(int value)
{
    if (value <= 3)
        return "gold_3";
    if (value <= 9)
        return "gold_6";
    return "gold_10";
}

void ItemGold::set_amount(int value)
{
    Gold::set_amount(value);
    set_sprite(SHEET, image_for_amount(value));
    stack_count = value;
}

void ItemGold::add_to_stack(int n)
{
    set_amount(n);
}

void ItemGold::update_from_prop(const DungeonProp& prop)
{
    // The base part loads first, so set_amount has the last word on picture and count.
    Item::update_from_prop(prop);
    int stored = 0;
    if (prop.get_int(ItemPropKeys::STACK_COUNT, stored))
        set_amount(stored);
}
} // namespace Murkhollow
