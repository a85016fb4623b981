#pragma once
#include <string>

namespace Orvane
{
// The engine's handle on the one program window: its size, its title, and the operation that creates it or
// changes its size and full-screen state. The application owns it; the graphics device drives create.
class Window
{
public:
    Window() = default;
    virtual ~Window() = default;

    // x and y are kept for the platforms that place windows; the base only stores the size and title.
    virtual bool create(const std::string& title, int x, int y, int width, int height, bool fullscreen);
    virtual void set_title(const std::string& title);
    virtual int get_width() const { return width; }
    virtual int get_height() const { return height; }
    // The size the window was given from outside (the window manager's resize); changes nothing on screen.
    void note_size(int new_width, int new_height)
    {
        width = new_width;
        height = new_height;
    }

    std::string get_title() const { return title; }

protected:
    int width = 0;
    int height = 0;
    std::string title = "Orvane Window";
};
} // namespace Orvane
