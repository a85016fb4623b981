/*
 * Holds the screens and passes control to one at a time. Before start, a switch makes a screen
 * current without entering it; start enters that screen, and later switches shut the old one down
 * before entering the next. Drawing and resolution changes reach the current screen alone.
 */
#include "engine/core/ScreenManager.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace Orvane
{
ScreenManager* ScreenManager::instance = nullptr;

ScreenManager::ScreenManager()
{
    instance = this;
    // The manager lives across every screen switch and is never updated itself.
    screen_bound = false;
}

ScreenManager::~ScreenManager()
{
    clear_all();
    // A newer manager may have taken over the pointer, which must then stay.
    if (instance == this)
        instance = nullptr;
}

void ScreenManager::add_screen(Screen* screen)
{
    if (screen == nullptr)
        return;
    // Names must be unique because go_to_screen stops at the first match.
    if (has_screen(screen->get_name()))
    {
        log_message(LogLevel_Warning, "a screen named " + screen->get_name() +
                                          " already exists, rename it before adding to ScreenManager");
        return;
    }
    screens.push_back(screen);
}

bool ScreenManager::has_screen(const std::string& name) const
{
    for (Screen* screen : screens)
    {
        if (screen->get_name() == name)
            return true;
    }
    return false;
}

void ScreenManager::go_to_screen(const std::string& name)
{
    for (Screen* screen : screens)
    {
        if (screen->get_name() == name)
        {
            switch_to(screen);
            // Leaving at once also matters because entering a screen may add others, which could
            // invalidate this loop.
            return;
        }
    }
}

void ScreenManager::switch_to(Screen* next)
{
    // Without a screen to go to, the current one keeps running.
    if (next == nullptr)
    {
        log_message(LogLevel_Error, "ScreenManager::switch_to called without a screen");
        return;
    }
    previous = current;
    if (current)
    {
        log_message(LogLevel_Info, "Shutting down Screen: " + current->get_name());
        // The controllers are dropped while the old screen's scenes still exist; shutdown releases
        // those next.
        if (AnimationManager::instance)
            AnimationManager::instance->remove_screen_controllers();
        current->shutdown();
        if (Input::instance)
            Input::instance->reset_all();
    }
    // Set before enter, so code run from there already sees the new screen through get_current.
    current = next;
    log_message(LogLevel_Info, "Entering Screen: " + current->get_name());
    if (started)
        current->enter();
}

void ScreenManager::start()
{
    // Set before enter, so that a switch made from inside it enters its target too.
    started = true;
    if (current)
    {
        log_message(LogLevel_Info, "Initiating Screen: " + current->get_name());
        current->enter();
    }
}

void ScreenManager::draw()
{
    if (current)
        current->draw();
}

void ScreenManager::notify_resolution_changed(int width, int height)
{
    if (current && started)
        current->on_resolution_changed(width, height);
}

void ScreenManager::clear_all()
{
    // With this off, a switch requested during the shutdown below cannot enter another screen.
    started = false;
    previous = nullptr;
    if (current)
    {
        current->shutdown();
        current = nullptr;
    }
    std::vector<Screen*> owned;
    // Screens are released from a local list, so lookups made meanwhile find none of them.
    owned.swap(screens);
    for (Screen* screen : owned)
        screen->release();
}
} // namespace Orvane
