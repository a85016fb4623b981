/*
 * Runs the pad settings window: pad input moves one focus index, and the focused row decides what
 * left, right and A do. Changes go from the widgets and rows to ConfigManager as they are made;
 * commit copies them all once more and writes the file when a visible window hides. While
 * waiting_for_button is set, a released button goes to rebind instead of steering the window.
 * build_binds, set_focus and layout share the binds list, so the rows must exist before they are
 * focused or placed. Without a ConfigManager the widgets still change, but nothing is stored.
 */
#include "game/screens/GamePadOptions.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/menus/CheckBox.h"
#include "game/play/Profile.h"
#include "game/screens/SliderBar.h"

#include <algorithm>
#include <iterator>

// Sections: construction and layout, showing and drawing, pad input, bindings, vibration and strength.

namespace Murkhollow
{
namespace
{
const Orvane::Color WHITE(255, 255, 255, 255);
const Orvane::Color FOCUS_YELLOW(255, 255, 0, 255);
const Orvane::Color WARNING_RED(255, 0, 0, 255);

constexpr const char* SHEET = "main_menu";
constexpr float PANEL_WIDTH = 390.0f;
constexpr float PANEL_HEIGHT = 600.0f;
// Offsets from the window's position (its centre).
const Orvane::Vector2<float> VIBRATION_LABEL_AT(-60.0f, -250.0f);
const Orvane::Vector2<float> VIBRATION_BOX_AT(-100.0f, -257.0f);
const Orvane::Vector2<float> STRENGTH_LABEL_AT(-110.0f, -210.0f);
const Orvane::Vector2<float> STRENGTH_SLIDER_AT(-115.0f, -175.0f);
const Orvane::Vector2<float> RESET_AT(150.0f, 245.0f);
// The first binding row from the slider's position; each next one its predecessor's height plus the gap lower.
const Orvane::Vector2<float> FIRST_BIND_FROM_SLIDER(230.0f, 45.0f);
constexpr float BIND_GAP = 7.0f;
// The close glyph sits just outside the frame's top-right corner.
constexpr float CLOSE_OUTSIDE = 5.0f;
// One strength step is a tenth of the slider's range.
constexpr float STRENGTH_STEP_PERCENT = 10.0f;
// Scales the test after a slider step: a slider at 0.8 rumbles at 0.4.
constexpr float STEP_RUMBLE_SHARE = 0.5f;
// Lower depth is nearer: the buttons a thousandth in front of the frame, the rows just in front of it.
constexpr float CLOSE_IN_FRONT = 0.00001f;
constexpr float BUTTONS_IN_FRONT = 0.001f;
constexpr float ROWS_IN_FRONT = 0.0000001f;

// A row's place in the table is its index in binds, and its focus is that index plus
// FOCUS_FIRST_BIND: GamepadAction_PickUse is entry 2 and so has focus 4.
struct BindRow
{
    GamepadAction action;
    // Used only without a ConfigManager, for a new row or on a reset; otherwise the stored binding
    // wins.
    Orvane::PadButton default_button;
};
// Top to bottom; the defaults are ConfigManager's.
const BindRow BIND_ROWS[GamePadOptions::BIND_COUNT] = {
    {GamepadAction_WeaponAttack, Orvane::PadButton_A},
    {GamepadAction_AbilityAttack, Orvane::PadButton_B},
    {GamepadAction_PickUse, Orvane::PadButton_X},
    {GamepadAction_Inventory, Orvane::PadButton_Y},
    {GamepadAction_ShowStatusEffects, Orvane::PadButton_LeftShoulder},
    {GamepadAction_ChooseAbility, Orvane::PadButton_RightShoulder},
    {GamepadAction_PreviousEnemy, Orvane::PadButton_LeftTrigger},
    {GamepadAction_NextEnemy, Orvane::PadButton_RightTrigger},
};

// The buttons a row may take, in the order a waiting row tests them.
const Orvane::PadButton BINDABLE_BUTTONS[] = {
    Orvane::PadButton_A,
    Orvane::PadButton_B,
    Orvane::PadButton_X,
    Orvane::PadButton_Y,
    Orvane::PadButton_LeftShoulder,
    Orvane::PadButton_RightShoulder,
    Orvane::PadButton_LeftTrigger,
    Orvane::PadButton_RightTrigger,
};

// Translates the text itself, so callers pass the untranslated key. The caller owns the label and
// has to release it.
Orvane::Font* make_label(const std::string& text)
{
    auto* label = new Orvane::Font(ui_font_name(), ui_font_size());
    label->set_text(translated(text));
    label->refresh_layout();
    label->color = WHITE;
    return label;
}

bool let_go(const Orvane::GamePad* pad, int button)
{
    return pad->is_button_just_released(button);
}

bool pushed(const Orvane::GamePad* pad, int direction)
{
    return pad->is_left_stick_pushed(direction);
}
} // namespace

// Construction and layout

GamePadOptions::GamePadOptions(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    // The base was constructed at (0, 0), so the real place is set here, before the children are
    // positioned from it.
    position = at;
    home_position = at;
    panel = new Orvane::Sprite(SHEET, "sub_menu");
    panel->set_size(PANEL_WIDTH, PANEL_HEIGHT);
    panel->position = position;
    menu_size = Orvane::Vector2<float>(PANEL_WIDTH, PANEL_HEIGHT);
    size = menu_size;
    // The offset works out to (190, -305) from the centre: 390 / 2 - 5 across and 600 / 2 + 5 up.
    add_close_button(
        SHEET, "close_volume_btn", "close_volume_btn_over",
        Orvane::Vector2<float>(PANEL_WIDTH * 0.5f - CLOSE_OUTSIDE, -(PANEL_HEIGHT * 0.5f + CLOSE_OUTSIDE)));

    reset_button = new ImageButtonGamePadButton();
    reset_button->bind_button(Orvane::PadButton_Y, false);
    reset_button->set_label(translated("Reset"), ui_font_name(), ui_font_size(), WHITE, 1.0f,
                            Orvane::TextAlignment_Right);

    const ConfigManager* config = ConfigManager::instance;
    strength_label = make_label("Vibration Strength");
    vibration_label = make_label("Vibration");
    vibration_box = new CheckBox(SHEET, "check_box", "check_mark");
    vibration_box->set_checked(config == nullptr || config->gp_vibration);
    strength_slider = new SliderBar(SHEET, "volume_bar", "volume_btn");
    // The slider measures its knob's travel from its position, so that is the bar's left end, whatever the art's pivot.
    strength_slider->origin = Orvane::Vector2<float>(0.0f, strength_slider->size.y * 0.5f);
    strength_slider->min = MIN_STRENGTH;
    strength_slider->max = MAX_STRENGTH;
    waiting_for_button = false;
    // Must come after reset_button is made, because it ends any wait and that touches the button,
    // and before layout, which can only place rows that exist.
    build_binds(false);
    layout();
    // A stored strength outside the slider's range is pulled to the nearest end, so 0.1 becomes
    // 0.2. on_changed has to follow, since assigning value alone does not tell the slider.
    strength_slider->value =
        std::clamp(config != nullptr ? config->gp_strenght : MAX_STRENGTH, MIN_STRENGTH, MAX_STRENGTH);
    strength_slider->on_changed();
    // Needs both labels and the rows, because it recolours all of them.
    set_focus(FOCUS_VIBRATION);
    // Comes last so that every child made above receives its depth.
    set_depth(depth);
}

GamePadOptions::~GamePadOptions()
{
    // The vector holds plain pointers, so clearing it frees no row; each one is released first.
    for (GamePadBinds* row : binds)
        row->release();
    binds.clear();
    strength_slider->release();
    vibration_box->release();
    vibration_label->release();
    strength_label->release();
    reset_button->release();
    panel->release();
}

// Places every child from the window's position and can be called again at any time after
// construction; reset_defaults does so once the rows have been refreshed.
void GamePadOptions::layout()
{
    const Orvane::Vector2<float> p = position;
    panel->position = p;
    vibration_label->position = p + VIBRATION_LABEL_AT;
    vibration_box->position = p + VIBRATION_BOX_AT;
    strength_label->position = p + STRENGTH_LABEL_AT;
    strength_slider->position = p + STRENGTH_SLIDER_AT;
    strength_slider->on_changed();
    // The first row lands at (115, -130) from the centre: (-115, -175) for the slider plus (230,
    // 45). With a row height of 40 the next one would be 47 lower.
    Orvane::Vector2<float> row_at = strength_slider->position + FIRST_BIND_FROM_SLIDER;
    for (GamePadBinds* row : binds)
    {
        row->set_button_position(row_at);
        row_at.y += row->get_height() + BIND_GAP;
    }
    reset_button->set_button_position(p + RESET_AT);
    // Taken from the panel's current size and kept in the member, because set_visible places the
    // close button from it again.
    close_button_offset = Orvane::Vector2<float>(panel->get_width() * 0.5f - CLOSE_OUTSIDE,
                                                 -(panel->get_height() * 0.5f + CLOSE_OUTSIDE));
    if (close_button != nullptr)
        close_button->set_button_position(p + close_button_offset);
}

// Showing and drawing

void GamePadOptions::set_visible(bool value)
{
    // Read before the base call, which may change visible; afterwards a window being hidden could
    // not be told from one that was hidden already.
    const bool hiding = visible && !value;
    BaseMenu::set_visible(value);
    set_focus(FOCUS_VIBRATION);
    if (hiding)
        commit();
    end_wait();
    if (close_button != nullptr)
        close_button->set_button_position(position + close_button_offset);
}

void GamePadOptions::show(bool value, bool animate)
{
    // The animated route leaves everything to set_visible, which commits and ends the wait itself,
    // so nothing below is needed.
    if (animate)
    {
        set_visible(value);
        return;
    }
    const bool hiding = visible && !value;
    BaseMenu::show(value, false);
    if (hiding)
        commit();
    end_wait();
}

void GamePadOptions::draw()
{
    if (!visible)
        return;
    // The close button is left out while the window slides; the rest of the window is drawn as
    // usual.
    if (close_button != nullptr && !sliding)
        close_button->draw();
    panel->draw();
    vibration_box->draw();
    vibration_label->draw();
    strength_slider->draw();
    strength_label->draw();
    for (GamePadBinds* row : binds)
        row->draw();
    reset_button->draw();
}

void GamePadOptions::set_depth(float value)
{
    depth = value;
    if (close_button != nullptr)
        close_button->set_button_depth(value - CLOSE_IN_FRONT);
    panel->depth = value;
    reset_button->set_button_depth(value - BUTTONS_IN_FRONT);
    const float rows_depth = value - ROWS_IN_FRONT;
    vibration_box->depth = rows_depth;
    vibration_label->depth = rows_depth;
    strength_label->depth = rows_depth;
    strength_slider->depth = rows_depth;
    for (GamePadBinds* row : binds)
        row->set_button_depth(rows_depth);
}

// Pad input

bool GamePadOptions::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (pad == nullptr)
        return true;
    // Tested before anything else, so that B, Y and A reach the waiting row as bindings and do not
    // close, reset or activate.
    if (waiting_for_button)
    {
        for (Orvane::PadButton button : BINDABLE_BUTTONS)
        {
            // If two of these buttons are let go in the same frame, the one listed first is taken.
            if (let_go(pad, button))
            {
                rebind(focus - FOCUS_FIRST_BIND, button);
                // rebind refreshes the rows with white labels, so the focus is set again to turn
                // the current one yellow.
                set_focus(focus);
                return true;
            }
        }
        // A d-pad button, a stick, Start or Back: the row goes on waiting.
        show_use_different_button(focus - FOCUS_FIRST_BIND);
        return true;
    }
    // One chain, so a single call does at most one thing: up wins over down, and any direction
    // wins over A, B and Y. Left and right are passed on from every row, since step_strength
    // ignores them unless the strength row has the focus.
    if (let_go(pad, Orvane::PadButton_DPadUp) || pushed(pad, Orvane::StickDirection_Up))
        set_focus(focus - 1);
    else if (let_go(pad, Orvane::PadButton_DPadDown) || pushed(pad, Orvane::StickDirection_Down))
        set_focus(focus + 1);
    else if (let_go(pad, Orvane::PadButton_DPadLeft) || pushed(pad, Orvane::StickDirection_Left))
        lower_strength();
    else if (let_go(pad, Orvane::PadButton_DPadRight) || pushed(pad, Orvane::StickDirection_Right))
        raise_strength();
    else if (let_go(pad, Orvane::PadButton_A))
        activate_focused();
    else if (let_go(pad, Orvane::PadButton_B))
    {
        // Hiding comes first, while visible is still true, so that set_visible sees a shown window
        // and commits it.
        set_visible(false);
        close();
    }
    else if (let_go(pad, Orvane::PadButton_Y))
        reset_defaults();
    return true;
}

