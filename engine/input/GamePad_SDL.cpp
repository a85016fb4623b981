/*
 * Connects SDL game controllers to the pads of the GamePadManager. A controller that appears is
 * opened, given a free slot and handed to the manager; its later events are matched to the pad by
 * joystick instance id and written to the incoming state only. The pad's update then makes that
 * state current, so game code sees changes once per frame rather than in the middle of one.
 * Removal deletes the pad, and its destructor closes the controller.
 */
#include "engine/input/GamePad_SDL.h"
#include "engine/core/LogManager.h"
#include "engine/input/GamePadManager.h"

#include <algorithm>
#include <cstdint>

namespace Orvane
{
namespace
{
// Maps 0..1 to the full 16-bit range, rounded: 0.5 gives 32768 and 1 gives 65535. Clamping comes
// first because converting an out-of-range float to Uint16 is undefined.
Uint16 motor_strength(float strength)
{
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

// SDL axes run from -32768 to 32767, so each side is divided by its own limit to reach exactly -1
// and 1.
float stick_value(float v)
{
    if (v > 0.0f)
        return v / 32767.0f;
    if (v < 0.0f)
        return v / 32768.0f;
    return 0.0f;
}
} // namespace

GamePad_SDL::GamePad_SDL(int slot, SDL_GameController* controller, SDL_JoystickID instance_id)
    : GamePad(slot), controller(controller), instance_id(instance_id)
{
    joystick = controller ? SDL_GameControllerGetJoystick(controller) : nullptr;
    // The pad works without motors; rumble requests then simply do nothing.
    if (controller && !SDL_GameControllerHasRumble(controller))
        log_message(LogLevel_Info, "Failed to open Haptic Rumble on Controller");
}

GamePad_SDL::~GamePad_SDL()
{
    if (controller)
    {
        // The motors must be stopped before the close, after which the handle may no longer be
        // used.
        SDL_GameControllerRumble(controller, 0, 0, 0);
        SDL_GameControllerClose(controller);
    }
}

void GamePad_SDL::set_motors(float left, float right)
{
    if (!controller)
        return;
    // Zero strength with zero time cancels a running effect in SDL. If just one side is above
    // zero, both are sent, and a negative one is clamped to 0.
    if (left <= 0.0f && right <= 0.0f)
        SDL_GameControllerRumble(controller, 0, 0, 0);
    else
        SDL_GameControllerRumble(controller, motor_strength(left), motor_strength(right), MOTOR_RUN_MS);
}

void GamePad_SDL::update(float elapsed_ms)
{
    GamePad::update(elapsed_ms);
    // Call this once per frame: a second shift with no new events would make previous equal to
    // current and lose the presses and releases.
    advance_state();
}

// Takes a device index, which is only meaningful for opening; the other handlers use the instance
// id, which stays the same while the controller is connected. Returns the new pad, already owned
// by the manager, or nullptr when none was made.
GamePad_SDL* GamePad_SDL::on_controller_added(int device_index)
{
    GamePadManager* manager = GamePadManager::instance;
    if (!manager || !SDL_IsGameController(device_index))
        return nullptr;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller)
        return nullptr;
    SDL_JoystickID instance_id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL reports an already-open controller again when it is re-enumerated; it keeps its pad.
    if (find_by_instance_id(instance_id))
    {
        // SDL counts opens of the same controller, so this gives back only the extra one and the
        // existing pad's handle stays valid.
        SDL_GameControllerClose(controller);
        return nullptr;
    }
    int slot = 0;
    // With all four slots held, a further controller is closed again and gets no pad.
    if (!manager->next_free_slot(slot))
    {
        SDL_GameControllerClose(controller);
        return nullptr;
    }
    GamePad_SDL* pad = new GamePad_SDL(slot, controller, instance_id);
    // next_free_slot counts only connected pads, so without this flag the next controller would be
    // given the same slot.
    pad->connected = true;
    manager->add_pad(pad);
    return pad;
}

void GamePad_SDL::on_controller_removed(SDL_JoystickID instance_id)
{
    GamePad_SDL* pad = find_by_instance_id(instance_id);
    if (!pad)
        return;
    pad->connected = false;
    // The manager is certain to exist here, since the pad was found through its list. The call
    // deletes the pad, so the pointer is dead afterwards.
    GamePadManager::instance->remove_pad(pad);
}

GamePad_SDL* GamePad_SDL::find_by_instance_id(SDL_JoystickID instance_id)
{
    GamePadManager* manager = GamePadManager::instance;
    if (!manager)
        return nullptr;
    for (GamePad* pad : manager->get_pads())
    {
        // The manager's list holds plain GamePad pointers; a pad of another kind fails the cast
        // and is passed over.
        GamePad_SDL* sdl_pad = dynamic_cast<GamePad_SDL*>(pad);
        if (sdl_pad && sdl_pad->instance_id == instance_id)
            return sdl_pad;
    }
    return nullptr;
}

// Each event carries one axis, so x and y get their dead zones separately. An axis not listed
// below changes nothing.
void GamePad_SDL::on_controller_axis(const SDL_ControllerAxisEvent& event)
{
    GamePad_SDL* pad = find_by_instance_id(event.which);
    if (!pad)
        return;
    float v = static_cast<float>(event.value);
    float dead_zone = 0.0f;
    switch (event.axis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY:
        dead_zone = LEFT_STICK_DEAD_ZONE;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
    case SDL_CONTROLLER_AXIS_RIGHTY:
        dead_zone = RIGHT_STICK_DEAD_ZONE;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        dead_zone = TRIGGER_DEAD_ZONE;
        break;
    default:
        break;
    }
    // A value exactly on the edge of the dead zone counts as movement. Values outside are not
    // rescaled, so the output jumps from 0 to the edge value instead of growing from 0.
    if (v > -dead_zone && v < dead_zone)
        v = 0.0f;

    switch (event.axis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        pad->incoming_left_stick.x = stick_value(v);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        pad->incoming_left_stick.y = stick_value(v);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        pad->incoming_right_stick.x = stick_value(v);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        pad->incoming_right_stick.y = stick_value(v);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        // Any pull past the dead zone is the left trigger button; the right one needs a firmer pull.
        pad->incoming_left_trigger = v / 255.0f;
        pad->incoming_buttons[PadButton_LeftTrigger] = v != 0.0f;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        pad->incoming_right_trigger = v / 255.0f;
        pad->incoming_buttons[PadButton_RightTrigger] = pad->incoming_right_trigger > RIGHT_TRIGGER_BUTTON_THRESHOLD;
        break;
    default:
        break;
    }
}

void GamePad_SDL::on_controller_button(const SDL_ControllerButtonEvent& event)
{
    GamePad_SDL* pad = find_by_instance_id(event.which);
    if (!pad)
        return;
    // Only the incoming record changes, so the press shows up after the pad's next update.
    pad->incoming_buttons[translate_pad_button(event.button)] = event.state == SDL_PRESSED;
}

int GamePad_SDL::translate_pad_button(int sdl_button)
{
    switch (sdl_button)
    {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton_A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton_B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton_X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton_Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton_Back;
    // Guide and Start share one entry, so the latest event of either decides its state.
    case SDL_CONTROLLER_BUTTON_GUIDE:
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton_Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return PadButton_LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return PadButton_RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton_LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton_RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton_DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton_DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton_DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton_DPadRight;
    // A button without a case of its own counts as A, so the caller gets a named button to index
    // with whatever SDL reports.
    default:
        return PadButton_A;
    }
}
} // namespace Orvane
