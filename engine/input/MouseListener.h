#pragma once

namespace Orvane
{
// Told once per frame by the Mouse, one call of each kind at most, whatever the number of buttons involved.
// The listener reads Mouse::get_position and the per-button flags (pressed_now, released_now, double_clicked).
// The owner sets input_paused to silence the listener for a while without unregistering it.
class MouseListener
{
public:
    virtual void on_mouse_moved() {}
    virtual void on_mouse_pressed() {}
    virtual void on_mouse_released() {}
    virtual void on_mouse_double_clicked() {}

    bool input_paused = false;

protected:
    // Listeners are never deleted through this interface.
    ~MouseListener() = default;
};
} // namespace Orvane
