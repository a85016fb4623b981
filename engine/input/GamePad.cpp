/*
 * Holds a pad's state as plain values and answers press, release and push questions by comparing
 * the current frame with the previous one. advance_state shifts incoming into current once per
 * frame, so a press and release that both arrive between two shifts go unseen. Rumble runs beside
 * this: rumble starts the motors, and update repeats or stops them as time passes.
 */
#include "engine/input/GamePad.h"

#include <algorithm>

namespace Orvane
{
namespace
{
// A frame this long means the game stalled (loading, a debugger): whatever was rumbling has outlived its purpose.
constexpr float STALLED_FRAME_MS = 2000.0f;

bool valid_button(int button)
{
    return button >= 0 && button < PAD_BUTTON_COUNT;
}
} // namespace

GamePad::GamePad(int slot) : id(slot), slot(slot)
{
}

GamePad::~GamePad() = default;

void GamePad::set_motors(float left, float right)
{
    (void)left;
    (void)right;
}

void GamePad::update(float elapsed_ms)
{
    if (!rumble_state.active)
        return;
    rumble_state.elapsed += elapsed_ms;
    // A 500 ms rumble at 16 ms a frame stops in the 32nd update, when elapsed reaches 512.
    if (rumble_state.elapsed >= rumble_state.duration || elapsed_ms >= STALLED_FRAME_MS)
    {
        set_motors(0.0f, 0.0f);
        rumble_state.active = false;
    }
    else
    {
        // SDL rumble requests carry a run time of their own, so sending the strengths again each
        // frame keeps a long rumble going.
        set_motors(rumble_state.left, rumble_state.right);
    }
}

void GamePad::rumble(float left, float right, float duration_ms)
{
    if (duration_ms <= 0.0f)
    {
        rumble_state.active = false;
        set_motors(0.0f, 0.0f);
        return;
    }
    rumble_state.duration = duration_ms;
    rumble_state.active = true;
    rumble_state.elapsed = 0.0f;
    rumble_state.left = left;
    rumble_state.right = right;
    set_motors(left, right);
}

void GamePad::reset()
{
    set_motors(0.0f, 0.0f);
    rumble_state.active = false;
    // The incoming record must be cleared too, or the next advance_state would bring held buttons
    // straight back.
    for (bool* record : {buttons, previous_buttons, incoming_buttons})
        std::fill(record, record + PAD_BUTTON_COUNT, false);
    left_stick = right_stick = previous_left_stick = previous_right_stick = Vector2<float>();
    incoming_left_stick = incoming_right_stick = Vector2<float>();
    left_trigger = right_trigger = previous_left_trigger = previous_right_trigger = 0.0f;
    incoming_left_trigger = incoming_right_trigger = 0.0f;
    std::fill(taken_buttons, taken_buttons + PAD_BUTTON_COUNT, false);
    left_stick_taken = false;
}

void GamePad::take_held_input()
{
    // Flags are only added here, so a second call keeps what an earlier one took. The right stick
    // is not covered.
    for (int button = 0; button < PAD_BUTTON_COUNT; button++)
        taken_buttons[button] = taken_buttons[button] || buttons[button];
    const float t = stick_threshold;
    left_stick_taken =
        left_stick_taken || left_stick.x <= -t || left_stick.x >= t || left_stick.y <= -t || left_stick.y >= t;
}

// The order matters: taken flags are checked against the ending frame, then current is saved as
// previous, then incoming overwrites current. When a taken button comes up, its flag survives that
// shift because buttons still says down, which hides the release; the next shift clears it.
void GamePad::advance_state()
{
    // A taken button is free again once the frame of its release is over.
    for (int button = 0; button < PAD_BUTTON_COUNT; button++)
        taken_buttons[button] = taken_buttons[button] && buttons[button];
    std::copy(buttons, buttons + PAD_BUTTON_COUNT, previous_buttons);
    previous_left_stick = left_stick;
    previous_right_stick = right_stick;
    previous_left_trigger = left_trigger;
    previous_right_trigger = right_trigger;

    std::copy(incoming_buttons, incoming_buttons + PAD_BUTTON_COUNT, buttons);
    left_stick = incoming_left_stick;
    right_stick = incoming_right_stick;
    left_trigger = incoming_left_trigger;
    right_trigger = incoming_right_trigger;
    const float t = stick_threshold;
    // The stick is checked after the shift, unlike the buttons: it has no release to hide, so it
    // is free as soon as it is back inside.
    left_stick_taken =
        left_stick_taken && (left_stick.x <= -t || left_stick.x >= t || left_stick.y <= -t || left_stick.y >= t);
}

bool GamePad::is_button_down(int button) const
{
    // The range check comes first because it guards both array reads.
    return valid_button(button) && !taken_buttons[button] && buttons[button];
}

bool GamePad::is_button_just_pressed(int button) const
{
    return valid_button(button) && !taken_buttons[button] && buttons[button] && !previous_buttons[button];
}

bool GamePad::is_button_just_released(int button) const
{
    return valid_button(button) && !taken_buttons[button] && !buttons[button] && previous_buttons[button];
}

bool GamePad::is_left_stick_pushed(int direction) const
{
    return !left_stick_taken && is_stick_pushed(left_stick, previous_left_stick, direction);
}

bool GamePad::is_right_stick_pushed(int direction) const
{
    return is_stick_pushed(right_stick, previous_right_stick, direction);
}

// With a threshold of 0.6, x going from 0.5 to 0.7 is a push to the right, and staying at 0.7 is
// not another. Up is negative y. The axes are judged separately, so a diagonal move can push in
// two directions in one frame.
bool GamePad::is_stick_pushed(const Vector2<float>& now, const Vector2<float>& before, int direction) const
{
    const float t = stick_threshold;
    switch (direction)
    {
    case StickDirection_Up:
        return now.y <= -t && before.y > -t;
    case StickDirection_Down:
        return now.y >= t && before.y < t;
    case StickDirection_Left:
        return now.x <= -t && before.x > -t;
    case StickDirection_Right:
        return now.x >= t && before.x < t;
    default:
        return false;
    }
}
} // namespace Orvane
