/*
 * Draws and drives the head-up bar for game-pad play: pad glyphs around the inherited containers,
 * and a list of ability rows that slides in from the left. Opening the list copies the borrowed
 * chooser's rows into the bar's own slots, marks the one that matches the ability container and
 * moves them into place. A pad direction moves the chooser's cursor; after_browse_step then
 * selects that ability, opens or re-lays the list and re-aims the target. Placement is a chain
 * starting at the containers, so a resize redoes it from there.
 */
#include "game/gui/Main_Bar_GamePad.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Geometry.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/UiFonts.h"
#include "game/gui/AbilityMenu.h"
#include "game/gui/AbilitySlot.h"
#include "game/gui/AbilityTab.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/HealthIndicator.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/gui/XPIndicator.h"
#include "game/play/GameScreen.h"

#include <cassert>

// Sections: construction; the sliding list; browsing; pad input; drawing and depths; screen layout.

namespace Murkhollow
{
namespace
{
constexpr const char* INVENTORY_ICON = "inventory_gamepad";

const Orvane::Vector2<float> ROW_INDENT(5.0f, 0.0f);
// The rows lie just in front of the alert line, which they may cross.
constexpr float ROWS_IN_FRONT_OF_ALERTS = 0.00001f;
constexpr float GLYPH_IN_FRONT = 0.0001f;
constexpr float INVENTORY_GLYPH_IN_FRONT = 0.00001f;
// The opener stands left of the ability glyph and lower than it; the choose glyph and the inventory icon above it.
constexpr float OPENER_GAP = 20.0f;
constexpr float OPENER_DROP = 15.0f;
constexpr float CHOOSE_GLYPH_RISE = 15.0f;
constexpr float INVENTORY_GLYPH_RISE = 10.0f;

// The glyph of the pad button bound to the action now; later changes of the binding do not reach it.
ImageButtonGamePadButton* make_glyph(int action)
{
    auto* glyph = new ImageButtonGamePadButton();
    glyph->bind_button(gamepad_button_for_command(action), false);
    return glyph;
}

bool any_pushed(const Orvane::GamePad& pad, int stick_direction)
{
    return pad.is_left_stick_pushed(stick_direction) || pad.is_right_stick_pushed(stick_direction);
}
} // namespace

// The base class brings a chooser of its own, deleted here before the borrowed one takes its
// place. The two action glyphs have to exist before select_action, which places them, and the
// other glyphs and the icon before set_depth and on_screen_resize, which use them all.
Main_Bar_GamePad::Main_Bar_GamePad(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& bar_size,
                                   AbilityMenu* chooser, float depth_value)
    : Main_Bar(at, bar_size, depth_value)
{
    assert(chooser != nullptr && "the game-pad bar lists the general menu's chooser");
    delete ability_menu;
    ability_menu = chooser;
    // The list stops at its ends: the rows slide rather than jump from the last to the first.
    ability_menu->get_list()->wrap = false;
    selection_opener->set_scale(1.0f);
    weapon_glyph = make_glyph(GamepadAction_WeaponAttack);
    ability_glyph = make_glyph(GamepadAction_AbilityAttack);
    select_action(WEAPON_ACTION, true);
    choose_glyph = make_glyph(GamepadAction_ChooseAbility);
    inventory_glyph = make_glyph(GamepadAction_Inventory);
    inventory_icon = new Orvane::Sprite(MENUS_SHEET, INVENTORY_ICON);
    set_depth(depth_value);
    on_screen_resize(static_cast<int>(bar_size.x), static_cast<int>(bar_size.y));
}

// Runs before Main_Bar's destructor, so the chooser pointer has to be null by the end: the base
// class owns its chooser and would otherwise destroy the borrowed one.
Main_Bar_GamePad::~Main_Bar_GamePad()
{
    for (AbilitySlot* row : list_rows)
        row->release();
    list_rows.clear();
    for (ImageButtonGamePadButton* glyph : {weapon_glyph, ability_glyph, choose_glyph, inventory_glyph})
        glyph->release();
    delete inventory_icon;
    // The chooser is the general menu's.
    ability_menu = nullptr;
}

void Main_Bar_GamePad::open_ability_selection()
{
    // Kept before the flag changes, because a fresh opening and a re-lay after a browse step
    // differ in cursor handling, start positions and slide time.
    const bool was_open = list_open;
    list_open = true;
    selection_opener->set_sprite(MENUS_SHEET, OPENER_OPEN);
    const float row_depth =
        (Gui_Alerts::instance != nullptr ? Gui_Alerts::instance->depth : CHOOSER_DEPTH) - ROWS_IN_FRONT_OF_ALERTS;
    const ActionContainer* container = action_containers[ABILITY_ACTION];
    // The flag decides, not the pointer. With no ability in the container no row is marked and
    // current_y stays 0, so the first row starts at the middle.
    const Ability* current = container->has_ability ? container->ability : nullptr;
    if (!was_open && reset_cursor_on_open)
        ability_menu->bring_cursor_row_to_front();

    // The current row's offset counts the 10-pixel gaps of the rows above it, while step 6 stacks the rows edge to
    // edge: the current row ends up 10 pixels above the middle for every row above it.
    const AbilityTab* list = ability_menu->get_list();
    float y = 0.0f;
    float current_y = 0.0f;
    for (int i = 0; i < list->row_count(); ++i)
    {
        // Rows are made on demand and reused by index in later openings. The position given to a
        // new one is a start for the slide in an open list; a fresh opening replaces it below.
        if (static_cast<size_t>(i) >= list_rows.size())
        {
            auto* row = new AbilitySlot(SELECTED_ROW_WIDTH, false);
            row->indent = ROW_INDENT;
            row->set_visible(true);
            row->position = Orvane::Vector2<float>(0.0f, y);
            list_rows.push_back(row);
        }
        AbilitySlot* row = list_rows[static_cast<size_t>(i)];
        Ability* ability = list->row_at(i)->ability;
        // The null test keeps a row without an ability from matching an empty container, whose
        // current is null too.
        const bool selected = ability != nullptr && ability == current;
        row->set_selected(selected);
        row->set_size(selected ? SELECTED_ROW_WIDTH : ROW_WIDTH, row->get_height());
        if (selected)
            current_y = y;
        row->set_ability(ability);
        row->set_depth(row_depth);
        y += row->get_height() + ROW_GAP;
    }

    Orvane::Rectangle<float> screen;
    visible_screen_rectangle(&screen, 1.0f);
    // With rows 50 high on a screen from 0 to 720 and the third row selected, current_y is 120, so
    // the stack starts at 240 and the rows stand at 240, 290 and 340, the third 20 above the
    // middle.
    y = screen.y + screen.height * 0.5f - current_y;
    Orvane::AnimationManager* animations = Orvane::AnimationManager::instance;
    for (AbilitySlot* row : list_rows)
    {
        const Orvane::Vector2<float> target(screen.x, y);
        // A fresh opening starts 400 pixels, the widest row, outside the left edge and at the
        // final height, so the rows move purely sideways. In an open list each row glides from
        // wherever it is, even in mid-slide.
        if (!was_open)
            row->position = Orvane::Vector2<float>(screen.x - SELECTED_ROW_WIDTH, y);
        if (animations != nullptr)
            animations->start_move_to(row, target, was_open ? SLIDE_MS : SLIDE_IN_MS, false, nullptr);
        else
            row->position = target;
        row->refresh_cooldown();
        y += row->get_height();
    }
}

// Drawing and the pad handlers go by list_open, so clearing it is enough to take the list away;
// the rows are kept for the next opening.
void Main_Bar_GamePad::close_ability_selection()
{
    list_open = false;
    selection_opener->set_sprite(MENUS_SHEET, OPENER_CLOSED);
}

void Main_Bar_GamePad::close_selection()
{
    close_ability_selection();
}

bool Main_Bar_GamePad::is_selection_open() const
{
    return list_open;
}

// Any other index is ignored and leaves the selection as it was. selected_action still has to be
// kept although both containers look alike, since after_browse_step reads it.
void Main_Bar_GamePad::select_action(int index, bool by_user)
{
    (void)by_user;
    if (index != WEAPON_ACTION && index != ABILITY_ACTION)
        return;
    for (ActionContainer* container : action_containers)
        container->set_sprite(MENUS_SHEET, ACTION_SELECTED);
    selected_action = index;
    weapon_glyph->set_button_position(action_containers[WEAPON_ACTION]->get_bounds().top_right());
    ability_glyph->set_button_position(action_containers[ABILITY_ACTION]->get_bounds().top_right());
}

void Main_Bar_GamePad::select_next_ability()
{
    if (ability_menu == nullptr || ability_menu->get_list()->row_count() == 0)
        return;
    ability_menu->get_list()->cursor_next();
    after_browse_step();
}

void Main_Bar_GamePad::select_previous_ability()
{
    if (ability_menu == nullptr || ability_menu->get_list()->row_count() == 0)
        return;
    ability_menu->get_list()->cursor_previous();
    after_browse_step();
}

// The order matters: select_ability comes first because open_ability_selection finds the row to
// mark through the ability container, and the target is re-aimed last, once ability and action are
// both settled. A step made while the list is closed opens it.
void Main_Bar_GamePad::after_browse_step()
{
    const AbilityTab* list = ability_menu->get_list();
    if (const AbilitySlot* row = list->row_at(list->cursor))
        select_ability(row->ability);
    if (selected_action != ABILITY_ACTION)
        select_action(ABILITY_ACTION, true);
    open_ability_selection();
    if (GameScreen::instance != nullptr)
        GameScreen::instance->refresh_gamepad_target(true, false);
}

void Main_Bar_GamePad::on_mouse_down(const Orvane::Vector2<float>& at)
{
    (void)at;
}

void Main_Bar_GamePad::on_mouse_up(const Orvane::Vector2<float>& at)
{
    (void)at;
}

// The d-pad steps when a direction is let go, the sticks while either one is pushed. When both
// ways are given at once, back wins. An open list answers true even if no direction was given.
bool Main_Bar_GamePad::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (!visible || !list_open || pad == nullptr)
        return false;
    using namespace Orvane;
    const bool back = pad->is_button_just_released(PadButton_DPadUp) ||
                      pad->is_button_just_released(PadButton_DPadLeft) || any_pushed(*pad, StickDirection_Up) ||
                      any_pushed(*pad, StickDirection_Left);
    const bool forward = pad->is_button_just_released(PadButton_DPadDown) ||
                         pad->is_button_just_released(PadButton_DPadRight) || any_pushed(*pad, StickDirection_Down) ||
                         any_pushed(*pad, StickDirection_Right);
    if (back)
        select_previous_ability();
    else if (forward)
        select_next_ability();
    return true;
}

