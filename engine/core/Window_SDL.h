#pragma once
#include "engine/core/Window.h"

struct SDL_Window;

namespace Orvane
{
// The program window as an SDL2 window carrying the OpenGL context. Nothing exists on the SDL side until the
// first create (the graphics device applying a resolution); from then on the window and its context stay, and
// later creates only resize it, centre it and switch full screen.
class Window_SDL : public Window
{
public:
    Window_SDL() = default;
    // Deletes the OpenGL context, then destroys the SDL window.
    ~Window_SDL() override;

    // The window is always centred; x and y are ignored. Returns whether an SDL window exists.
    bool create(const std::string& title, int x, int y, int width, int height, bool fullscreen) override;
    void set_title(const std::string& title) override;

    SDL_Window* get_sdl_window() const { return sdl_window; }
    void* get_gl_context() const { return gl_context; }

private:
    SDL_Window* sdl_window = nullptr;
    void* gl_context = nullptr;
};
} // namespace Orvane
