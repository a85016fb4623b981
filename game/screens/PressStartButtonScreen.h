#pragma once
#include "engine/core/Screen.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/InputListener.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/MouseListener.h"
#include "engine/input/TouchListener.h"

namespace Orvane
{
class Font;
class GamePad;
class Player;
class Reference;
} // namespace Orvane

namespace Murkhollow
{
// The screen that waits for the start input: Enter, Space, Escape, a click, or A released on a pad, which then
// plays for the game (the profile's pad mode, with a local player "Player1"). It shows "Loading..." for one frame
// and goes to the main menu two input polls after the start. It also watches the two hidden sequences
// (game/screens/HiddenMode.h). The player it registers is owned by the user services; the profile is bound to that
// player through a user object of the same name, owned by this screen.
class PressStartButtonScreen : public Orvane::Screen,
                               public Orvane::TouchListener,
                               public Orvane::KeyboardListener,
                               public Orvane::MouseListener,
                               public Orvane::GamePadListener,
                               public Orvane::InputListener
{
public:
    PressStartButtonScreen();
    ~PressStartButtonScreen() override;
    PressStartButtonScreen(const PressStartButtonScreen&) = delete;
    PressStartButtonScreen& operator=(const PressStartButtonScreen&) = delete;

    bool enter() override;
    void shutdown() override;
    void on_resolution_changed(int width, int height) override;
    void update(float& elapsed_ms) override;
    void on_key_down() override;
    void on_mouse_pressed() override;
    void on_button_pressed(Orvane::GamePad* pad) override;
    void on_input() override;

    // The prompt names A while a pad is plugged in, else the translated Start.
    void update_prompt();
    void start_loading();

    Orvane::Font* get_prompt() const { return prompt; }
    bool is_started() const { return started; }

private:
    void advance_pad_sequence(Orvane::GamePad* pad);
    void unlock_hidden_mode();

    Orvane::Scene2d* scene = nullptr;
    Orvane::Font* prompt = nullptr;
    bool started = false;
    int switch_countdown = 2;
    Orvane::GamePad* start_pad = nullptr;
    Orvane::Player* player = nullptr;
    // The platform user handed to Profile::set_user for the pad's player: the profile keeps a user it can listen to,
    // which the engine's players are not. Named after the player; made at the first pad start.
    Orvane::Reference* user = nullptr;
};
} // namespace Murkhollow