void GamePadOptions::set_focus(int row)
{
    // With eight rows the last focus is 8 + 2 - 1 = 9, so going up from 0 gives 9 and going down
    // from 9 gives 0.
    const int last = static_cast<int>(binds.size()) + FOCUS_FIRST_BIND - 1;
    if (row < 0)
        row = last;
    else if (row > last)
        row = FOCUS_VIBRATION;
    focus = row;
    vibration_label->color = focus == FOCUS_VIBRATION ? FOCUS_YELLOW : WHITE;
    strength_label->color = focus == FOCUS_STRENGTH ? FOCUS_YELLOW : WHITE;
    // Every row gets its action name again, not just a new colour, which also wipes a leftover
    // "PRESS BUTTON" or warning text.
    for (size_t i = 0; i < binds.size(); ++i)
    {
        const bool focused = static_cast<int>(i) + FOCUS_FIRST_BIND == focus;
        set_bind_label(binds[i], gamepad_action_label(binds[i]->button), focused ? FOCUS_YELLOW : WHITE);
    }
}

void GamePadOptions::activate_focused()
{
    if (focus == FOCUS_VIBRATION)
    {
        toggle_vibration();
        return;
    }
    // The strength row gives 1 - 2 = -1 and is turned away by the range check, so A does nothing
    // there.
    const int row = focus - FOCUS_FIRST_BIND;
    if (row < 0 || row >= static_cast<int>(binds.size()))
        return;
    // From here on the pad handler sends released buttons to this row, until end_wait clears the
    // flag.
    waiting_for_button = true;
    begin_rebind(row);
}

