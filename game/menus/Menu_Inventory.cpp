#include "game/menus/Menu_Inventory.h"

#include "game/rules/Item.h"

namespace Murkhollow
{
Menu_Inventory* Menu_Inventory::instance = nullptr;

Menu_Inventory::Menu_Inventory()
    : Menu_Item_Container(Orvane::Vector2<float>(0.0f, 0.0f), COLUMNS, ROWS, SLOT_SIZE, 0.0f)
{
    // Its own layout of the cells comes with the window; until then the grid of the base serves.
    Menu_Item_Container::rebuild_slots();
    instance = this;
}

Menu_Inventory::~Menu_Inventory()
{
    if (instance == this)
        instance = nullptr;
}

Item* Menu_Inventory::find_item(const std::string& item_name) const
{
    for (const InventorySlot* slot : slots)
    {
        if (slot != nullptr && slot->item != nullptr && slot->item->get_name() == item_name)
            return slot->item;
    }
    return nullptr;
}

void Menu_Inventory::refresh_equipment_slots()
{
    ++equipment_refreshes;
}
} // namespace Murkhollow
