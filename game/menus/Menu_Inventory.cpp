#include "game/menus/Menu_Inventory.h"

namespace Murkhollow
{
Menu_Inventory* Menu_Inventory::instance = nullptr;

Menu_Inventory::Menu_Inventory() : Menu_Item_Container(COLUMNS, ROWS, SLOT_SIZE)
{
    instance = this;
}

Menu_Inventory::~Menu_Inventory()
{
    if (instance == this)
        instance = nullptr;
}
} // namespace Murkhollow
