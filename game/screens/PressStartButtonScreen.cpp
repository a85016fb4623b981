/*
 * Shows a start prompt, waits for a key, click or pad button, and then switches to the main screen
 * after a short countdown. enter() builds the scene and registers the listeners. A start from any
 * device goes through start_loading(), which swaps the prompt for the loading text, and on_input()
 * then counts down, hands the player and pad to the profile and changes screen. Along the way key
 * and pad presses are matched against two hidden sequences, whose completion unlocks the hidden
 * mode. shutdown() drops the scene pointers and stops the listening.
 */
#include "game/screens/PressStartButtonScreen.h"
#include "engine/core/Player.h"
#include "engine/core/Reference.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/UserServicesManager.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "engine/input/TouchManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/input/InputListening.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/data/UiFonts.h"
#include "game/play/Profile.h"
#include "game/screens/HiddenMode.h"

namespace Murkhollow
{
// Index of the next key expected in the sequence. It lives outside the screen object, and enter()
// does not reset it, so a partly typed sequence survives leaving and returning.
int hidden_key_sequence_pos = 0;
int hidden_pad_sequence_pos = 0;
// Set here when either sequence is completed; the pause menu reads it before allowing its
// mini-game chord.
bool hidden_mode_unlocked = false;

namespace
{
constexpr const char* NEXT_SCREEN = "MainScreen";
constexpr const char* PLAYER_ID = "0";
constexpr const char* PLAYER_NAME = "Player1";
constexpr float PROMPT_SCALE = 1.5f;
// Polls left after a start: one frame shows the loading text before the main menu's long entry runs.
constexpr int POLLS_BEFORE_SWITCH = 1;

int prompt_font_size()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese" ? 14 : 15;
}

void centre_camera(Orvane::Camera2d* camera, int width, int height)
{
    camera->set_size(static_cast<float>(width), static_cast<float>(height));
    // Needs the size set just before. With a scaled size of 1280 by 720 the origin becomes
    // 640,360, the middle of the view.
    camera->origin = camera->get_scaled_size() * 0.5f;
}

Orvane::Vector2<float> camera_centre(Orvane::Camera2d* camera)
{
    const Orvane::Rectangle<float> bounds = camera->get_bounds();
    return Orvane::Vector2<float>(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
}

void play_unlock_sound()
{
    if (Orvane::SoundManager::instance)
        Orvane::SoundManager::instance->play("fx", "ingame_store_purchase");
}
} // namespace

PressStartButtonScreen::PressStartButtonScreen() : Orvane::Screen("PressStartScreenName")
{
}

PressStartButtonScreen::~PressStartButtonScreen()
{
    // The profile listens to the user and forgets it here.
    if (user != nullptr)
        user->release();
    user = nullptr;
}

bool PressStartButtonScreen::enter()
{
    // Unlike the key sequence, the pad sequence begins anew on each visit.
    hidden_pad_sequence_pos = 0;

    scene = new Orvane::Scene2d();
    const int width = Orvane::Gfx::instance ? Orvane::Gfx::instance->get_back_buffer_width() : 0;
    const int height = Orvane::Gfx::instance ? Orvane::Gfx::instance->get_back_buffer_height() : 0;
    centre_camera(scene->get_camera(), width, height);
    add_scene(scene);

    prompt = new Orvane::Font(ui_font_name(), prompt_font_size());
    prompt->set_scale(PROMPT_SCALE);
    prompt->set_alignment(Orvane::TextAlignment_Center);
    // Read after centre_camera(), because the bounds depend on the size and origin set there.
    prompt->position = camera_centre(scene->get_camera());
    scene->add_object(prompt);
    update_prompt();

    if (Orvane::Keyboard::instance)
        Orvane::Keyboard::instance->add_listener(this);
    if (Orvane::Mouse::instance)
        Orvane::Mouse::instance->add_listener(this);
    if (Orvane::GamePadManager::instance)
        Orvane::GamePadManager::instance->add_listener(this);
    if (Orvane::Input::instance)
        Orvane::Input::instance->add_listener(this);
    if (Orvane::SoundManager::instance)
        Orvane::SoundManager::instance->stop_category("music");

    // Only a starting value: on_input() ignores the countdown until start_loading() has replaced
    // it.
    switch_countdown = 2;
    started = false;
    start_pad = nullptr;
    player = nullptr;
    return Screen::enter();
}

void PressStartButtonScreen::update_prompt()
{
    if (prompt == nullptr)
        return;
    // Checked at every update until the start, so plugging in or removing a pad changes the prompt
    // at once.
    const bool pad_plugged =
        Orvane::GamePadManager::instance && Orvane::GamePadManager::instance->connected_count() > 0;
    // The button's name A is the same in every language; Start is translated.
    const std::string button = pad_plugged ? std::string("A") : translated("Start");
    prompt->set_text(fill_text(TextId_PressTheButton, {button}));
    prompt->refresh_layout();
}

void PressStartButtonScreen::update(float&)
{
    if (!started)
        update_prompt();
}

void PressStartButtonScreen::start_loading()
{
    // A second press during the countdown must not set it back, or repeated presses could put off
    // the switch.
    if (started)
        return;
    switch_countdown = POLLS_BEFORE_SWITCH;
    started = true;
    if (prompt != nullptr)
    {
        prompt->set_text(translated("Loading") + "...");
        prompt->refresh_layout();
    }
}

void PressStartButtonScreen::unlock_hidden_mode()
{
    play_unlock_sound();
    hidden_mode_unlocked = true;
}

void PressStartButtonScreen::on_key_down()
{
    const Orvane::Keyboard* keys = Orvane::Keyboard::instance;
    if (keys == nullptr)
        return;
    // Other keys pressed between the sequence's keys neither advance nor break it.
    if (hidden_key_sequence_pos < HIDDEN_SEQUENCE_LENGTH &&
        keys->is_key_just_pressed(hidden_key_sequence[hidden_key_sequence_pos]))
    {
        ++hidden_key_sequence_pos;
        if (hidden_key_sequence_pos == HIDDEN_SEQUENCE_LENGTH)
        {
            hidden_key_sequence_pos = 0;
            unlock_hidden_mode();
        }
    }
    // Tested apart from the sequence, so one key press may both advance it and start the game.
    if (keys->is_key_just_pressed(Orvane::KeyCode_Enter) || keys->is_key_just_pressed(Orvane::KeyCode_Space) ||
        keys->is_key_just_pressed(Orvane::KeyCode_Escape))
        start_loading();
}

void PressStartButtonScreen::on_mouse_pressed()
{
    start_loading();
}

void PressStartButtonScreen::advance_pad_sequence(Orvane::GamePad* pad)
{
    if (hidden_pad_sequence_pos >= HIDDEN_SEQUENCE_LENGTH)
        return;
    // Any other button, or a stick push, starts the sequence over.
    if (!pad->is_button_just_released(hidden_pad_sequence[hidden_pad_sequence_pos]))
    {
        // The button that broke the sequence is not tried as its first one: a wrong button at
        // position 3 gives 0, and matching resumes with the next press.
        hidden_pad_sequence_pos = 0;
        return;
    }
    ++hidden_pad_sequence_pos;
    if (hidden_pad_sequence_pos == HIDDEN_SEQUENCE_LENGTH)
    {
        hidden_pad_sequence_pos = 0;
        unlock_hidden_mode();
    }
}

void PressStartButtonScreen::on_button_pressed(Orvane::GamePad* pad)
{
    if (started || pad == nullptr)
        return;
    // Runs before the test for A, so an A that completes the sequence unlocks the mode before
    // loading begins. Once started, further presses are ignored.
    advance_pad_sequence(pad);
    if (!pad->is_button_just_released(Orvane::PadButton_A))
        return;
    Orvane::UserServicesManager* services = Orvane::UserServicesManager::instance;
    if (services != nullptr)
    {
        // A second start in one run finds the player of the first: the services own it and refuse a second.
        player = services->find_player(PLAYER_NAME);
        if (player == nullptr)
        {
            player = new Orvane::Player(PLAYER_ID, PLAYER_NAME);
            player->signed_in = 1;
            if (!services->add_player(player))
            {
                // A refused player still belongs to this screen, so it is deleted here and the
                // start goes on without one.
                delete player;
                player = nullptr;
            }
        }
    }
    // Remembered for on_input(), which makes this pad the profile's. A start by key or mouse
    // leaves it null.
    start_pad = pad;
    start_loading();
}

void PressStartButtonScreen::on_input()
{
    if (!started)
        return;
    // Starting from 1, the first poll gives 0 and returns, and the second gives -1 and makes the
    // switch.
    --switch_countdown;
    if (switch_countdown >= 0)
        return;
    // Cleared first, so later polls do nothing until there is another start.
    started = false;
    if (player != nullptr && Orvane::UserServicesManager::instance)
        Orvane::UserServicesManager::instance->current_player = player;
    if (player != nullptr && Profile::instance != nullptr)
    {
        // The reference is created once and reused by later starts; it is released only in the
        // destructor, as the profile keeps listening to it after this screen is left.
        if (user == nullptr)
            user = new Orvane::Reference();
        user->name = player->name;
        Profile::instance->set_user(user);
    }
    if (start_pad != nullptr && Profile::instance != nullptr)
    {
        // Only a pad start turns this on; after a start by key or mouse the profile's setting
        // stays as it was.
        Profile::instance->gamepad_mode = true;
        Profile::instance->gamepad_id = static_cast<int32_t>(start_pad->id);
    }
    // Comes last, so the profile already has its user and pad when the change of screen is
    // requested.
    if (Orvane::ScreenManager::instance)
        Orvane::ScreenManager::instance->go_to_screen(NEXT_SCREEN);
}

void PressStartButtonScreen::on_resolution_changed(int width, int height)
{
    if (scene == nullptr)
        return;
    // The camera goes first, since the prompt's new place is read from its bounds.
    centre_camera(scene->get_camera(), width, height);
    if (prompt != nullptr)
        prompt->position = camera_centre(scene->get_camera());
}

void PressStartButtonScreen::shutdown()
{
    // The pointers are dropped, not released; the null scene makes a later resolution change
    // return early.
    scene = nullptr;
    prompt = nullptr;
    // Undoes the listener registrations made in enter(), so the devices no longer call this screen
    // after it is shut down.
    Orvane::stop_listening_to_input(this);
    Screen::shutdown();
}
} // namespace Murkhollow
