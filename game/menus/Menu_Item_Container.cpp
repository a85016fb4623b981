#include "game/menus/Menu_Item_Container.h"

#include "game/rules/Item.h"

namespace Murkhollow
{
Menu_Item_Container::Menu_Item_Container(int columns, int rows, float slot_size_value)
    : BaseMenu(Orvane::Vector2<float>(static_cast<float>(columns) * slot_size_value,
                                      static_cast<float>(rows) * slot_size_value)),
      grid_size(columns, rows), slot_size(slot_size_value)
{
    const int count = columns > 0 && rows > 0 ? columns * rows : 0;
    for (int i = 0; i < count; ++i)
        slots.push_back(new InventorySlot());
}

Menu_Item_Container::~Menu_Item_Container()
{
    for (InventorySlot* slot : slots)
    {
        Item* item = slot->item;
        slot->item = nullptr;
        if (item != nullptr)
        {
            item->remove_listener(this);
            item->release();
        }
        delete slot;
    }
    slots.clear();
}

bool Menu_Item_Container::add_item(Item* item, int)
{
    if (item == nullptr)
        return false;
    for (InventorySlot* slot : slots)
    {
        if (slot->item == nullptr)
        {
            slot->item = item;
            item->add_listener(this);
            return true;
        }
    }
    return false;
}

bool Menu_Item_Container::place_item_at(Item* item, int column, int row)
{
    if (item == nullptr || column < 0 || row < 0 || column >= grid_size.x || row >= grid_size.y)
        return false;
    InventorySlot* slot = slots[static_cast<size_t>(row * grid_size.x + column)];
    if (slot->item != nullptr)
        return false;
    slot->item = item;
    item->add_listener(this);
    return true;
}

bool Menu_Item_Container::remove_item(Item* item)
{
    if (item == nullptr)
        return false;
    for (InventorySlot* slot : slots)
    {
        if (slot->item == item)
        {
            slot->item = nullptr;
            item->remove_listener(this);
            return true;
        }
    }
    return false;
}

void Menu_Item_Container::unlink(Orvane::Reference* other)
{
    for (InventorySlot* slot : slots)
    {
        if (slot->item == other)
            slot->item = nullptr;
    }
    BaseMenu::unlink(other);
}
} // namespace Murkhollow
