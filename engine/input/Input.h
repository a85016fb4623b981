#pragma once
#include <vector>

namespace Orvane
{
class Accelerometer;
class GamePadManager;
class InputListener;
class Keyboard;
class Mouse;
class TouchManager;

// The input hub: owns the five devices (Accelerometer, TouchManager, Mouse, Keyboard, GamePadManager), advances them
// once per frame and then polls the InputListeners. Created by the engine root at start-up, updated by
// Application::update, reset on focus changes and screen switches, deleted at shut-down. Reached through
// Input::instance; each device also has its own instance pointer.
//
// The application's event pump feeds the devices between frames: keys through Keyboard::keys_down/keys_up (see
// InputPump_SDL, which collects a pump's events in the right order), the mouse through Mouse::set_position,
// Mouse::set_button and Mouse::add_wheel, the pads through GamePad_SDL's controller handlers.
class Input
{
public:
    static Input* instance;

    Input();
    virtual ~Input();

    // Every device in a fixed order, then every InputListener (only while the window has the focus and the
    // console is closed). A listener added during the walk is first polled next frame; one removed during the
    // walk is still polled for the rest of it.
    void update();
    // Every device back to released; the pads are ignored for the next 300 ms. Listeners are not told.
    void reset_all();

    // No duplicate check: a listener added twice is polled twice.
    void add_listener(InputListener* listener);
    // First occurrence only.
    void remove_listener(InputListener* listener);

    const std::vector<InputListener*>& get_listeners() const { return listeners; }

private:
    std::vector<InputListener*> listeners;
    std::vector<InputListener*> pending_adds;
    std::vector<InputListener*> pending_removes;
    bool dispatching = false;
    // Owned; the devices' own instance pointers point at these.
    Accelerometer* accelerometer = nullptr;
    TouchManager* touch_manager = nullptr;
    Mouse* mouse = nullptr;
    Keyboard* keyboard = nullptr;
    GamePadManager* pad_manager = nullptr;
};
} // namespace Orvane
