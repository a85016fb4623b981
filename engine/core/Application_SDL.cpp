#include "engine/core/Application_SDL.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Window_SDL.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad_SDL.h"
#include "engine/input/InputPump_SDL.h"

#include <SDL.h>

#include <cstdlib>

namespace Orvane
{
Application_SDL::Application_SDL(const std::vector<std::string>& arguments) : Application(arguments)
{
    inactive = false;
    window = new Window_SDL();
    input_pump = std::make_unique<InputPump_SDL>();
}

Application_SDL::~Application_SDL()
{
    delete window;
    window = nullptr;
}

void Application_SDL::initialize()
{
    SDL_version compiled;
    SDL_version linked;
    SDL_VERSION(&compiled);
    SDL_GetVersion(&linked);
    log_message(LogLevel_Info, format_string("Compiled against SDL version: %i.%i.%i", compiled.major, compiled.minor,
                                             compiled.patch));
    log_message(LogLevel_Info, format_string("SDL linked version: %i.%i.%i", linked.major, linked.minor, linked.patch));

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0)
    {
        log_message(LogLevel_Error, std::string("Unable to initialize SDL: ") + SDL_GetError());
        SDL_Quit();
        failed_to_start = true;
        return;
    }
    // The game draws its own cursor.
    show_cursor(false);
    set_title(format_string("Orvane %f", 2.0));
    SDL_GL_SetSwapInterval(1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Application::initialize();

    Window_SDL* sdl_window = static_cast<Window_SDL*>(window);
    if (!sdl_window->get_sdl_window())
    {
        log_message(LogLevel_Error, "No window was created; the game cannot run");
        failed_to_start = true;
    }
}

void Application_SDL::show_cursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Application_SDL::run()
{
    if (failed_to_start)
        return;
    start();
    static bool quit_registered = false;
    if (!quit_registered)
    {
        std::atexit(SDL_Quit);
        quit_registered = true;
    }
    quit_requested = false;
    do
    {
        run_pass();
    } while (!quit_requested);
    exit();
}

void Application_SDL::run_pass()
{
    int now = get_ticks();
    pump_events();
    if (inactive && pause_when_inactive)
    {
        // Frozen: no update, no drawing. The clock is not advanced, and the focus gain restarts it.
        if (OperativeSystem::instance)
            OperativeSystem::instance->wait_message();
        else
            SDL_WaitEvent(nullptr);
        last_ticks = now;
        return;
    }
    int elapsed = now - last_ticks;
    last_ticks = now;
    if (elapsed < 0)
        elapsed = 0;
    game_time.elapsed = TimeSpan(elapsed);
    game_time.total = game_time.total + elapsed;
    update(game_time);
    draw_frame();
    swap_buffers();
    wait_for_next_frame();
}

void Application_SDL::wait_for_next_frame()
{
    // A swap that waits for the vertical refresh leaves a pass close to the refresh period, and this sleeps the
    // one millisecond that keeps the loop from spinning. Where the swap does not wait (the driver or the desktop
    // turned the wait off, a virtual display) passes would follow each other hundreds of times a second and keep
    // a core busy for frames nobody sees: the rest of the period is slept instead.
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    SDL_Delay(frame_sleep_ms(SDL_GetPerformanceCounter(), last_frame_end, frequency / refresh_rate(), frequency));
    last_frame_end = SDL_GetPerformanceCounter();
}

uint32_t Application_SDL::frame_sleep_ms(uint64_t now, uint64_t last_frame_end, uint64_t period, uint64_t frequency)
{
    if (last_frame_end == 0 || now <= last_frame_end || now - last_frame_end >= period || frequency == 0)
        return 1;
    const uint64_t rest_ms = (period - (now - last_frame_end)) * 1000 / frequency;
    return rest_ms > 1 ? static_cast<uint32_t>(rest_ms) : 1;
}

uint64_t Application_SDL::refresh_rate() const
{
    constexpr uint64_t fallback = 60;
    Window_SDL* sdl_window = static_cast<Window_SDL*>(window);
    SDL_DisplayMode mode;
    if (!sdl_window || !sdl_window->get_sdl_window() ||
        SDL_GetWindowDisplayMode(sdl_window->get_sdl_window(), &mode) != 0)
        return fallback;
    // Displays that report no rate, or one no screen has, get the common one.
    return mode.refresh_rate >= 24 && mode.refresh_rate <= 500 ? static_cast<uint64_t>(mode.refresh_rate) : fallback;
}

void Application_SDL::swap_buffers()
{
    Window_SDL* sdl_window = static_cast<Window_SDL*>(window);
    if (sdl_window && sdl_window->get_sdl_window())
        SDL_GL_SwapWindow(sdl_window->get_sdl_window());
}

int Application_SDL::get_ticks()
{
    return static_cast<int>(SDL_GetTicks());
}

void Application_SDL::pump_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (input_pump->handle_event(event))
            continue;
        if (event.type == SDL_QUIT)
        {
            quit_requested = true;
            on_focus_lost();
        }
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        {
            inactive = false;
            has_focus = true;
            on_focus_gained();
        }
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            inactive = true;
            has_focus = false;
            on_focus_lost();
        }
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        {
            // The window manager gave the window another size: the screens lay themselves out again for it, as
            // after a change of resolution, or the interface keeps the old size's places and runs off the window.
            if (window != nullptr)
                window->note_size(event.window.data1, event.window.data2);
            if (Gfx::instance != nullptr)
                Gfx::instance->on_window_resized(event.window.data1, event.window.data2);
        }
    }
    input_pump->flush();
}

void Application_SDL::on_controller_added(int device_index)
{
    GamePad_SDL::on_controller_added(device_index);
}

void Application_SDL::on_controller_removed(int instance_id)
{
    GamePad_SDL::on_controller_removed(instance_id);
}

void Application_SDL::on_controller_axis(const SDL_ControllerAxisEvent& event)
{
    GamePad_SDL::on_controller_axis(event);
}

void Application_SDL::on_controller_button(const SDL_ControllerButtonEvent& event)
{
    GamePad_SDL::on_controller_button(event);
}

int Application_SDL::translate_pad_button(int sdl_button)
{
    return GamePad_SDL::translate_pad_button(sdl_button);
}
} // namespace Orvane
