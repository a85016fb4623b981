/*
 * Compares axis-aligned rectangles edge by edge, with width and height added to x and y for the
 * far edges; the point tests defer to Rectangle::contains.
 */
#include "engine/core/Geometry.h"

namespace Orvane
{
bool rectangles_intersect(const Rectangle<float>& a, const Rectangle<float>& b)
{
    return a.x + a.width >= b.x && b.x + b.width >= a.x && a.y + a.height >= b.y && b.y + b.height >= a.y;
}

bool rectangle_in_view(const Rectangle<float>& object, const Rectangle<float>& view)
{
    // A view at x 0 culls an object at x -10 of width 10, since 0 < 0 fails.
    return view.x < object.x + object.width && object.x <= view.x + view.width && object.y <= view.y + view.height &&
           view.y <= object.y + object.height;
}

bool rectangle_contains(const Rectangle<float>& rect, const Vector2<float>& point)
{
    return rect.contains(point);
}

bool rectangle_contains(const Rectangle<int>& rect, const Vector2<int>& point)
{
    return rect.contains(point);
}
}
