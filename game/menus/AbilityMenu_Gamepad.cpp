#include "game/menus/AbilityMenu_Gamepad.h"
#include "engine/core/Sprite.h"
#include "game/gui/AbilityTab.h"
#include "game/gui/ImageButton.h"

namespace Murkhollow
{
AbilityMenu_Gamepad::AbilityMenu_Gamepad(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& menu_extent)
    : AbilityMenu(at)
{
    get_frame()->set_size(menu_extent);
    get_frame()->set_visible(false);
    menu_size = menu_extent;
    size = menu_extent;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);
    get_list()->set_size(menu_extent);
    get_compact_toggle()->set_visible(false);
    set_compact_rows(0);
    get_compact_toggle()->set_highlighted(false);
    animated = false;
    slide_direction = Slide_Left;
}
} // namespace Murkhollow
