#pragma once
#include <vector>

namespace Orvane
{
// One mode a display offers, as the operating-system layer reports it. The refresh rate is carried along;
// the engine itself only chooses by width and height.
class DisplayMode
{
public:
    DisplayMode() = default;
    DisplayMode(int width, int height, int refresh_rate) : height(height), refresh_rate(refresh_rate), width(width) {}
    DisplayMode(const DisplayMode&) = default;
    DisplayMode& operator=(const DisplayMode&) = default;
    virtual ~DisplayMode() = default;

    int height = 0;       // pixels
    int refresh_rate = 0; // Hz
    int width = 0;        // pixels
};

// The modes of a display in the order the video system lists them; duplicates that differ only in refresh rate
// or pixel format are kept.
using DisplayModeCollection = std::vector<DisplayMode>;
} // namespace Orvane
