/*
 * Records the requested title and size without opening anything; position and full-screen flag are
 * ignored, and create always succeeds.
 */
#include "engine/core/Window.h"

namespace Orvane
{
bool Window::create(const std::string& new_title, int, int, int new_width, int new_height, bool)
{
    title = new_title;
    width = new_width;
    height = new_height;
    return true;
}

void Window::set_title(const std::string& new_title)
{
    title = new_title;
}
} // namespace Orvane
