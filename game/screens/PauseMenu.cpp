/*
 * Builds the pause window and turns pointer, key and pad input into a focused button and then into
 * an action on the game screen. The constructor builds everything hidden, and set_visible(true)
 * gives the first button the focus. Input handlers pass events on to the options panel while it is
 * open, and otherwise end in set_focus() or run_action(). Positions derive from the menu's own
 * position, so that has to be settled before the buttons are placed. Saving, resuming and quitting
 * are all requests to GameScreen::instance, and are skipped when there is none.
 */
#include "game/screens/PauseMenu.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/Rectangle.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/menus/inGameOptionsMenu.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/screens/HiddenMode.h"

namespace Murkhollow
{
namespace
{
constexpr const char* LAYOUT_FILE = "gui/menu_positions.gui";
constexpr float FRAME_HEIGHT = 300.0f;
// The frame's picture is drawn this much lower than its centre would put it.
constexpr float FRAME_DROP = 25.0f;
// The menu stands this much above the screen's centre.
constexpr float RAISED = 40.0f;
// Offsets from the menu's position to the button centres: the three buttons stand at -30, 56 and
// 142.
constexpr float FIRST_BUTTON_Y = -30.0f;
constexpr float BUTTON_GAP = 86.0f;
constexpr float LABEL_MARGIN = 10.0f;
const Orvane::Color WHITE(255, 255, 255, 255);
const Orvane::Color VEIL(0, 0, 0, 210);
// Lower depth is nearer: the veil behind the frame, the buttons in front of it and the panel in front of all.
constexpr float FRAME_IN_FRONT = 0.00001f;
constexpr float BUTTONS_IN_FRONT = 0.00004f;
constexpr float PANEL_IN_FRONT = 0.001f;
constexpr int MINI_GAME_HERO_CLASS = 4;

// Reads as not pressed when there is no keyboard, so the callers need no check of their own.
bool key_just_pressed(int key)
{
    return Orvane::Keyboard::instance != nullptr && Orvane::Keyboard::instance->is_key_just_pressed(key);
}

bool key_down(int key)
{
    return Orvane::Keyboard::instance != nullptr && Orvane::Keyboard::instance->is_key_down(key);
}

int game_mode()
{
    // Without a profile the mode counts as 0, which keeps the quit button's text from the layout
    // file.
    return Profile::instance != nullptr ? Profile::instance->game_mode : 0;
}

bool mini_game_allowed()
{
    // The order matters: the profile and its hero are tested for null before the class is read
    // through them.
    return hidden_mode_unlocked && Profile::instance != nullptr && Profile::instance->hero != nullptr &&
           static_cast<int>(Profile::instance->hero->hero_class) == MINI_GAME_HERO_CLASS;
}

Orvane::Vector2<float> back_buffer()
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    if (gfx == nullptr)
        return Orvane::Vector2<float>(0.0f, 0.0f);
    return Orvane::Vector2<float>(static_cast<float>(gfx->get_back_buffer_width()),
                                  static_cast<float>(gfx->get_back_buffer_height()));
}
} // namespace

PauseMenu* PauseMenu::instance = nullptr;

PauseMenu::PauseMenu(const Orvane::Vector2<float>& centre) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    position = centre;
    // The newest menu takes the shared pointer, even from one that still exists.
    instance = this;

    frame = new Orvane::Sprite("game_menus", "menu_pause");
    frame->position = centre;
    frame->set_height(FRAME_HEIGHT);
    frame->origin.y -= FRAME_DROP;
    // Menu and frame are raised by the same 40 before build_buttons() runs, because the buttons
    // are placed relative to position. Raising the menu later would leave them behind.
    position.y -= RAISED;
    frame->position.y -= RAISED;
    menu_size = frame->get_scaled_size();

    options = new inGameOptionsMenu(centre);
    options->set_visible(false);

    build_buttons();
    // No button has the focus until the menu is first shown; Enter and the pad's A test for this
    // negative value before running an action.
    focus = -1;

    Orvane::Texture* white =
        Orvane::ResourceManager::instance != nullptr ? Orvane::ResourceManager::instance->get_white_texture() : nullptr;
    // A plain white texture tinted with the veil's colour. With its origin and position at zero,
    // its size alone makes it cover the screen from the top left corner.
    veil = new Orvane::Sprite(white);
    veil->color = VEIL;
    veil->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    veil->position = Orvane::Vector2<float>(0.0f, 0.0f);
    const Orvane::Vector2<float> screen = back_buffer();
    veil->set_size(screen.x, screen.y);

    set_enabled(false);
    BaseMenu::set_visible(false);
    options->set_visible(false);
}

PauseMenu::~PauseMenu()
{
    // Cleared only if it still points here, so that destroying an older menu does not hide a newer
    // one that has taken over the pointer.
    if (instance == this)
        instance = nullptr;
    for (ImageButton*& button : buttons)
    {
        button->release();
        button = nullptr;
    }
    options->release();
    veil->release();
    frame->release();
}

