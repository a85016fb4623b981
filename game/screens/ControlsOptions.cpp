/*
 * Lets the player rebind the keyboard actions, one row per action, and stores the result in the
 * config. The rows hold a working copy of the keys: load_rows() and reload_keys() fill it from
 * ConfigManager, on_key_input() changes it, and apply() writes it back. At most one row waits for
 * a key; waiting_row holds its index, or -1, and has to agree with that row's waiting flag. A
 * click on a row starts the wait, and an accepted key, Escape or a reload ends it.
 */
#include "game/screens/ControlsOptions.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/screens/MainScreen.h"

#include <vector>

namespace Murkhollow
{
namespace
{
constexpr const char* CONTROLS_SHEET = "main_menu";
constexpr const char* LAYOUT_FILE = "gui/menu_positions.gui";
constexpr const char* KEY_APPLY = "Main_Menu:ControlsOptions_Menu_Apply_Btn_Pos";
constexpr const char* KEY_RESET = "Main_Menu:ControlsOptions_Menu_Reset_Btn_Pos";
constexpr const char* KEY_ROWS_START = "Main_Menu:Controls_KeyStart";
constexpr const char* SAVE_KEY_REFUSED = "SAVE_KEY_RESERVED";

const Orvane::Color CONTROLS_WHITE(255, 255, 255, 255);
constexpr uint8_t FULL = 255;
constexpr float PANEL_HEIGHT = 380.0f;
constexpr float ACTION_COLUMN = 200.0f;
constexpr float ACTION_MARGIN = 10.0f;
constexpr float CONTROLS_LABEL_MARGIN = 10.0f;
constexpr float CONTROLS_WIDENED_LABEL_MARGIN = 20.0f;
constexpr float CONTROLS_ROW_GAP = 25.0f;
constexpr float HIT_WIDTH = 300.0f;
constexpr float HIT_HEIGHT = 22.0f;
constexpr float CONTROLS_PARTS_IN_FRONT = 0.001f;
constexpr float CONTROLS_CLOSE_IN_FRONT = 0.00001f;

// Leaves alpha as it is, so a row's state changes its hue but not its opacity.
void set_rgb(Orvane::Color& color, uint8_t red, uint8_t green, uint8_t blue)
{
    color.r = red;
    color.g = green;
    color.b = blue;
}

// The button's picture widens to its label plus a margin when the label does not fit; returns the growth.
float fit_label(ImageButton* button)
{
    const Orvane::Font* label = button->get_label();
    const float width = button->get_width();
    // A button 100 wide at scale 1 keeps its size for a label of 90, as 90 + 10 fits. A label of
    // 95 does not: the scale becomes (95 + 20) / 100 = 1.15 and the growth returned is 15.
    if (label == nullptr || width <= 0.0f || label->get_width() + CONTROLS_LABEL_MARGIN <= width)
        return 0.0f;
    button->set_scale((label->get_width() + CONTROLS_WIDENED_LABEL_MARGIN) / button->size.x, button->get_scale().y);
    return button->get_width() - width;
}
} // namespace

// Rows

void ControlsOptions::KeyRow::refresh_key_text()
{
    key_text = Orvane::Keyboard::key_name(key);
}

// Changes the text and colour but not the key, so ending the wait without a new key shows the old
// binding again.
void ControlsOptions::KeyRow::set_waiting(bool value)
{
    waiting = value;
    if (waiting)
        key_text = translated("Press key");
    else
        refresh_key_text();
    if (waiting)
        set_rgb(color, FULL, FULL, 0);
    else
        set_rgb(color, FULL, FULL, FULL);
}

// The row's waiting flag stays set. The next mouse move therefore turns the row yellow again,
// while the refusal text stays until set_waiting() replaces it.
void ControlsOptions::KeyRow::refuse_save_key()
{
    key_text = translated(SAVE_KEY_REFUSED);
    set_rgb(color, FULL, 0, 0);
}

// Building

ControlsOptions::ControlsOptions(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    position = at;
    panel = new Orvane::Sprite(CONTROLS_SHEET, "sub_menu");
    panel->set_height(PANEL_HEIGHT);
    panel->position = position;
    key_column = ACTION_COLUMN;

    font = new Orvane::Font(ui_font_name(), ui_font_size());

    apply_button = new ImageButton(CONTROLS_SHEET, "resolution_apply_btn", "resolution_apply_btn_hover");
    apply_button->set_label(translated("Apply"), ui_font_name(), ui_font_size(), CONTROLS_WHITE, 1.0f,
                            Orvane::TextAlignment_Center);
    reset_button = new ImageButton(CONTROLS_SHEET, "resolution_apply_btn", "resolution_apply_btn_hover");
    reset_button->set_label(translated("Reset"), ui_font_name(), ui_font_size(), CONTROLS_WHITE, 1.0f,
                            Orvane::TextAlignment_Center);

    waiting_row = -1;
    // The order of these three calls matters. load_rows() assigns whole new rows, which would wipe
    // positions set earlier; layout() then places them, and widen_for_long_names() shifts what
    // layout() placed.
    load_rows();
    layout();
    widen_for_long_names();

    // Added after the widening, because the button sits at the panel's upper right corner and half
    // the final width is needed to find it.
    add_close_button(CONTROLS_SHEET, "close_volume_btn", "close_volume_btn_over",
                     Orvane::Vector2<float>(panel->get_width() * 0.5f, -panel->get_height() * 0.5f));
}

ControlsOptions::~ControlsOptions()
{
    apply_button->release();
    reset_button->release();
    panel->release();
    font->release();
}

void ControlsOptions::load_rows()
{
    const ConfigManager* config = ConfigManager::instance;
    for (int i = 0; i < KEY_ACTION_COUNT; ++i)
    {
        KeyRow& row = key_rows[i];
        row = KeyRow(keyboard_action_label(i));
        // Without a config the row starts with key 0.
        row.key = config != nullptr ? config->keys[i] : 0;
        row.refresh_key_text();
    }
}

void ControlsOptions::layout()
{
    // The compact interface keeps the full-size layout for this window.
    const std::string root =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_root_folder() : std::string();
    const Orvane::INI_Reader* reader = GlobalIniReader::get(Orvane::join_path(root, LAYOUT_FILE));
    // The offset used for a position missing from the layout file, which puts that part at the
    // window's own position.
    const Orvane::Vector2<float> none(0.0f, 0.0f);

    apply_button->set_button_position(position + reader->get_vector2(KEY_APPLY, none));
    reset_button->set_button_position(position + reader->get_vector2(KEY_RESET, none));
    // Whichever of the two grew, the pair spreads apart by a quarter of each growth.
    for (ImageButton* button : {reset_button, apply_button})
    {
        const float growth = fit_label(button);
        if (growth <= 0.0f)
            continue;
        // A growth of 20 in one button moves reset 5 to the left and apply 5 to the right. When
        // both grow, the shifts add up, since each pass starts from the current positions.
        reset_button->set_button_position(reset_button->position - Orvane::Vector2<float>(growth / 4.0f, 0.0f));
        apply_button->set_button_position(apply_button->position + Orvane::Vector2<float>(growth / 4.0f, 0.0f));
    }

    const Orvane::Vector2<float> start = position + reader->get_vector2(KEY_ROWS_START, none);
    // A text stands one line above its pen position, so its middle is half a line above the row's position; the
    // rectangle is centred there. Hung from that middle instead, it would leave the upper part of each text to
    // the row above.
    const float text_height = font->measure_text("I").y;
    for (int i = 0; i < KEY_ACTION_COUNT; ++i)
    {
        KeyRow& row = key_rows[i];
        row.position = Orvane::Vector2<float>(start.x, start.y + CONTROLS_ROW_GAP * static_cast<float>(i));
        const float text_middle = row.position.y - text_height / 2.0f;
        // For a row at y 100 and a text 16 high the middle is 92 and the rectangle runs from 81 to
        // 103. The next row's starts at 106, so neighbouring rectangles do not overlap.
        row.hit_rect =
            Orvane::Rectangle<float>(row.position.x, text_middle - HIT_HEIGHT / 2.0f, HIT_WIDTH, HIT_HEIGHT);
    }
}

void ControlsOptions::widen_for_long_names()
{
    for (const KeyRow& measured : key_rows)
    {
        const float width = font->measure_text(measured.action_text).x;
        if (width + ACTION_MARGIN <= ACTION_COLUMN)
            continue;
        // A name 215 wide needs 215 + 10 - 200 = 25 more: the panel grows by 25, the rows move
        // left by 12.5 and the key column moves right by 25 within its row.
        const float extra = width + ACTION_MARGIN - ACTION_COLUMN;
        panel->set_width(panel->get_width() + extra);
        menu_size.x = size.x = panel->get_width();
        // The hit rectangles move and widen with their rows, so they keep covering the action and the key.
        for (KeyRow& row : key_rows)
        {
            // The panel grows equally on both sides of its position, so half the extra keeps the
            // rows at the same distance from its left edge.
            row.position.x -= extra / 2.0f;
            row.hit_rect.x -= extra / 2.0f;
            row.hit_rect.width += extra;
        }
        key_column += extra;
    }
}

// Drawing and depth

void ControlsOptions::draw()
{
    if (!visible)
        return;
    BaseMenu::draw();
    panel->draw();
    for (const KeyRow& row : key_rows)
    {
        font->draw_text_colored(row.position, row.action_text, row.color, 0.0f);
        font->draw_text_colored(row.position + Orvane::Vector2<float>(key_column, 0.0f), row.key_text, row.color,
                                0.0f);
    }
    apply_button->draw();
    reset_button->draw();
}

// Smaller values lie in front. The close button sits just before the panel, and the texts and the
// two other buttons a larger step before it.
void ControlsOptions::set_depth(float value)
{
    depth = value;
    if (close_button != nullptr)
        close_button->set_button_depth(value - CONTROLS_CLOSE_IN_FRONT);
    panel->depth = value;
    font->depth = value - CONTROLS_PARTS_IN_FRONT;
    apply_button->set_button_depth(value - CONTROLS_PARTS_IN_FRONT);
    reset_button->set_button_depth(value - CONTROLS_PARTS_IN_FRONT);
}

// Showing

void ControlsOptions::reload_keys()
{
    waiting_row = -1;
    const ConfigManager* config = ConfigManager::instance;
    for (int i = 0; i < KEY_ACTION_COUNT; ++i)
    {
        if (config != nullptr)
            key_rows[i].key = config->keys[i];
        key_rows[i].set_waiting(false);
    }
}

void ControlsOptions::set_visible(bool value)
{
    // Reloading when the window appears means it opens with the stored keys, even if it was closed
    // earlier with changes not applied.
    BaseMenu::set_visible(value);
    if (value)
        reload_keys();
}

void ControlsOptions::show(bool value, bool animate)
{
    // The animated case goes through set_visible(), which reloads the keys itself; the other path
    // calls the base directly and has to reload here.
    if (animate)
    {
        set_visible(value);
        return;
    }
    BaseMenu::show(value, false);
    if (value)
        reload_keys();
}

bool ControlsOptions::is_idle() const
{
    return waiting_row == -1;
}

// Input

void ControlsOptions::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    if (!visible)
        return;
    apply_button->set_highlighted(apply_button->contains(at));
    reset_button->set_highlighted(reset_button->contains(at));
    for (KeyRow& row : key_rows)
    {
        // Waiting is tested before hovering, so the row that expects a key stays yellow under the
        // pointer too.
        if (row.waiting)
            set_rgb(row.color, FULL, FULL, 0);
        else if (row.hit_rect.contains(at))
            set_rgb(row.color, FULL, 0, 0);
        else
            set_rgb(row.color, FULL, FULL, FULL);
    }
}