bool Main_Bar_GamePad::holds_pad_focus(Orvane::GamePad* pad)
{
    (void)pad;
    return visible;
}

bool Main_Bar_GamePad::on_pad_update(Orvane::GamePad* pad)
{
    (void)pad;
    return visible && list_open;
}

void Main_Bar_GamePad::draw()
{
    draw_gauges_and_containers();
    weapon_glyph->draw();
    ability_glyph->draw();
    inventory_icon->draw();
    inventory_glyph->draw();
    selection_opener->draw();
    if (mana_cost_text->is_visible())
        mana_cost_text->draw();
    choose_glyph->draw();
    if (!list_open)
        return;
    // Rows are tested against the whole back buffer, not the visible rectangle they were placed
    // by. A long list can run past the top and bottom, and rows wholly outside are skipped.
    const Orvane::Gfx* gfx = Orvane::Gfx::instance;
    const Orvane::Rectangle<float> screen(0.0f, 0.0f,
                                          gfx != nullptr ? static_cast<float>(gfx->get_back_buffer_width()) : 0.0f,
                                          gfx != nullptr ? static_cast<float>(gfx->get_back_buffer_height()) : 0.0f);
    for (AbilitySlot* row : list_rows)
    {
        if (row->is_visible() && Orvane::rectangles_intersect(row->get_bounds(), screen))
            row->draw();
    }
}

