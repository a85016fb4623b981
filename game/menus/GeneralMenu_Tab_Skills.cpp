/*
 * Wraps the ability chooser as a tab that has no use for rows of its own. The constructor creates
 * the chooser, so every later call can use it unchecked until the destructor releases it. The
 * tab's own active flag and the chooser's visibility both have to be true for drawing.
 */
#include "game/menus/GeneralMenu_Tab_Skills.h"
#include "game/gui/AbilityTab.h"
#include "game/menus/AbilityMenu_Gamepad.h"

namespace Murkhollow
{
namespace
{
constexpr float WINDOW_IN_FRONT = 0.0001f;
} // namespace

GeneralMenu_Tab_Skills::GeneralMenu_Tab_Skills(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu,
                                               const Orvane::Vector2<float>& at)
    : JournalTab(tab_size, owner_menu)
{
    position = at;
    // A tab at (100, 50) sized 400 by 300 passes the corner (500, 350).
    menu = new AbilityMenu_Gamepad(at + get_scaled_size(), get_scaled_size());
    menu->get_list()->move_to(menu->position - menu->get_scaled_size());
    menu->show(false, false);
    menu->menu_size = get_scaled_size();
}

GeneralMenu_Tab_Skills::~GeneralMenu_Tab_Skills()
{
    if (menu != nullptr)
        menu->release();
    menu = nullptr;
}

void GeneralMenu_Tab_Skills::draw()
{
    if (active && menu->is_visible())
        menu->draw();
}

void GeneralMenu_Tab_Skills::update(float elapsed_ms)
{
    float elapsed = elapsed_ms;
    menu->update(elapsed);
}

void GeneralMenu_Tab_Skills::set_depth(float value)
{
    JournalTab::set_depth(value);
    menu->set_depth(value - WINDOW_IN_FRONT);
}

bool GeneralMenu_Tab_Skills::on_pad_button_pressed(Orvane::GamePad* pad)
{
    return menu->on_pad_button_pressed(pad);
}

bool GeneralMenu_Tab_Skills::holds_pad_focus()
{
    return menu->holds_pad_focus(nullptr);
}

void GeneralMenu_Tab_Skills::set_active(bool value)
{
    active = value;
    menu->set_visible(value);
    menu->layout_scroll_bar();
    menu->get_list()->set_active(value);
    // The inherited move_to shifts only the tab and its rows, so the chooser catches up with a
    // moved tab here.
    menu->position = position + get_scaled_size();
    menu->on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}
} // namespace Murkhollow
