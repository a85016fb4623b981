/*
 * Turns pad presses into moves of a highlight index kept in the inherited list, and keeps the
 * list's selection in step with the main bar. The constructor strips the inherited window down to
 * its list, and both ways of showing it first take the bar's ability as the selection. Browsing
 * moves the highlight alone, while A hands the highlighted row's ability to the list and to the
 * bar. The bar may be absent, so its instance is tested before use.
 */
#include "game/menus/AbilityMenu_Gamepad.h"
#include "engine/core/Sprite.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/gui/AbilitySlot.h"
#include "game/gui/AbilityTab.h"
#include "game/gui/ImageButton.h"
#include "game/gui/Main_Bar.h"
#include "game/menus/Menu_Inventory.h"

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
    get_compact_toggle()->set_highlighted(false);
    set_compact_rows(0);
    get_compact_toggle()->set_highlighted(false);
    layout_scroll_bar();
    animated = false;
    slide_direction = Slide_Left;
}

AbilityMenu_Gamepad::~AbilityMenu_Gamepad() = default;

void AbilityMenu_Gamepad::select_bar_ability()
{
    // Stays null without a bar, without an ability container or with an empty one, and null clears
    // the list's selection, so an old choice does not linger.
    Ability* ability = nullptr;
    if (const Main_Bar* bar = Main_Bar::instance)
    {
        const Main_Bar::ActionContainer* container = bar->action_containers[Main_Bar::ABILITY_ACTION];
        if (container != nullptr && container->has_ability)
            ability = container->ability;
    }
    get_list()->select_ability(ability);
}

void AbilityMenu_Gamepad::scroll_to_highlight()
{
    AbilityTab* list = get_list();
    list->set_active(true);
    // Looked up only after set_active, since the refresh can change the rows. With the 15 pixel
    // margin a row at y 120 scrolls the list to 105; the row already selected leaves the scroll
    // alone.
    const AbilitySlot* row = list->row_at(list->highlighted);
    if (row != nullptr && !row->is_selected())
        list->reset_scroll_to(row->position.y - AbilityTab::SELECTED_ROW_MARGIN);
}

bool AbilityMenu_Gamepad::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (pad == nullptr)
        return false;
    AbilityTab* list = get_list();
    if (pad->is_button_just_released(Orvane::PadButton_DPadUp) ||
        pad->is_left_stick_pushed(Orvane::StickDirection_Up))
    {
        // The second test guards against an index beyond the rows: with 3 rows an index of 3 steps
        // back to 2, but 5 stays put, as 4 is still no row.
        if (list->highlighted > 0 && list->highlighted - 1 < list->row_count())
        {
            --list->highlighted;
            list->highlight_ability(list->row_at(list->highlighted)->ability);
        }
        scroll_to_highlight();
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_DPadDown) ||
        pad->is_left_stick_pushed(Orvane::StickDirection_Down))
    {
        if (list->highlighted >= 0 && list->highlighted + 1 < list->row_count())
        {
            ++list->highlighted;
            list->highlight_ability(list->row_at(list->highlighted)->ability);
        }
        scroll_to_highlight();
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_A))
    {
        const AbilitySlot* row = list->row_at(list->highlighted);
        if (row == nullptr)
            return false;
        Ability* ability = row->ability;
        list->select_ability(ability);
        if (Main_Bar::instance != nullptr)
            Main_Bar::instance->select_ability(ability);
        return false;
    }
    return false;
}

void AbilityMenu_Gamepad::set_visible(bool value)
{
    if (value)
        select_bar_ability();
    BaseMenu::set_visible(value);
    if (value && ConfigManager::compact_interface() && Menu_Inventory::instance != nullptr &&
        Menu_Inventory::instance->is_visible())
        Menu_Inventory::instance->set_visible(false);
    dragging_list = false;
}

void AbilityMenu_Gamepad::show(bool value, bool animate)
{
    if (value)
        select_bar_ability();
    // The plain way calls the base directly and only on a change, so showing an already visible
    // menu just renews the selection and re-activates the list.
    if (animate)
        set_visible(value);
    else if (value != visible)
        BaseMenu::show(value, false);
    if (value)
        get_list()->set_active(true);
    dragging_list = false;
}
} // namespace Murkhollow
