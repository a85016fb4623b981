/*
 * Builds the pad inventory window and hands it to the base template, which forwards to it and
 * releases it.
 */
#include "game/menus/GeneralMenu_Tab_Inventory.h"

namespace Murkhollow
{
GeneralMenu_Tab_Inventory::GeneralMenu_Tab_Inventory(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu,
                                                     const Orvane::Vector2<float>& at,
                                                     const Orvane::Vector2<int>& grid, float slot_size, float margin)
    : GeneralMenu_WindowTab<Menu_InventoryGamePad>(
          tab_size, owner_menu, new Menu_InventoryGamePad(at, grid.x, grid.y, slot_size, margin))
{
    // The tab takes the corner the window was built with.
    position = at;
}
} // namespace Murkhollow
