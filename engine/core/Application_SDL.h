#pragma once
#include "engine/core/Application.h"

#include <cstdint>
#include <memory>

struct SDL_ControllerAxisEvent;
struct SDL_ControllerButtonEvent;

namespace Orvane
{
class InputPump_SDL;

// The application over SDL2: starts SDL, pumps its event queue into the input devices once per pass of the
// main loop, and presents each frame. The window object (a Window_SDL) is created with the application; its SDL
// window and OpenGL context come later, when the game first applies a resolution.
class Application_SDL : public Application
{
public:
    explicit Application_SDL(const std::vector<std::string>& arguments);
    ~Application_SDL() override;

    // Starts SDL and then runs the game's start-up hooks. When SDL cannot start, or the hooks leave no window,
    // it logs why and marks the application as failed, so run returns at once instead of drawing into nothing.
    void initialize() override;
    void show_cursor(bool show) override;
    void run() override;
    int get_ticks() override;

    // Empties SDL's queue: input events go to the devices through the input pump, which hands a pump's key
    // downs to the keyboard before its ups, so a key pressed and released between two frames is never seen
    // pressed; quit and focus events are the application's.
    void pump_events();

    // The controller handlers of the pump; the pads themselves do the work (GamePad_SDL).
    void on_controller_added(int device_index);
    void on_controller_removed(int instance_id);
    void on_controller_axis(const SDL_ControllerAxisEvent& event);
    void on_controller_button(const SDL_ControllerButtonEvent& event);
    static int translate_pad_button(int sdl_button);

    // The milliseconds to sleep after a pass that ended at `now` (performance counter ticks, `frequency` a second)
    // when the previous pass ended at `last_frame_end` (0: none yet) and a refresh lasts `period` ticks: the rest
    // of the period, and at least one.
    static uint32_t frame_sleep_ms(uint64_t now, uint64_t last_frame_end, uint64_t period, uint64_t frequency);

    // The window lost the focus; with pause_when_inactive the loop then waits for the next window event.
    bool inactive = false;

protected:
    // One pass of the main loop.
    void run_pass();
    void swap_buffers();
    // Ends a pass: at least a millisecond's sleep, and the rest of the display's refresh period when the pass
    // came back sooner than that (a swap that did not wait for the refresh).
    void wait_for_next_frame();
    // The display's refresh rate, 60 where it reports none or an unlikely one.
    uint64_t refresh_rate() const;

    std::unique_ptr<InputPump_SDL> input_pump;
    // The performance counter when the last pass ended; 0 before the first.
    uint64_t last_frame_end = 0;
};
} // namespace Orvane
