#pragma once
#include "game/menus/GeneralMenu_WindowTab.h"
#include "game/menus/Menu_InventoryGamePad.h"

namespace Murkhollow
{
// The game-pad general menu's "Inventory" tab around the pad inventory (Menu_InventoryGamePad), which it creates
// and owns.
class GeneralMenu_Tab_Inventory : public GeneralMenu_WindowTab<Menu_InventoryGamePad>
{
public:
    // The window at `at` (the frame's top-left corner) with its grid, cell size and margin.
    GeneralMenu_Tab_Inventory(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu,
                              const Orvane::Vector2<float>& at, const Orvane::Vector2<int>& grid, float slot_size,
                              float margin);
};
} // namespace Murkhollow
