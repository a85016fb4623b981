#pragma once
#include "engine/core/Vector2.h"

namespace Orvane
{
// An axis-aligned rectangle: (x, y) is the top-left corner in a y-down space.
// Rectangle<float> for bounds and views, Rectangle<int> for tiles and pixels.
// The overlap tests on two rectangles are free functions in Geometry.h.
template <typename T>
class Rectangle
{
public:
    constexpr Rectangle() = default;
    constexpr Rectangle(T x_value, T y_value, T width_value, T height_value)
        : x(x_value), y(y_value), width(width_value), height(height_value)
    {
    }

    constexpr T get_right() const { return x + width; }
    constexpr T get_bottom() const { return y + height; }
    // Computed from the right and bottom edges in float, then brought back to T.
    constexpr Vector2<T> get_center() const
    {
        return Vector2<T>(static_cast<T>(x + (get_right() - x) * 0.5f), static_cast<T>(y + (get_bottom() - y) * 0.5f));
    }
    constexpr Vector2<T> get_size() const { return Vector2<T>(width, height); }
    constexpr Vector2<T> top_left() const { return Vector2<T>(x, y); }
    constexpr Vector2<T> top_right() const { return Vector2<T>(x + width, y); }
    constexpr Vector2<T> bottom_right() const { return Vector2<T>(x + width, y + height); }
    constexpr Vector2<T> bottom_left() const { return Vector2<T>(x, y + height); }
    constexpr Vector2<T> top_center() const { return Vector2<T>(static_cast<T>(x + width / 2), y); }
    // All four edges belong to the rectangle.
    constexpr bool contains(const Vector2<T>& point) const
    {
        return x <= point.x && point.x <= x + width && y <= point.y && point.y <= y + height;
    }
    constexpr bool operator==(const Rectangle& other) const = default;

    T x = T();
    T y = T();
    T width = T();
    T height = T();
};
}
