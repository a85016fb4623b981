/*
 * Opens an SDL window and its OpenGL context on the first create, then runs the same size,
 * position and full-screen steps on that call and each later one.
 */
#include "engine/core/Window_SDL.h"
#include "engine/core/LogManager.h"

#include <SDL2/SDL.h>

namespace Orvane
{
Window_SDL::~Window_SDL()
{
    if (gl_context)
        SDL_GL_DeleteContext(gl_context);
    if (sdl_window)
        SDL_DestroyWindow(sdl_window);
}

bool Window_SDL::create(const std::string& new_title, int, int, int new_width, int new_height, bool fullscreen)
{
    if (!sdl_window)
    {
        // The first size is a placeholder: the real size is applied below exactly as for a later resize, so
        // both paths leave the window in the same state.
        sdl_window = SDL_CreateWindow(new_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                      SDL_WINDOW_OPENGL);
        if (!sdl_window)
        {
            log_message(LogLevel_Error, std::string("Unable to create the window: ") + SDL_GetError());
            return false;
        }
        title = new_title;
        gl_context = SDL_GL_CreateContext(sdl_window);
        if (!gl_context)
            log_message(LogLevel_Error, std::string("Unable to create the OpenGL context: ") + SDL_GetError());
        // Applies to the current context, so it follows the context's creation; 1 makes buffer
        // swaps wait for the vertical retrace.
        SDL_GL_SetSwapInterval(1);
    }
    // Full screen is left first, so the size and position below are applied to an ordinary window.
    SDL_SetWindowFullscreen(sdl_window, 0);
    SDL_SetWindowSize(sdl_window, new_width, new_height);
    SDL_SetWindowPosition(sdl_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (fullscreen)
        SDL_SetWindowFullscreen(sdl_window, SDL_WINDOW_FULLSCREEN);
    // Read back because the system may grant another size than the one requested.
    SDL_GetWindowSize(sdl_window, &width, &height);
    return true;
}

void Window_SDL::set_title(const std::string& new_title)
{
    title = new_title;
    // Before the first create only the stored title changes, and that create then replaces it with
    // its own.
    if (sdl_window)
        SDL_SetWindowTitle(sdl_window, title.c_str());
}
} // namespace Orvane
