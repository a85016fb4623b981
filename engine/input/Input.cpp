/*
 * Owns the input devices' lifetimes and runs the per-frame step: the devices are updated first,
 * then the general listeners are polled against that fresh state. The devices are reached through
 * their own instance pointers, not through the owned members, so one that is gone is skipped.
 * Listener changes asked for during the poll are parked in two pending lists and applied after it,
 * which keeps the vector being walked unchanged.
 */
#include "engine/input/Input.h"
#include "engine/core/Application.h"
#include "engine/core/ovConsole.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/InputListener.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/TouchManager.h"

#include <algorithm>

namespace Orvane
{
Input* Input::instance = nullptr;

Input::Input()
{
    instance = this;
    accelerometer = new Accelerometer();
    touch_manager = new TouchManager();
    mouse = new Mouse();
    keyboard = new Keyboard();
    pad_manager = new GamePadManager();
}

Input::~Input()
{
    // A newer Input may have taken over the pointer; deleting an older one must then leave it
    // alone.
    if (instance == this)
        instance = nullptr;
    delete touch_manager;
    delete accelerometer;
    delete mouse;
    delete keyboard;
    delete pad_manager;
}

void Input::update()
{
    if (Accelerometer::instance)
        Accelerometer::instance->update();
    if (TouchManager::instance)
        TouchManager::instance->update();
    if (Mouse::instance)
        Mouse::instance->update();
    if (Keyboard::instance)
        Keyboard::instance->update();
    if (GamePadManager::instance)
        GamePadManager::instance->update();

    // Without an application (tools, tests) there is no window to lose the focus.
    bool has_focus = !Application::instance || Application::instance->has_focus;
    // Read after the keyboard's update, which can itself open or close the console on a key
    // release: the release that opens it already silences this frame's poll.
    bool console_open = ovConsole::instance && ovConsole::instance->is_open();

    dispatching = true;
    if (has_focus && !console_open)
    {
        for (InputListener* listener : listeners)
            listener->on_input();
    }
    dispatching = false;

    // Adds go in before removes, so a listener both added and removed during the walk ends up off
    // the list.
    for (InputListener* listener : pending_adds)
        listeners.push_back(listener);
    pending_adds.clear();
    for (InputListener* listener : pending_removes)
    {
        auto found = std::find(listeners.begin(), listeners.end(), listener);
        if (found != listeners.end())
            listeners.erase(found);
    }
    pending_removes.clear();
}

void Input::reset_all()
{
    if (Keyboard::instance)
        Keyboard::instance->reset();
    if (Mouse::instance)
        Mouse::instance->reset();
    if (TouchManager::instance)
        TouchManager::instance->reset();
    if (GamePadManager::instance)
        GamePadManager::instance->reset();
}

void Input::add_listener(InputListener* listener)
{
    if (dispatching)
        pending_adds.push_back(listener);
    else
        listeners.push_back(listener);
}

void Input::remove_listener(InputListener* listener)
{
    if (dispatching)
    {
        pending_removes.push_back(listener);
        return;
    }
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}
} // namespace Orvane