// The base call sets the containers' depths, so it precedes the glyphs derived from them. The
// opener is set here because the base leaves it alone, and before choose_glyph, which reads it.
// The list's rows are not touched: they get their depth in open_ability_selection.
void Main_Bar_GamePad::set_depth(float value)
{
    Main_Bar::set_depth(value);
    weapon_glyph->set_button_depth(action_containers[WEAPON_ACTION]->depth - GLYPH_IN_FRONT);
    ability_glyph->set_button_depth(action_containers[ABILITY_ACTION]->depth - GLYPH_IN_FRONT);
    selection_opener->depth = value;
    choose_glyph->set_button_depth(selection_opener->depth - GLYPH_IN_FRONT);
    inventory_icon->depth = value;
    inventory_glyph->set_button_depth(value - INVENTORY_GLYPH_IN_FRONT);
}

// The arguments are ignored in favour of the visible rectangle. The steps have to run outwards, as
// each reads the place of the one before: containers, their glyphs, opener, choose glyph,
// inventory icon, inventory glyph.
void Main_Bar_GamePad::on_screen_resize(int width, int height)
{
    (void)width;
    (void)height;
    Orvane::Rectangle<float> screen;
    visible_screen_rectangle(&screen, 1.0f);
    position = Orvane::Vector2<float>(screen.x, screen.y);
    Main_Bar::on_screen_resize(static_cast<int>(screen.width), static_cast<int>(screen.height));
    // The experience strip runs along the top edge of the screen.
    xp_indicator->position = position;
    xp_indicator->set_size(screen.width, xp_indicator->get_height());
    xp_indicator->full_size = xp_indicator->size;
    xp_indicator->on_changed();

    // Stacked again, further apart than the mouse layout's.
    stack_containers(CONTAINER_GAP);
    weapon_glyph->set_button_position(action_containers[WEAPON_ACTION]->get_bounds().top_right());
    ability_glyph->set_button_position(action_containers[ABILITY_ACTION]->get_bounds().top_right());

    const Orvane::Vector2<float> ability_glyph_centre = ability_glyph->get_bounds().get_center();
    // The y part is negative, so subtracting it moves the opener down. With the glyph's centre at
    // (1000, 600), a glyph 30 wide and an opener 40 by 40, the result is (1000 - 90, 600 + 20 +
    // 15) = (910, 635).
    selection_opener->position =
        ability_glyph_centre -
        Orvane::Vector2<float>(selection_opener->get_width() + ability_glyph->get_width() + OPENER_GAP,
                               -(selection_opener->get_height() / 2.0f) - OPENER_DROP);
    choose_glyph->set_button_position(
        selection_opener->get_bounds().get_center() -
        Orvane::Vector2<float>(0.0f, selection_opener->get_height() / 2.0f + CHOOSE_GLYPH_RISE));
    inventory_icon->position =
        choose_glyph->position - Orvane::Vector2<float>(0.0f, inventory_icon->get_height() - 1.0f);
    inventory_glyph->set_button_position(inventory_icon->get_bounds().top_center() -
                                         Orvane::Vector2<float>(0.0f, INVENTORY_GLYPH_RISE));
    set_depth(depth);
}
} // namespace Murkhollow