// Can run again on a built menu: existing buttons are kept and get their text, scale and place
// anew, and only empty slots are filled. This lets the labels be refreshed without replacing the
// button objects.
void PauseMenu::build_buttons()
{
    // Always the full layout: the compact one has no pause menu of its own.
    const std::string root =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_root_folder() : std::string();
    Orvane::INI_Reader* layout = GlobalIniReader::get(Orvane::join_path(root, LAYOUT_FILE));
    float y = FIRST_BUTTON_Y;
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        const std::string key = Orvane::format_string("Pause_Menu:Button_%i_Label", i);
        // Without a layout file the lookup is skipped and an empty string goes to translated().
        std::string text = translated(layout != nullptr ? layout->get_string(key) : std::string());
        if (buttons[i] == nullptr)
            buttons[i] = new ImageButton("game_menus", "pause_menu_btn_bkg", "pause_menu_btn_bkg_over");
        ImageButton* button = buttons[i];
        // A game mode that is never saved leaves instead of saving and quitting.
        if (i == ACTION_QUIT && game_mode() != 0)
            text = translated("Exit");
        button->set_label(text, ui_font_name(), ui_font_size(), WHITE, 1.0f, Orvane::TextAlignment_Center);
        button->set_scale(1.0f);
        // Wrapping comes after the label is set, since it works on that text; the line may be 10
        // narrower than the button.
        button->wrap_label(button->get_width() - LABEL_MARGIN);
        button->set_button_position(position + Orvane::Vector2<float>(0.0f, y));
        y += BUTTON_GAP;
    }
}

void PauseMenu::set_focus(int index, bool play_sound)
{
    // The focus stops at the ends instead of wrapping: from 0, Up asks for -1 and stays at 0; from
    // 2, Down asks for 3 and stays at 2. From the unfocused -1, either key lands on 0.
    focus = index < 0 ? 0 : (index >= BUTTON_COUNT ? BUTTON_COUNT - 1 : index);
    for (int i = 0; i < BUTTON_COUNT; ++i)
        buttons[i]->set_highlighted(i == focus);
    if (play_sound)
        GameSound::play("general_menu_toggle");
}

void PauseMenu::run_action(int index)
{
    GameSound::play("general_menu_selected");
    GameScreen* screen = GameScreen::instance;
    switch (index)
    {
    case ACTION_CONTINUE:
        if (screen != nullptr)
        {
            // The save is requested while the screen is still in its paused state; play resumes
            // after the call returns.
            screen->save_game(false);
            screen->set_state(GameScreen_Playing);
        }
        return;
    case ACTION_QUIT:
        if (screen != nullptr)
        {
            // Raised before the save call, so the flag is already set while save_game() runs.
            screen->quit_after_save = true;
            screen->save_game(false);
        }
        return;
    case ACTION_OPTIONS:
        // The buttons stay drawn behind the panel, but from now on the handlers give their input
        // to the panel.
        options->set_visible(true);
        return;
    default:
        return;
    }
}

void PauseMenu::start_mini_game()
{
    if (GameScreen::instance == nullptr)
        return;
    // Leaves the pause for normal play first and enters the mini-game from there, so the order of
    // the two state changes matters.
    GameScreen::instance->set_state(GameScreen_Playing);
    GameScreen::instance->set_state(GameScreen_MiniGame);
}

void PauseMenu::set_visible(bool value)
{
    if (value)
    {
        // Silent, so that opening plays the opening sound without the focus sound on top.
        set_focus(0, false);
        GameSound::play("general_menu_open");
    }
    set_enabled(value);
    BaseMenu::set_visible(value);
    options->set_visible(false);
}

void PauseMenu::update(float& elapsed_ms)
{
    // The frame, buttons and veil have no work per frame; only an open panel is updated.
    if (options->is_visible())
        options->update(elapsed_ms);
}

void PauseMenu::draw()
{
    if (!visible)
        return;
    frame->draw();
    for (ImageButton* button : buttons)
        button->draw();
    if (options->is_visible())
        options->draw();
    // Drawn last although it lies behind the rest: the depths given in set_depth() decide what
    // covers what, not the order of these calls.
    veil->draw();
}

bool PauseMenu::contains(const Orvane::Vector2<float>& point) const
{
    return visible && frame->contains(point);
}

bool PauseMenu::contains(float x, float y) const
{
    return contains(Orvane::Vector2<float>(x, y));
}

void PauseMenu::set_depth(float value)
{
    depth = value;
    // With a value of 0.5 the veil lies at 0.5, the frame at 0.49999, the buttons at 0.49996 and
    // the panel at 0.499. A new part needs a step that fits between these.
    veil->depth = value;
    frame->depth = value - FRAME_IN_FRONT;
    for (ImageButton* button : buttons)
        button->set_button_depth(value - BUTTONS_IN_FRONT);
    options->set_depth(value - PANEL_IN_FRONT);
}