// Bindings

void GamePadOptions::build_binds(bool reset)
{
    ConfigManager* config = ConfigManager::instance;
    if (reset && config != nullptr)
        config->reset_gamepad_bindings();
    end_wait();
    for (size_t k = 0; k < std::size(BIND_ROWS); ++k)
    {
        // Rows from an earlier call are refilled in place, so their pointers and positions stay
        // valid and binds never grows past the table.
        const bool reused = k < binds.size();
        GamePadBinds* row = reused ? binds[k] : new GamePadBinds();
        if (!reused)
            binds.push_back(row);
        // Without settings a row keeps what it shows (a new one its default).
        int button = reused ? row->button : BIND_ROWS[k].default_button;
        if (config != nullptr)
            button = config->gamepad_button_for_action(BIND_ROWS[k].action);
        else if (reset)
            button = BIND_ROWS[k].default_button;
        row->action = BIND_ROWS[k].action;
        row->button = button;
        row->bind_button(button, false);
        row->active = false;
        row->set_highlighted(false);
        set_bind_label(row, gamepad_action_label(button), WHITE);
    }
}

// Only changes what is shown. The waiting flag is set by activate_focused, and the row keeps its
// old button until rebind.
void GamePadOptions::begin_rebind(int row)
{
    if (row < 0 || row >= static_cast<int>(binds.size()))
        return;
    set_bind_label(binds[row], translated("PRESS BUTTON"), FOCUS_YELLOW);
    // A Y pressed to bind must not show Reset as pressed.
    reset_button->active = false;
    reset_button->set_highlighted(false);
}

