#pragma once
#include "engine/core/Matrix.h"

#include <type_traits>

namespace Orvane
{
// A 2D vector or point, used as Vector2<float> for positions and sizes and as
// Vector2<int> for tiles and pixels. A plain value: passed and returned by copy.
template <typename T>
class Vector2
{
public:
    constexpr Vector2() = default;
    constexpr Vector2(T x_value, T y_value) : x(x_value), y(y_value) {}

    // a + (b - a) * t per component; t is not clamped.
    static constexpr Vector2 lerp(const Vector2& a, const Vector2& b, float t)
    {
        return Vector2(static_cast<T>(a.x + (b.x - a.x) * t), static_cast<T>(a.y + (b.y - a.y) * t));
    }
    // The point as a row vector times the matrix (z = 0, w = 1).
    static Vector2 transform(const Vector2& v, const Matrix& m)
    {
        return Vector2(static_cast<T>(m.m11 * v.x + m.m21 * v.y + m.m41),
                       static_cast<T>(m.m12 * v.x + m.m22 * v.y + m.m42));
    }

    constexpr Vector2 copy() const { return *this; }

    constexpr Vector2 operator+(const Vector2& other) const { return Vector2(x + other.x, y + other.y); }
    constexpr Vector2 operator-(const Vector2& other) const { return Vector2(x - other.x, y - other.y); }
    constexpr Vector2 operator-() const { return Vector2(-x, -y); }
    constexpr Vector2 operator*(const Vector2& other) const { return Vector2(x * other.x, y * other.y); }
    constexpr Vector2 operator*(T s) const { return Vector2(x * s, y * s); }
    // An int vector scaled by a fraction: computed in float and truncated, rather than the
    // fraction being truncated to 0 on the way in.
    constexpr Vector2 operator*(float s) const
        requires(!std::is_same_v<T, float>)
    {
        return Vector2(static_cast<T>(x * s), static_cast<T>(y * s));
    }
    // Multiplies by the reciprocal, so a float vector over 0 gives infinities, never a trap.
    constexpr Vector2 operator/(float s) const
    {
        const float inverse = 1.0f / s;
        return Vector2(static_cast<T>(x * inverse), static_cast<T>(y * inverse));
    }
    constexpr Vector2& operator+=(const Vector2& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr Vector2& operator*=(T s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2& other) const = default;

    T x = T();
    T y = T();
};
}
