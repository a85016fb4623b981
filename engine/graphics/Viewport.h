#pragma once

namespace Orvane
{
// A drawing area of the back buffer in pixels, y measured from the top, with its depth range.
class Viewport
{
public:
    Viewport() = default;
    Viewport(int x, int y, int width, int height) : x(x), y(y), width(width), height(height), max_depth(1.0f) {}
    virtual ~Viewport() = default;

    bool operator==(const Viewport& other) const;
    bool operator!=(const Viewport& other) const { return !(*this == other); }

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float min_depth = 0.0f;
    float max_depth = 1.0f;
};
} // namespace Orvane