void GamePadOptions::show_use_different_button(int row)
{
    if (row < 0 || row >= static_cast<int>(binds.size()))
        return;
    set_bind_label(binds[row], translated("USE_DIFFERENT_BUTTON"), WARNING_RED);
}

void GamePadOptions::rebind(int row, int button)
{
    if (row < 0 || row >= static_cast<int>(binds.size()))
        return;
    ConfigManager* config = ConfigManager::instance;
    GamePadBinds* target = binds[row];
    // Kept before anything is written, because it is what the other row receives in exchange.
    const int old_button = target->button;
    // With A on row 0 and B on row 1, giving B to row 0 hands A to row 1, so no action is left
    // without a button. Choosing the button the row already has matches no other row and changes
    // nothing.
    for (GamePadBinds* other : binds)
    {
        if (other == target || other->button != button)
            continue;
        if (config != nullptr)
            config->rebind_gamepad_action(other->action, old_button);
        other->button = old_button;
    }
    if (config != nullptr)
        config->rebind_gamepad_action(target->action, button);
    target->button = button;
    // Reads the rows back from ConfigManager, so they show what was stored, and ends the wait.
    build_binds(false);
}

void GamePadOptions::end_wait()
{
    waiting_for_button = false;
    // Undoes what begin_rebind switched off. Harmless when no wait was running, which is why the
    // show and hide paths call it unconditionally.
    if (reset_button != nullptr)
        reset_button->active = true;
}

