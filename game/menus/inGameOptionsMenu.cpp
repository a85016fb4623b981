/*
 * Lets the player edit six game options in a window of tick boxes, with OK and CANCEL for mouse
 * and keyboard and the B button for a game pad. The boxes are a working copy: load_options fills
 * them from the configuration when the window is shown, input only flips them, and apply_options
 * copies them back, passes them to the running game and has the configuration written. Pointer and
 * arrow keys share one focus between the two buttons, while the pad keeps its own selected row.
 * The rows and buttons are built once into the children list, which owns them, and place_children
 * lays them out from the frame's top-left corner.
 */
#include "game/menus/inGameOptionsMenu.h"
#include "game/screens/GamepadMode.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/ImageButton.h"
#include "game/menus/CheckBox.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"

namespace Murkhollow
{
namespace
{
const Orvane::Color OPTIONS_WHITE(255, 255, 255, 255);
const Orvane::Color SELECTED_YELLOW(255, 255, 0, 255);
constexpr float PANEL_SIDE = 370.0f;
// Room under the rows for OK and CANCEL, which game-pad mode does not show.
constexpr float BUTTON_ROOM = 20.0f;
// The grid from the frame's top-left corner: a box centre and its label's pen start per row, rows 50 px apart.
constexpr float BOX_X = 40.0f;
constexpr float BOX_Y = 50.0f;
constexpr float LABEL_X = 76.0f;
constexpr float LABEL_Y = 57.0f;
constexpr float OPTIONS_ROW_GAP = 50.0f;
// The buttons' middles: 20 px of the frame under them, clear of its rim, which the frame's stretch to 390 widens.
const Orvane::Vector2<float> OK_AT(110.0f, 357.0f);
const Orvane::Vector2<float> CANCEL_AT(240.0f, 357.0f);
// A label may reach 10 px past the frame's right edge before it widens; a widened frame ends 20 px past it.
constexpr float LABEL_OVERHANG = 10.0f;
constexpr float WIDENED_MARGIN = 20.0f;
constexpr float OPTIONS_CLOSE_BELOW_TOP = 10.0f;
// Lower depth is nearer: the frame, then the rows and buttons, then the close button in front.
constexpr float OPTIONS_PANEL_IN_FRONT = 0.00001f;
constexpr float CHILDREN_IN_FRONT = 0.00002f;
constexpr float OPTIONS_CLOSE_IN_FRONT = 0.00003f;

// Indexed by the Row_ values, in the same order as the stored array in load_options: a new row
// needs an entry at the same index in both. An entry left out still compiles and leaves a null
// label.
const char* const ROW_LABELS[inGameOptionsMenu::Row_Count] = {
    "Auto Pick from ground",   "Show Adventure Log", "Mouse Click Attack only",
    "Stop walk when attacked", "Show Minimap",       "Minimap 2x zoom",
};

// Without a keyboard instance no key counts as pressed.
bool key_just_pressed(int key)
{
    return Orvane::Keyboard::instance != nullptr && Orvane::Keyboard::instance->is_key_just_pressed(key);
}
} // namespace

// The steps depend on each other: build measures the panel and uses menu_size, load_options needs
// the boxes that build makes, and set_depth walks the finished children.
inGameOptionsMenu::inGameOptionsMenu(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    position = at;
    panel = new Orvane::Sprite("game_menus", "menu_pause");
    panel->set_size(PANEL_SIDE, PANEL_SIDE);
    if (!gamepad_mode_on())
        panel->set_height(PANEL_SIDE + BUTTON_ROOM);
    panel->position = position;
    // Taken only after the extra height is set, since place_children finds the frame's corner from
    // it: 370 by 390 with the buttons, 370 by 370 in game-pad mode.
    menu_size = panel->get_scaled_size();
    set_scale(1.0f);
    build();
    load_options();
    set_depth(depth);
}

inGameOptionsMenu::~inGameOptionsMenu()
{
    // The boxes, labels and both buttons are released here through the list alone; boxes, labels,
    // ok_button and cancel_button are further pointers to the same objects and must not be
    // released again. The panel is not in the list.
    for (Orvane::Object2d* child : children)
        child->release();
    children.clear();
    panel->release();
}

void inGameOptionsMenu::build()
{
    for (int row = 0; row < Row_Count; ++row)
    {
        boxes[row] = new CheckBox("game_menus", "checkbox_ticked", "checkbox");
        children.push_back(boxes[row]);
        labels[row] = new Orvane::Font(ui_font_name(), ui_font_size());
        labels[row]->set_text(translated(ROW_LABELS[row]));
        labels[row]->refresh_layout();
        children.push_back(labels[row]);
    }
    ok_button = new ImageButton("game_menus", "props_label_action_btn", "props_label_action_btn_hover");
    ok_button->set_label(translated("OK"), ui_font_name(), ui_small_font_size(), OPTIONS_WHITE, 1.0f,
                         Orvane::TextAlignment_Center);
    cancel_button = new ImageButton("game_menus", "props_label_action_btn", "props_label_action_btn_hover");
    cancel_button->set_label(translated("CANCEL"), ui_font_name(), ui_small_font_size(), OPTIONS_WHITE, 1.0f,
                             Orvane::TextAlignment_Center);
    // The labels' middles on the buttons' middles, as the item details' buttons have them: a text's pen line is
    // under its letters, and a label standing on the button's position sat high in it.
    for (ImageButton* button : {ok_button, cancel_button})
    {
        if (Orvane::Font* label = button->get_label())
        {
            // The offset is the distance from the middle of the letters to the button's position.
            // With the button at y 0 and letters from -12 to -2, their middle is -7 and the label
            // moves down by 7.
            const Orvane::Rectangle<float> letters = label->get_bounds();
            button->label_offset.y = button->position.y - (letters.y + letters.height / 2.0f);
        }
    }
    children.push_back(ok_button);
    children.push_back(cancel_button);
    place_children();

    if (gamepad_mode_on())
    {
        // Hidden rather than left out, so the code that places, highlights and releases the
        // buttons needs no null checks.
        ok_button->set_visible(false);
        cancel_button->set_visible(false);
        // The offset is from the window's centre and is worked out after place_children, so it
        // uses the width the labels may have stretched. An unwidened 370 by 370 panel gives (185,
        // -175).
        add_close_button(
            "game_menus", "close_btn", "close_btn_over",
            Orvane::Vector2<float>(panel->get_width() / 2.0f, -panel->get_height() / 2.0f + OPTIONS_CLOSE_BELOW_TOP));
    }
}

void inGameOptionsMenu::place_children()
{
    // The window's position is its centre, so half the size leads to the corner the grid is
    // measured from.
    const Orvane::Vector2<float> top_left = position - menu_size / 2.0f;
    for (int row = 0; row < Row_Count; ++row)
    {
        // The third row (index 2) is 100 down, which puts its box centre at 150 and its label's
        // pen at 157 below the frame's top.
        const float y = static_cast<float>(row) * OPTIONS_ROW_GAP;
        boxes[row]->position = top_left + Orvane::Vector2<float>(BOX_X, BOX_Y + y);
        labels[row]->position = top_left + Orvane::Vector2<float>(LABEL_X, LABEL_Y + y);
    }
    ok_button->set_button_position(top_left + OK_AT);
    cancel_button->set_button_position(top_left + CANCEL_AT);
    widen_for_labels();
    ok_button->set_button_position(ok_button->position);
    cancel_button->set_button_position(cancel_button->position);
}

// Stretches the frame for labels that run past its right edge, as long translations can. The frame
// is measured anew for each label, so a later one is tested against the width already reached and
// widens it only if it still sticks out.
void inGameOptionsMenu::widen_for_labels()
{
    for (Orvane::Object2d* child : children)
    {
        auto* text = dynamic_cast<Orvane::Font*>(child);
        if (text == nullptr || text->get_text().empty())
            continue;
        const Orvane::Rectangle<float> label_bounds = text->get_bounds();
        const Orvane::Rectangle<float> frame = panel->get_bounds();
        const float label_right = label_bounds.x + label_bounds.width;
        if (label_right - LABEL_OVERHANG <= frame.x + frame.width)
            continue;
        // The frame is centred on the window, so it grows by half the growth on either side.
        const float new_width = label_right - frame.x + WIDENED_MARGIN;
        // With the frame from 0 to 370 and a label ending at 396, 386 is past the edge: the new
        // width is 416 and the growth 46. The frame then runs from -23 to 393, and the label,
        // moved 23 left, ends at 373, 20 short of the edge.
        const float growth = new_width - frame.width;
        panel->set_width(new_width);
        // Keeps the size in step with the frame, so the next place_children starts from the
        // widened frame's corner and the rows land where this shift puts them.
        menu_size = Orvane::Vector2<float>(new_width, panel->get_height());
        for (Orvane::Object2d* moved : children)
            if (moved != ok_button && moved != cancel_button)
                moved->position.x -= growth / 2.0f;
    }
}

void inGameOptionsMenu::layout_at(const Orvane::Vector2<float>& at)
{
    position = at;
    if (close_button != nullptr)
        close_button->set_button_position(position + close_button_offset);
    // The panel has to move before place_children, because widen_for_labels compares the labels
    // with the panel's bounds.
    panel->position = position;
    place_children();
}

void inGameOptionsMenu::set_toggle(int index, bool play_sound)
{
    // Clamped, not wrapped: Left on OK stays on OK and Right on CANCEL stays on CANCEL, though the
    // sound still plays.
    focus = index < BUTTON_OK ? BUTTON_OK : (index > BUTTON_CANCEL ? BUTTON_CANCEL : index);
    ok_button->set_highlighted(focus == BUTTON_OK);
    cancel_button->set_highlighted(focus == BUTTON_CANCEL);
    if (play_sound)
        GameSound::play("general_menu_toggle");
}

void inGameOptionsMenu::set_visible(bool value)
{
    // Focus returns to OK at each showing, silently, so Enter confirms until an arrow key or the
    // pointer moves it.
    if (value)
        set_toggle(BUTTON_OK, false);
    BaseMenu::set_visible(value);
    if (!value)
        return;
    // No button is lit at first although OK has the focus; an arrow key or the pointer lights one.
    ok_button->set_highlighted(false);
    cancel_button->set_highlighted(false);
    // Read again at each showing, which drops ticks left over from a cancelled visit.
    load_options();
    if (gamepad_mode_on())
        select_pad_row(0);
}

// OK applies the boxes before the window closes, and CANCEL closes without applying them. Another
// index plays the sound and leaves the window open.
void inGameOptionsMenu::press_button(int index)
{
    GameSound::play("general_menu_selected");
    if (index == BUTTON_OK)
        apply_options();
    else if (index != BUTTON_CANCEL)
        return;
    set_visible(false);
    close();
}

// The game screen and the adventure log get the values even without a configuration, so the choice
// then still holds for the current run.
void inGameOptionsMenu::apply_options()
{
    const bool show_minimap = boxes[Row_ShowMinimap]->checked;
    // The box knows only two zooms. A stored 1.5 is loaded as ticked, and applying the options
    // replaces it with ZOOMED_MINIMAP.
    const float zoom = boxes[Row_MinimapZoom]->checked ? ZOOMED_MINIMAP : PLAIN_MINIMAP;
    ConfigManager* config = ConfigManager::instance;
    if (config != nullptr)
    {
        config->do_auto_loot = boxes[Row_AutoLoot]->checked;
        config->show_adventure_log = boxes[Row_AdventureLog]->checked;
        config->mouse_click_attack_only = boxes[Row_ClickAttackOnly]->checked;
        config->break_movement_attacked = boxes[Row_StopWalkWhenAttacked]->checked;
        config->show_sticky_minimap = show_minimap;
        config->sticky_minimap_zoom = zoom;
    }
    if (GameScreen::instance != nullptr)
        GameScreen::instance->set_sticky_minimap(show_minimap, zoom);
    if (AdventureLog::instance != nullptr)
        AdventureLog::instance->set_visible(boxes[Row_AdventureLog]->checked);
    if (config != nullptr)
        config->write_config();
}

// Without a configuration the boxes keep the ticks they have.
void inGameOptionsMenu::load_options()
{
    const ConfigManager* config = ConfigManager::instance;
    if (config == nullptr)
        return;
    // Another writer may have stored any zoom: every zoom but exactly 1 counts as the larger map.
    const bool stored[Row_Count] = {config->do_auto_loot,
                                    config->show_adventure_log,
                                    config->mouse_click_attack_only,
                                    config->break_movement_attacked,
                                    config->show_sticky_minimap,
                                    config->sticky_minimap_zoom != PLAIN_MINIMAP};
    for (int row = 0; row < Row_Count; ++row)
        boxes[row]->set_checked(stored[row]);
}

// Wraps at both ends, so stepping up from the first row selects the last and stepping down from
// the last selects the first. The yellow label is the pad's only cursor.
void inGameOptionsMenu::select_pad_row(int row)
{
    if (row < 0)
        row = Row_Count - 1;
    else if (row >= Row_Count)
        row = 0;
    pad_row = row;
    for (int i = 0; i < Row_Count; ++i)
        labels[i]->color = i == pad_row ? SELECTED_YELLOW : OPTIONS_WHITE;
}

void inGameOptionsMenu::toggle_pad_row()
{
    // Only the box changes; the option takes effect when B runs apply_options.
    boxes[pad_row]->set_checked(!boxes[pad_row]->checked);
}

bool inGameOptionsMenu::contains(const Orvane::Vector2<float>& point) const
{
    return visible && panel->contains(point);
}

bool inGameOptionsMenu::contains(float x, float y) const
{
    return contains(Orvane::Vector2<float>(x, y));
}

void inGameOptionsMenu::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
    // The panel is not among the children, so it has to be brought along here.
    panel->position = position;
}

