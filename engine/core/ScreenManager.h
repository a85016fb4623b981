#pragma once
#include "engine/core/AnimationController.h"

#include <string>
#include <vector>

namespace Orvane
{
class Screen;

// Owns the game's screens and switches between them by name. The first screen is chosen before the main loop
// (it is only made current) and entered by start, which the application calls as the loop begins.
class ScreenManager : public AnimationController
{
public:
    static ScreenManager* instance;

    ScreenManager();
    // clear_all: the current screen is shut down, then every screen released.
    ~ScreenManager() override;

    // Takes ownership; a second screen of the same name is refused with a warning (and stays the caller's).
    void add_screen(Screen* screen);
    bool has_screen(const std::string& name) const;
    // A name that no screen has does nothing.
    void go_to_screen(const std::string& name);
    // Shuts the current screen down (also when it is `next`), drops the screen-bound controllers, releases every
    // input, then makes `next` current and, once started, enters it. Null is refused with an error line.
    void switch_to(Screen* next);
    void start();
    void draw();
    void notify_resolution_changed(int width, int height);
    void clear_all();

    Screen* get_current() const { return current; }
    Screen* get_previous() const { return previous; }
    const std::vector<Screen*>& get_screens() const { return screens; }
    bool is_started() const { return started; }

private:
    std::vector<Screen*> screens;
    bool started = false;
    Screen* previous = nullptr;
    Screen* current = nullptr;
};
} // namespace Orvane
