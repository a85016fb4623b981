/*
 * Builds the store window for the base template to forward to and release, and passes it the
 * shopkeeper whose goods it shows.
 */
#include "game/menus/GeneralMenu_Tab_Store.h"

namespace Murkhollow
{
GeneralMenu_Tab_Store::GeneralMenu_Tab_Store(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu,
                                             const Orvane::Vector2<float>& at, const Orvane::Vector2<int>& grid,
                                             float slot_size)
    : GeneralMenu_WindowTab<StoreMenu_GamePad>(tab_size, owner_menu,
                                               new StoreMenu_GamePad(at, grid.x, grid.y, slot_size))
{
    position = at;
}

// Refills the existing window, so the tab need not be rebuilt for another keeper.
void GeneralMenu_Tab_Store::bind_shopkeeper(ShopKeeper* keeper)
{
    menu->fill(keeper);
}
} // namespace Murkhollow
