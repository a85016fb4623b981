#pragma once
#include "engine/core/Vector2.h"
#include "engine/input/PadButton.h"

#include <cstdint>
#include <string>

namespace Orvane
{
// One game pad in three snapshots (incoming from the event pump, previous frame, current frame) with a timed
// rumble. The base has no device behind it; GamePad_SDL is the controller. Pads are owned by the GamePadManager.
// Button state here is true for down (the keyboard and mouse use the opposite numbers).
class GamePad
{
public:
    explicit GamePad(int slot);
    virtual ~GamePad();

    virtual bool is_connected() const { return false; }
    // Strengths 0 to 1 for the low-frequency (left) and high-frequency (right) motors; (0, 0) stops them.
    virtual void set_motors(float left, float right);
    // Advances the rumble timing; the SDL pad also moves the incoming state into the current frame.
    virtual void update(float elapsed_ms);

    // Starts both motors for duration_ms; a duration of 0 or less stops them. The engine stops the motors itself
    // when the duration has run out (update), so the device is never trusted to time it.
    void rumble(float left, float right, float duration_ms);
    // Stops the rumble and zeroes every button, stick and trigger value of all three snapshots.
    void reset();

    // Out-of-range buttons are never down.
    bool is_button_down(int button) const;
    bool is_button_just_pressed(int button) const;
    bool is_button_just_released(int button) const;
    // True only in the frame the stick crossed stick_threshold in that direction.
    bool is_left_stick_pushed(int direction) const;
    bool is_right_stick_pushed(int direction) const;
    // A press that opened a window takes what is held: until each button has come up (its release included) and
    // the left stick is back inside its threshold, nobody sees them down, pressed, released or pushed, so the
    // window the press opened does not act on the same press again.
    void take_held_input();

    struct Rumble
    {
        bool active = false;
        float elapsed = 0.0f;  // ms
        float duration = 0.0f; // ms
        float left = 0.0f;
        float right = 0.0f;
    };

    bool buttons[PAD_BUTTON_COUNT] = {};
    Vector2<float> left_stick;
    Vector2<float> right_stick;
    float left_trigger = 0.0f;
    float right_trigger = 0.0f;
    bool previous_buttons[PAD_BUTTON_COUNT] = {};
    Vector2<float> previous_left_stick;
    Vector2<float> previous_right_stick;
    float previous_left_trigger = 0.0f;
    float previous_right_trigger = 0.0f;
    std::string name = "Generic Controller";
    int64_t id = 0;
    bool incoming_buttons[PAD_BUTTON_COUNT] = {};
    Vector2<float> incoming_left_stick;
    Vector2<float> incoming_right_stick;
    float incoming_left_trigger = 0.0f;
    float incoming_right_trigger = 0.0f;
    int slot = 0;
    float stick_threshold = 0.6f;
    Rumble rumble_state;
    bool taken_buttons[PAD_BUTTON_COUNT] = {};
    bool left_stick_taken = false;

protected:
    // Moves incoming into current and current into previous; for pads fed by an event pump.
    void advance_state();

private:
    bool is_stick_pushed(const Vector2<float>& now, const Vector2<float>& before, int direction) const;
};
} // namespace Orvane
