#pragma once
#include "engine/input/Accelerometer.h"
#include "engine/input/AccelerometerListener.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputListener.h"
#include "engine/input/Keyboard.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/Mouse.h"
#include "engine/input/MouseListener.h"
#include "engine/input/TouchListener.h"
#include "engine/input/TouchManager.h"

#include <type_traits>

namespace Orvane
{
// Takes the listener off every input device whose listener it is, so a screen's shut-down cannot forget one it
// added; a device it was never on is left as it is.
template <class Listener>
void stop_listening_to_input(Listener* listener)
{
    if constexpr (std::is_base_of_v<KeyboardListener, Listener>)
        if (Keyboard::instance != nullptr)
            Keyboard::instance->remove_listener(listener);
    if constexpr (std::is_base_of_v<MouseListener, Listener>)
        if (Mouse::instance != nullptr)
            Mouse::instance->remove_listener(listener);
    if constexpr (std::is_base_of_v<TouchListener, Listener>)
        if (TouchManager::instance != nullptr)
            TouchManager::instance->remove_listener(listener);
    if constexpr (std::is_base_of_v<GamePadListener, Listener>)
        if (GamePadManager::instance != nullptr)
            GamePadManager::instance->remove_listener(listener);
    if constexpr (std::is_base_of_v<InputListener, Listener>)
        if (Input::instance != nullptr)
            Input::instance->remove_listener(listener);
    if constexpr (std::is_base_of_v<AccelerometerListener, Listener>)
        if (Accelerometer::instance != nullptr)
            Accelerometer::instance->remove_listener(listener);
}
} // namespace Orvane
