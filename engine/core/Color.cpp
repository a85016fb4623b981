/*
 * Converts unit-range channels to integers and blends colours channel by channel, without
 * clamping.
 */
#include "engine/core/Color.h"

#include <cmath>

namespace Orvane
{
namespace
{
int channel_from_unit(float value)
{
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return static_cast<int>(std::nearbyint(value * 255.0f));
}

int lerp_channel(int from, int to, float t)
{
    // From 0 to 255 at 0.5 this gives 127, where the float constructor rounds the same 127.5 to
    // 128.
    return static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * t);
}
}

Color::Color(float red, float green, float blue, float alpha)
    : r(channel_from_unit(red)), g(channel_from_unit(green)), b(channel_from_unit(blue)), a(channel_from_unit(alpha))
{
}

Color::Color(double red, double green, double blue, double alpha)
    : Color(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), static_cast<float>(alpha))
{
}

Color Color::lerp(const Color& from, const Color& to, float t)
{
    // The int results select the int constructor; float arguments would be scaled by 255.
    return Color(lerp_channel(from.r, to.r, t), lerp_channel(from.g, to.g, t), lerp_channel(from.b, to.b, t),
                 lerp_channel(from.a, to.a, t));
}
}
