/*
 * Sorts SDL events by type and routes them to the input devices, holding just the key codes back
 * until flush. Fingers need state across pumps: a map ties each SDL finger id to the touch that
 * touch_began returned, from the finger's down until its up. handle_event must therefore see a
 * finger's events in the order SDL queued them.
 */
#include "engine/input/InputPump_SDL.h"
#include "engine/input/GamePad_SDL.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Keyboard_SDL.h"
#include "engine/input/Mouse.h"
#include "engine/input/TouchManager.h"

namespace Orvane
{
bool InputPump_SDL::handle_event(const SDL_Event& event)
{
    Mouse* mouse = Mouse::instance;
    switch (event.type)
    {
    case SDL_KEYDOWN:
        // Key repeats are kept: they leave a held key as it is.
        downs.push_back(Keyboard_SDL::translate_key(event.key.keysym.sym));
        return true;
    case SDL_KEYUP:
        ups.push_back(Keyboard_SDL::translate_key(event.key.keysym.sym));
        return true;
    case SDL_MOUSEMOTION:
        if (mouse)
            mouse->set_position(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (mouse)
            mouse->set_button(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        return true;
    case SDL_MOUSEWHEEL:
        if (mouse)
            mouse->add_wheel(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handle_finger(event.tfinger, event.type);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        GamePad_SDL::on_controller_axis(event.caxis);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        GamePad_SDL::on_controller_button(event.cbutton);
        return true;
    // SDL fills which differently for the two device events: a device index when added, an
    // instance id when removed.
    case SDL_CONTROLLERDEVICEADDED:
        GamePad_SDL::on_controller_added(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        GamePad_SDL::on_controller_removed(event.cdevice.which);
        return true;
    default:
        return false;
    }
}

void InputPump_SDL::handle_finger(const SDL_TouchFingerEvent& finger, Uint32 type)
{
    TouchManager* touches = TouchManager::instance;
    if (touches == nullptr)
        return;
    int width = 0;
    int height = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(finger.windowID))
        SDL_GetWindowSize(window, &width, &height);
    // A finger at 0.25 on a window 1280 wide is at x 320. With no window found the size stays 0
    // and the point is (0, 0).
    const float x = finger.x * static_cast<float>(width);
    const float y = finger.y * static_cast<float>(height);
    const auto known = fingers.find(finger.fingerId);
    if (type == SDL_FINGERDOWN)
    {
        if (known == fingers.end())
            fingers[finger.fingerId] = touches->touch_began(x, y);
        return;
    }
    // A motion or up whose down was not recorded, for instance because no touch manager existed
    // then, has no touch to act on.
    if (known == fingers.end())
        return;
    if (type == SDL_FINGERMOTION)
    {
        touches->touch_moved(known->second, x, y);
        return;
    }
    touches->touch_ended(known->second);
    // Forgetting the id lets a later down with the same id begin a new touch.
    fingers.erase(known);
}

void InputPump_SDL::flush()
{
    if (Keyboard::instance)
    {
        if (!downs.empty())
            Keyboard::instance->keys_down(downs);
        if (!ups.empty())
            Keyboard::instance->keys_up(ups);
    }
    // Emptied even without a keyboard, so old keys are not delivered to one created later.
    downs.clear();
    ups.clear();
}
} // namespace Orvane