void ControlsOptions::on_mouse_up(const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_up(at);
    // A hidden window, also one its close button just closed, takes no click.
    if (!visible)
        return;
    for (int i = 0; i < KEY_ACTION_COUNT; ++i)
    {
        if (!key_rows[i].hit_rect.contains(at))
            continue;
        // The previous row is ended before the new one starts, which keeps a single row waiting.
        // Clicking the waiting row again just restores its prompt, for instance after a refusal.
        if (waiting_row != -1 && waiting_row != i)
            key_rows[waiting_row].set_waiting(false);
        key_rows[i].set_waiting(true);
        waiting_row = i;
        break;
    }
    if (apply_button->contains(at))
        apply();
    else if (reset_button->contains(at))
        reset();
}

void ControlsOptions::apply()
{
    if (ConfigManager* config = ConfigManager::instance)
    {
        // A row still waiting saves the key it had before, since its key changes only once a new
        // one is accepted.
        for (int i = 0; i < KEY_ACTION_COUNT; ++i)
            config->keys[i] = key_rows[i].key;
        config->write_config();
    }
    // The main menu hides the window with its page; a later page change waits for the running one.
    Orvane::Screen* current = Orvane::ScreenManager::instance ? Orvane::ScreenManager::instance->get_current() : nullptr;
    // The cast gives null when there is no current screen or it is another kind; the keys are then
    // saved without a page change.
    if (auto* menu = dynamic_cast<MainScreen*>(current))
        menu->request_page(MainMenuPage_Options);
}

