#pragma once
#include "engine/input/GamePad_SDL.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace TestSupport
{
// A game controller made by SDL itself: attached, pressed, moved, rumbled and detached without hardware. SDL maps it
// as a game controller of its own accord; what its motors are asked for is recorded.
class VirtualPad
{
public:
    VirtualPad()
    {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual Test Pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high)
        {
            static_cast<VirtualPad*>(self)->motors.emplace_back(low, high);
            return 0;
        };
        int device_index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device_index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device_index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        instance_id = SDL_JoystickInstanceID(joystick);
        // Triggers rest at the bottom of their range, as on a real pad (a virtual axis starts in the middle).
        set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    ~VirtualPad() { detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void detach()
    {
        if (!joystick)
            return;
        // The device index of a virtual joystick is looked up again: others may have come and gone.
        for (int i = 0; i < SDL_NumJoysticks(); i++)
        {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_id)
            {
                SDL_JoystickClose(joystick);
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        joystick = nullptr;
    }

    void set_button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void set_axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, axis, value); }

    Orvane::GamePad_SDL* pad() const { return Orvane::GamePad_SDL::find_by_instance_id(instance_id); }
    std::pair<Uint16, Uint16> last_motors() const
    {
        return motors.empty() ? std::make_pair<Uint16, Uint16>(0, 0) : motors.back();
    }

    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance_id = -1;
    std::vector<std::pair<Uint16, Uint16>> motors; // every value pair the device was asked for
};
} // namespace TestSupport
