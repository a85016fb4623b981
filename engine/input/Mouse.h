#pragma once
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class MouseListener;

// Keeps the pointer position, the three buttons and the wheel in three snapshots (incoming from the event pump,
// previous frame, current frame), converts the position into the virtual resolution, detects presses, releases
// and double clicks per button and tells its listeners once per frame. Created and owned by Input; reached through
// Mouse::instance. Listeners are not owned.
class Mouse
{
public:
    static Mouse* instance;

    static constexpr int BUTTON_LEFT = 0;
    static constexpr int BUTTON_RIGHT = 1;
    static constexpr int BUTTON_MIDDLE = 2;
    static constexpr int BUTTON_COUNT = 3;
    // Button states as stored in the records.
    static constexpr int BUTTON_DOWN = 0;
    static constexpr int BUTTON_UP = 1;
    // A press this soon after a release of the same button is a double click.
    static constexpr float DOUBLE_CLICK_MS = 200.0f;
    // What one wheel notch adds to or takes from the running total.
    static constexpr float WHEEL_STEP = 0.4f;

    struct MouseState
    {
        int buttons[BUTTON_COUNT] = {BUTTON_UP, BUTTON_UP, BUTTON_UP};
        float wheel = 0.0f;      // running total
        Vector2<float> position; // window pixels
    };

    Mouse();
    virtual ~Mouse();

    // From the event pump, between frames. The button is SDL's number: 1 left, 3 right, 2 middle; every other
    // (the side buttons) acts as the left button.
    void set_position(float x, float y);
    void set_button(int sdl_button, bool down);
    // x is not used; each notch up adds WHEEL_STEP, each notch down takes it away.
    void add_wheel(float x, float y);

    // Once per frame, from Input::update. Double-click timers run on AnimationManager::elapsed_ms, which still
    // holds the previous frame's time at this point.
    void update();
    // Every button up and wheel 0 in all three snapshots, the position kept; listeners are not told.
    void reset();

    // The pointer in the virtual resolution when the graphics device uses one, else in window pixels.
    Vector2<float> get_position() const { return virtual_position; }
    bool is_button_down(int button) const;
    static int button_index(int sdl_button);
    // This frame's left press, left release and wheel movement of the one mouse; false or 0 while there is none
    // (menus that are built and tested without input).
    static bool left_pressed_this_frame();
    static bool left_released_this_frame();
    static float wheel_moved_this_frame();

    // No duplicate check. Changes made while the listeners are being told wait until the walk ends.
    void add_listener(MouseListener* listener);
    // Every occurrence (while not dispatching).
    void remove_listener(MouseListener* listener);
    const std::vector<MouseListener*>& get_listeners() const { return listeners; }

    // Read by listeners when they are told.
    MouseState incoming;
    MouseState previous;
    MouseState current;
    Vector2<float> last_position;
    Vector2<float> virtual_position;
    float double_click_timers[BUTTON_COUNT] = {0.0f, 0.0f, 0.0f};
    bool double_clicked[BUTTON_COUNT] = {false, false, false};
    bool released_now[BUTTON_COUNT] = {false, false, false};
    bool pressed_now[BUTTON_COUNT] = {false, false, false};

private:
    static void clear_state(MouseState& record);
    Vector2<float> to_virtual(const Vector2<float>& window_position) const;

    std::vector<MouseListener*> listeners;
    std::vector<MouseListener*> pending_adds;
    std::vector<MouseListener*> pending_removes;
    bool dispatching = false;
};
} // namespace Orvane
