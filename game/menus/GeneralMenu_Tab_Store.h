#pragma once
#include "game/menus/GeneralMenu_WindowTab.h"
#include "game/menus/StoreMenu_GamePad.h"

namespace Murkhollow
{
class ShopKeeper;

// The game-pad general menu's "Buy" tab around the pad store (StoreMenu_GamePad), which it creates and owns.
class GeneralMenu_Tab_Store : public GeneralMenu_WindowTab<StoreMenu_GamePad>
{
public:
    // The window at `at` (the frame's top-left corner) with its grid and cell size.
    GeneralMenu_Tab_Store(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu,
                          const Orvane::Vector2<float>& at, const Orvane::Vector2<int>& grid, float slot_size);

    // The store shows the keeper's goods (the keeper is not owned; the store listens to it).
    void bind_shopkeeper(ShopKeeper* keeper);
};
} // namespace Murkhollow
