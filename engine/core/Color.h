#pragma once

namespace Orvane
{
// A colour as four ints, 0 to 255 by convention. Nothing clamps: tints above 255 or
// below 0 survive arithmetic and are only narrowed where they reach OpenGL.
class Color
{
public:
    constexpr Color() = default;        // transparent black
    constexpr Color(int red, int green, int blue, int alpha = 255) : r(red), g(green), b(blue), a(alpha) {}
    // Channels in 0..1, scaled by 255 and rounded to nearest, ties to even (0.5 -> 128).
    Color(float red, float green, float blue, float alpha = 1.0f);
    Color(double red, double green, double blue, double alpha = 1.0);

    // Each channel a + (b - a) * t truncated toward zero; t is not clamped.
    static Color lerp(const Color& from, const Color& to, float t);

    constexpr bool operator==(const Color& other) const = default;

    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};
}