void ControlsOptions::reset()
{
    if (ConfigManager* config = ConfigManager::instance)
    {
        // The defaults are written at once, with no need to press apply. The reload below then
        // replaces the keys shown in the rows.
        config->set_default_keys();
        config->write_config();
    }
    reload_keys();
}

// Returns true when a waiting row dealt with the input, refusals included, and false when no row
// waits or no key is held.
bool ControlsOptions::on_key_input()
{
    if (waiting_row == -1)
        return false;
    const Orvane::Keyboard* keyboard = Orvane::Keyboard::instance;
    if (keyboard == nullptr)
        return false;
    KeyRow& waiting = key_rows[waiting_row];
    // Escape is handled before the held keys are read, so it cancels the wait and cannot be bound
    // to an action.
    if (keyboard->is_key_down(Orvane::KeyCode_Escape))
    {
        waiting.set_waiting(false);
        waiting_row = -1;
        return true;
    }
    const std::vector<int>& held = keyboard->get_held_keys();
    if (held.empty())
        return false;
    // Keys held together bind the lowest code, so one frame always gives one answer.
    const int key = held.front();
    if (key == SAVE_KEY)
    {
        // Bound to an action, the save key would take that action off the keyboard: the row says so and waits on.
        waiting.refuse_save_key();
        return true;
    }
    for (int i = 0; i < KEY_ACTION_COUNT; ++i)
    {
        // A key already used by another row is ignored and the wait goes on. The comparison uses
        // the rows, so choices not yet applied count too; pressing the row's own current key is
        // accepted.
        if (i != waiting_row && key_rows[i].key == key)
            return true;
    }
    // The key is stored before set_waiting(false), which builds the displayed name from it. The
    // config stays unchanged until apply().
    waiting.key = key;
    waiting.set_waiting(false);
    waiting_row = -1;
    return true;
}
} // namespace Murkhollow
