#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/AbilityMenu.h"

namespace Murkhollow
{
// The ability chooser inside the game-pad general menu's skills tab: the list of AbilityMenu without its frame and
// compact toggle, shown at once rather than scaled in. The game-pad main bar borrows it to list the abilities. So
// far it is only that list; browsing it with the pad joins with the general menu, which owns it.
class AbilityMenu_Gamepad : public AbilityMenu
{
public:
    // The window's bottom-right corner and its size; the list takes the size too.
    AbilityMenu_Gamepad(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& menu_extent);
};
} // namespace Murkhollow
