#pragma once
#include "engine/core/GameTime.h"

#include "engine/core/Callback.h"
#include <string>
#include <vector>

namespace Orvane
{
class ApplicationDrawableComponent;
class Window;

// The engine's frame driver: owns the window object, the overlay components and the frame clock. run is the
// program's main loop; the engine root initialises the application at the end of start-up and deletes it at
// shut-down. One application exists, reached through Application::instance.
class Application
{
public:
    static Application* instance;

    explicit Application(const std::vector<std::string>& arguments);
    // Releases the remaining components and deletes the window if a subclass has not already.
    virtual ~Application();

    // Calls the game's hooks game_initialize, game_load_content and game_start, in that order.
    virtual void initialize();
    virtual void set_title(const std::string& title);
    virtual void show_cursor(bool show);
    virtual void run() = 0;
    virtual void draw_frame();
    // Releases every component, then calls the game's game_shutdown hook.
    virtual void shutdown();
    // Milliseconds since the platform layer started.
    virtual int get_ticks();
    virtual void on_focus_lost();
    virtual void on_focus_gained();
    // Tells every component, in list order; the graphics device calls it after a resolution change.
    virtual void on_resolution_changed();
    // The first step of the main loop: enters the first screen and starts the clock.
    virtual void start();
    virtual void exit();
    virtual void update(GameTime& time);
    virtual void begin_draw();
    virtual void draw();
    virtual void end_draw();

    // Ends the main loop after the current pass.
    void quit() { quit_requested = true; }
    // First entry only; nothing when absent.
    void remove_component(ApplicationDrawableComponent* component);
    // "" for an index outside the list.
    std::string get_argument(int index) const;
    int get_argument_count() const { return static_cast<int>(arguments.size()); }
    void start_components();
    Window* get_window() const { return window; }
    // True when the platform could not start; the main loop then does not run, and the program reports it.
    bool has_failed_to_start() const { return failed_to_start; }

    // Updated and drawn every frame in list order; the list owns them until shutdown releases them.
    std::vector<ApplicationDrawableComponent*> components;
    bool running = false;
    bool has_focus = true;
    bool quit_requested = false;
    GameTime game_time;
    int last_ticks = 0;
    std::vector<std::string> arguments;
    // Invoked on focus loss and on the window's close request; the in-game screen sets it while it is entered.
    cb::Callback0<void> focus_lost_callback;
    // Where F10 screenshots go; the game points it into the user folder.
    std::string screenshots_folder = "screenshots";
    // F10 tries screenshots0.tga up to screenshots9999.tga and saves under the first free name.
    static constexpr int MAX_SCREENSHOT_NAMES = 10000;
    // While the window is inactive the loop sleeps instead of updating.
    bool pause_when_inactive = true;

protected:
    void save_screenshot();

    Window* window = nullptr;
    bool failed_to_start = false;
};
} // namespace Orvane