void GamePadOptions::set_bind_label(GamePadBinds* row, const std::string& text, const Orvane::Color& color)
{
    row->set_label(text, ui_font_name(), ui_font_size(), color, 1.0f, Orvane::TextAlignment_Right);
    // Places the row at its own position again after the label has changed; the row itself does
    // not move.
    row->set_button_position(row->position);
}

// Vibration and strength

void GamePadOptions::raise_strength()
{
    step_strength(STRENGTH_STEP_PERCENT);
}

void GamePadOptions::lower_strength()
{
    step_strength(-STRENGTH_STEP_PERCENT);
}

void GamePadOptions::step_strength(float percent)
{
    if (focus != FOCUS_STRENGTH)
        return;
    SliderBar& slider = *strength_slider;
    // Works in percent of the range and converts back: from 50 percent a step up gives 0.6 * 0.8 +
    // 0.2 = 0.68. From 100 percent it gives 1.08, which the clamp below brings back to 1.
    const float stepped = (slider.percent() + percent) / 100.0f * (slider.max - slider.min) + slider.min;
    slider.value = std::clamp(stepped, slider.min, slider.max);
    slider.on_changed();
    apply_strength();
}

void GamePadOptions::apply_strength()
{
    ConfigManager* config = ConfigManager::instance;
    if (config == nullptr)
        return;
    // Stored before the test, which takes its strength from the setting. Without a ConfigManager
    // neither happens.
    config->gp_strenght = strength_slider->value;
    test_rumble(config->gp_strenght * STEP_RUMBLE_SHARE, STEP_RUMBLE_MS);
}

void GamePadOptions::toggle_vibration()
{
    vibration_box->set_checked(!vibration_box->checked);
    ConfigManager* config = ConfigManager::instance;
    if (config == nullptr)
        return;
    // Must be set before test_rumble, which stays silent while the stored setting is off.
    // Switching off therefore gives no rumble.
    config->gp_vibration = vibration_box->checked;
    if (config->gp_vibration)
        test_rumble(config->gp_strenght, SWITCH_ON_RUMBLE_MS);
}

void GamePadOptions::test_rumble(float strength, float duration_ms) const
{
    const Profile* profile = Profile::instance;
    const Orvane::GamePadManager* pads = Orvane::GamePadManager::instance;
    const ConfigManager* config = ConfigManager::instance;
    // Any one missing condition makes the test a silent no-op, so callers need no checks of their
    // own.
    if (profile == nullptr || !profile->gamepad_mode || pads == nullptr || pads->connected_count() <= 0 ||
        config == nullptr || !config->gp_vibration)
        return;
    // Only the pad the profile names is used; if it is not found, no other connected pad rumbles
    // in its place.
    if (Orvane::GamePad* pad = pads->find_pad(profile->gamepad_id))
        pad->rumble(strength, strength, duration_ms);
}

void GamePadOptions::reset_defaults()
{
    vibration_box->set_checked(true);
    // Set before apply_strength below, so that its test rumble is felt even when vibration was off
    // until now.
    if (ConfigManager::instance != nullptr)
        ConfigManager::instance->gp_vibration = true;
    strength_slider->value = std::clamp(MAX_STRENGTH, strength_slider->min, strength_slider->max);
    strength_slider->on_changed();
    apply_strength();
    build_binds(true);
    // build_binds has just painted the rows white; this brings the yellow back to the focused row
    // without moving the focus.
    set_focus(focus);
    layout();
}

void GamePadOptions::commit()
{
    ConfigManager* config = ConfigManager::instance;
    if (config == nullptr)
        return;
    // rebind stores each swap as it happens, so this repeats the rows' state to make sure the file
    // matches what the window shows.
    for (const GamePadBinds* row : binds)
        config->rebind_gamepad_action(row->action, row->button);
    config->gp_vibration = vibration_box->checked;
    config->gp_strenght = strength_slider->value;
    config->write_config();
}
} // namespace Murkhollow
