#include "game/menus/GeneralMenu_Properties_Label.h"

namespace Murkhollow
{
GeneralMenu_Properties_Label::GeneralMenu_Properties_Label(const Orvane::Vector2<float>& panel_size, float depth_value)
    : Properties_Label(false, depth_value)
{
    set_size(panel_size);
    keep_width = true;
    keep_height = true;
}

void GeneralMenu_Properties_Label::keep_on_screen()
{
}
} // namespace Murkhollow