void inGameOptionsMenu::draw()
{
    if (!visible)
        return;
    // Left out while the window slides. Its depth, not its place in this method, puts it in front
    // of the panel.
    if (close_button != nullptr && !sliding)
        close_button->draw();
    panel->draw();
    for (Orvane::Object2d* child : children)
        child->draw();
}

void inGameOptionsMenu::set_depth(float value)
{
    panel->depth = value - OPTIONS_PANEL_IN_FRONT;
    // The member keeps the depth of the rows, not the value passed in. For a value of 0.5 the
    // panel gets 0.49999, the rows and buttons 0.49998 and the close button 0.49997.
    depth = value - CHILDREN_IN_FRONT;
    if (close_button != nullptr)
        close_button->set_button_depth(value - OPTIONS_CLOSE_IN_FRONT);
    for (Orvane::Object2d* child : children)
        child->depth = value - CHILDREN_IN_FRONT;
    ok_button->set_button_depth(value - CHILDREN_IN_FRONT);
    cancel_button->set_button_depth(value - CHILDREN_IN_FRONT);
}

void inGameOptionsMenu::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    (void)delta;
    int over = -1;
    for (int index : {BUTTON_OK, BUTTON_CANCEL})
    {
        ImageButton* candidate = button(index);
        // The first button hit wins, so at most one is lit; the other is unlit in the same pass.
        const bool hit = over < 0 && candidate->is_visible() && candidate->contains(at);
        candidate->set_highlighted(hit);
        if (hit)
            over = index;
    }
    // Off the buttons both go dark but the focus stays, so Enter still presses the last one
    // pointed at. Returning to the focused button makes no sound.
    if (over < 0 || over == focus)
        return;
    GameSound::play("general_menu_toggle");
    focus = over;
}

