#pragma once

namespace Orvane
{
// A 3D vector; the engine uses Vector3<float> for the centre and extents of an OBB.
template <typename T>
class Vector3
{
public:
    constexpr Vector3() = default;
    constexpr Vector3(T x_value, T y_value, T z_value) : x(x_value), y(y_value), z(z_value) {}

    constexpr Vector3 operator+(const Vector3& other) const { return Vector3(x + other.x, y + other.y, z + other.z); }
    constexpr Vector3 operator-(const Vector3& other) const { return Vector3(x - other.x, y - other.y, z - other.z); }
    constexpr Vector3 operator-() const { return Vector3(-x, -y, -z); }
    constexpr Vector3 operator*(T s) const { return Vector3(x * s, y * s, z * s); }
    constexpr bool operator==(const Vector3& other) const = default;

    T x = T();
    T y = T();
    T z = T();
};
}
