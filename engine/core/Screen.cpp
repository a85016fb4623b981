#include "engine/core/Screen.h"

namespace Orvane
{
Screen::Screen(const std::string& screen_name)
{
    name = screen_name;
}

Screen::~Screen()
{
    set_enabled(false);
}

bool Screen::enter()
{
    set_enabled(true);
    return true;
}

void Screen::shutdown()
{
    set_enabled(false);
}

void Screen::draw()
{
}

void Screen::on_resolution_changed(int, int)
{
}
} // namespace Orvane
