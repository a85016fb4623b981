#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/AbilityMenu.h"

namespace Murkhollow
{
// The ability chooser inside the game-pad general menu's skills tab: the list of AbilityMenu without its frame and
// compact toggle, shown at once rather than scaled in, browsed with the d-pad or the left stick. The highlighted
// row is the pad's browsing position; A makes its ability the main bar's. The game-pad main bar borrows the same
// chooser to list the abilities.
//
// Up on the first row and down on the last change nothing but still scroll the highlighted row into view and are
// taken. A on an empty list, or with no highlighted row, does nothing and is not taken. A is never taken: the
// press goes on to the other menus.
class AbilityMenu_Gamepad : public AbilityMenu
{
public:
    // The window's bottom-right corner and its size; the list takes the size too.
    AbilityMenu_Gamepad(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& menu_extent);
    ~AbilityMenu_Gamepad() override;
    AbilityMenu_Gamepad(const AbilityMenu_Gamepad&) = delete;
    AbilityMenu_Gamepad& operator=(const AbilityMenu_Gamepad&) = delete;

    // Showing selects the main bar's ability in the list (no row without one).
    void set_visible(bool value) override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    void show(bool value, bool animate) override;

private:
    // The list's selection follows the main bar's ability container.
    void select_bar_ability();
    // Activates the list, which refreshes it, then keeps the highlighted row 15 pixels below the top.
    void scroll_to_highlight();
};
} // namespace Murkhollow
