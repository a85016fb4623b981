#pragma once
#include <SDL.h>

#include <map>

#include <vector>

namespace Orvane
{
class Touch;

// Hands one event pump's input events to the devices: the application's pump passes every polled event to
// handle_event and calls flush once the queue is empty. Keys are collected and given to the keyboard in one
// batch, every down before every up, so a key pressed and released within one pump is never seen pressed.
// Mouse and controller events go to their devices at once. Devices that do not exist are skipped.
// Fingers go to the touch manager, their points (which SDL gives as fractions of the window) scaled by the size of
// the window they touched.
class InputPump_SDL
{
public:
    // False for events that are not input (quit, window events, ...): the caller handles those.
    bool handle_event(const SDL_Event& event);
    // Keyboard::keys_down with the collected downs, then Keyboard::keys_up with the ups; empties both.
    void flush();

private:
    void handle_finger(const SDL_TouchFingerEvent& finger, Uint32 type);

    std::vector<int> downs;
    // The touch of each finger on the glass; the touch manager's.
    std::map<SDL_FingerID, Touch*> fingers;
    std::vector<int> ups;
};
} // namespace Orvane
