#pragma once

namespace Orvane
{
// Told once per frame by the Keyboard when the number of held keys rose (pressed) or fell (released), and while
// any key is held (down). The calls carry no key: ask Keyboard::is_key_just_pressed for the keys of interest.
// The owner sets input_paused to silence the listener for a while without unregistering it.
class KeyboardListener
{
public:
    virtual void on_key_down() {}
    virtual void on_key_pressed() {}
    virtual void on_key_released() {}

    bool input_paused = false;

protected:
    // Listeners are never deleted through this interface.
    ~KeyboardListener() = default;
};
} // namespace Orvane