// A press does nothing; clicks act on release, in on_mouse_up.
void inGameOptionsMenu::on_mouse_down(const Orvane::Vector2<float>& at)
{
    (void)at;
}

void inGameOptionsMenu::on_mouse_up(const Orvane::Vector2<float>& at)
{
    const bool left_released =
        Orvane::Mouse::instance != nullptr && Orvane::Mouse::instance->released_now[Orvane::Mouse::BUTTON_LEFT];
    if (!visible || !left_released)
        return;
    dragging = false;
    if (close_button != nullptr && close_button->contains(at))
    {
        // Leaves without apply_options, so ticks changed since the showing are not applied on this
        // path.
        close();
        return;
    }
    // The visibility test keeps the hidden buttons of game-pad mode from taking clicks meant for
    // what is drawn there.
    for (int index : {BUTTON_OK, BUTTON_CANCEL})
        if (button(index)->is_visible() && button(index)->contains(at))
        {
            press_button(index);
            return;
        }
    for (CheckBox* box : boxes)
        if (box->contains(at))
        {
            box->set_checked(!box->checked);
            return;
        }
}

bool inGameOptionsMenu::on_key_input()
{
    if (!visible)
        return false;
    bool handled = false;
    // Left wins when both arrows go down together. The arrows come before Enter, so Right and
    // Enter in the same frame move the focus from OK to CANCEL and press CANCEL.
    if (key_just_pressed(Orvane::KeyCode_Left))
    {
        set_toggle(focus - 1, true);
        handled = true;
    }
    else if (key_just_pressed(Orvane::KeyCode_Right))
    {
        set_toggle(focus + 1, true);
        handled = true;
    }
    if (key_just_pressed(Orvane::KeyCode_Enter))
    {
        press_button(focus);
        return true;
    }
    if (key_just_pressed(Orvane::KeyCode_Escape))
    {
        // Escape cancels whichever button has the focus.
        press_button(BUTTON_CANCEL);
        return true;
    }
    return handled;
}

// One action per call, up before down before A before B. The result is true even for a null pad or
// a button without a use here, so the caller sees the input as taken.
bool inGameOptionsMenu::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (pad == nullptr)
        return true;
    if (pad->is_button_just_released(Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
        select_pad_row(pad_row - 1);
    else if (pad->is_button_just_released(Orvane::PadButton_DPadDown) ||
             pad->is_left_stick_pushed(Orvane::StickDirection_Down))
        select_pad_row(pad_row + 1);
    else if (pad->is_button_just_released(Orvane::PadButton_A))
        toggle_pad_row();
    else if (pad->is_button_just_released(Orvane::PadButton_B))
    {
        // The pad has no cancel: B keeps the changes. Without a run the main menu closes the window itself.
        apply_options();
        if (GameScreen::instance != nullptr)
        {
            set_visible(false);
            close();
        }
    }
    return true;
}
} // namespace Murkhollow
