#pragma once

namespace Orvane
{
// The window's drawing area as it actually is (not as it was asked for).
class PresentationParameters
{
public:
    int back_buffer_width = 800;
    int back_buffer_height = 600;
    bool is_fullscreen = false;
};
} // namespace Orvane