void PauseMenu::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
    // Copies the position instead of adding the delta, so the frame cannot drift from the menu
    // over many moves.
    frame->position = position;
}

void PauseMenu::on_screen_resize(int width, int height)
{
    // The offsets are taken before position changes. Measured afterwards they would include the
    // move, and the buttons would stay at their old places.
    Orvane::Vector2<float> relative[BUTTON_COUNT];
    for (int i = 0; i < BUTTON_COUNT; ++i)
        relative[i] = buttons[i]->position - position;
    Orvane::Rectangle<float> visible_area;
    visible_screen_rectangle(&visible_area, 1.0f);
    // A visible area of 1280 by 720 starting at 0,0 puts the menu at 640,320: the middle of the
    // area, raised by 40.
    position = Orvane::Vector2<float>(visible_area.x + visible_area.width / 2.0f,
                                      visible_area.y + visible_area.height / 2.0f - RAISED);
    frame->position = position;
    options->layout_at(position);
    for (int i = 0; i < BUTTON_COUNT; ++i)
        buttons[i]->set_button_position(position + relative[i]);
    // Uses the full size passed in, not the visible area, so the edges of the screen are darkened
    // too.
    veil->set_size(static_cast<float>(width), static_cast<float>(height));
}

void PauseMenu::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    if (options->is_visible())
    {
        options->on_mouse_move(delta, at);
        return;
    }
    bool found = false;
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        // Once one button is hit the rest are no longer tested, so overlapping buttons never light
        // up together.
        const bool hit = !found && buttons[i]->contains(at);
        buttons[i]->set_highlighted(hit);
        if (hit)
        {
            // The focus moves without a sound, and it stays on the last button hit when the
            // pointer leaves. Enter then still runs that button, although its highlight is gone.
            focus = i;
            found = true;
        }
    }
}

void PauseMenu::on_mouse_down(const Orvane::Vector2<float>& at)
{
    // Names the base class, which bypasses any override of this handler in the panel.
    if (options->is_visible())
        options->BaseMenu::on_mouse_down(at);
}

void PauseMenu::on_mouse_up(const Orvane::Vector2<float>& at)
{
    if (options->is_visible())
    {
        options->on_mouse_up(at);
        return;
    }
    // The event does not say which button was released, so the mouse state is asked; releases of
    // other buttons do nothing here.
    const bool left_released =
        Orvane::Mouse::instance != nullptr && Orvane::Mouse::instance->released_now[Orvane::Mouse::BUTTON_LEFT];
    if (!left_released)
        return;
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (buttons[i]->contains(at))
        {
            run_action(i);
            return;
        }
}

bool PauseMenu::on_key_input()
{
    if (!visible)
        return false;
    // Tested before the panel gets the key, so the chord also works while the options are open.
    // Only K has to be newly pressed, so holding all three keys does not start the game again and
    // again.
    if (mini_game_allowed() && key_down(Orvane::KeyCode_S) && key_down(Orvane::KeyCode_N) &&
        key_just_pressed(Orvane::KeyCode_K))
    {
        start_mini_game();
        return true;
    }
    if (options->is_visible())
        return options->on_key_input();
    if (key_just_pressed(Orvane::KeyCode_Up))
        set_focus(focus - 1, true);
    else if (key_just_pressed(Orvane::KeyCode_Down))
        set_focus(focus + 1, true);
    else if (key_just_pressed(Orvane::KeyCode_Enter))
    {
        if (focus >= 0)
            run_action(focus);
    }
    else if (key_just_pressed(Orvane::KeyCode_C))
        run_action(ACTION_CONTINUE);
    else if (key_just_pressed(Orvane::KeyCode_E))
        run_action(ACTION_QUIT);
    else if (key_just_pressed(Orvane::KeyCode_Escape))
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->set_state(GameScreen_Playing);
    }
    else
        return false;
    // True tells the caller that the key was used; a key matching none of the branches has
    // returned false above.
    return true;
}

bool PauseMenu::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (!visible || pad == nullptr)
        return false;
    if (options->is_visible())
        return options->on_pad_button_pressed(pad);
    // The d-pad acts when released, the stick when pushed.
    if (pad->is_button_just_released(Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
    {
        set_focus(focus - 1, true);
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_DPadDown) ||
        pad->is_left_stick_pushed(Orvane::StickDirection_Down))
    {
        set_focus(focus + 1, true);
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_A))
    {
        // The press still counts as used, though nothing has the focus to be run.
        if (focus < 0)
            return true;
        // Unlike the keyboard chord, this one is reached only while the panel is closed. It takes
        // the place of the focused button's action.
        if (mini_game_allowed() && pad->is_button_down(Orvane::PadButton_LeftShoulder) &&
            pad->is_button_down(Orvane::PadButton_RightShoulder))
            start_mini_game();
        else
            run_action(focus);
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_Start) || pad->is_button_just_released(Orvane::PadButton_B))
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->set_state(GameScreen_Playing);
        return true;
    }
    return false;
}
} // namespace Murkhollow
