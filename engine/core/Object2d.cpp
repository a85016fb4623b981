/*
 * Keeps an object's size, scale, flips and rotation, and derives its rectangle from them. Size and
 * scale are stored apart and multiplied on each query; the size setters put the matching scale
 * back to 1. Hit tests and the debug outline both go through the virtual get_bounds, so an
 * override changes both.
 */
#include "engine/core/Object2d.h"
#include "engine/core/Geometry.h"
#include "engine/core/LogManager.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/LineManager.h"

#include <cmath>

namespace Orvane
{
Object2d::Object2d() = default;

Vector2<float> Object2d::get_scale() const
{
    return scale;
}

void Object2d::set_scale(float s)
{
    scale = Vector2<float>(s, s);
}

void Object2d::set_scale(float x, float y)
{
    scale = Vector2<float>(x, y);
}

void Object2d::set_scale(const Vector2<float>& value)
{
    scale = value;
}

void Object2d::scale_by(const Vector2<float>& factor)
{
    scale = scale * factor;
}

void Object2d::set_flip_y(bool value)
{
    // The cast is needed because ~ widens the byte to int. Only this bit changes, so the other
    // flip and the initial 1 in flags survive.
    if (value)
        flags |= FLIP_Y;
    else
        flags &= static_cast<std::uint8_t>(~FLIP_Y);
}

void Object2d::set_flip_x(bool value)
{
    if (value)
        flags |= FLIP_X;
    else
        flags &= static_cast<std::uint8_t>(~FLIP_X);
}

Vector2<float> Object2d::get_scaled_size() const
{
    return size * scale;
}

void Object2d::set_width(float w)
{
    // Only the x scale is reset: with size 32x32 and scale 2x2, set_width(50) leaves a scaled size
    // of 50x64.
    size.x = w;
    scale.x = 1.0f;
}

void Object2d::set_height(float h)
{
    size.y = h;
    scale.y = 1.0f;
}

float Object2d::get_width() const
{
    return size.x * scale.x;
}

float Object2d::get_height() const
{
    return size.y * scale.y;
}

void Object2d::set_size(const Vector2<float>& value)
{
    size = value;
    scale = Vector2<float>(1.0f, 1.0f);
}

void Object2d::set_size(float w, float h)
{
    set_size(Vector2<float>(w, h));
}

void Object2d::draw()
{
}

Rectangle<float> Object2d::get_bounds() const
{
    // The origin is scaled before it is subtracted: position 100, origin 16, size 32 and scale 2
    // give a left edge of 68 and a width of 64.
    return Rectangle<float>(position.x - origin.x * scale.x, position.y - origin.y * scale.y, size.x * scale.x,
                            size.y * scale.y);
}

bool Object2d::contains(const Vector2<float>& point) const
{
    return rectangle_contains(get_bounds(), point);
}

bool Object2d::contains(float x, float y) const
{
    return contains(Vector2<float>(x, y));
}

void Object2d::set_rotation_degrees(float degrees)
{
    if (!std::isfinite(degrees))
    {
        // Subtracting 360 from infinity never ends; such an angle can only come from a broken calculation.
        log_message(LogLevel_Warning, "Ignoring non-finite rotation angle on " + name);
        degrees = 0.0f;
    }
    // Far from zero, 360 is below the float spacing and the loops below would never end.
    if (std::fabs(degrees) > 360.0f * 1024.0f)
        degrees = std::fmod(degrees, 360.0f);
    while (degrees > 360.0f)
        degrees -= 360.0f;
    // fmod keeps the sign, so negative angles still have to be lifted here: -90 becomes 270,
    // stored as about 4.712 radians.
    while (degrees < 0.0f)
        degrees += 360.0f;
    // Exactly 360 passes both loops, and a tiny negative angle such as -0.000001 rounds to 360
    // when 360 is added.
    if (degrees == 360.0f)
        degrees = 0.0f;
    rotation = static_cast<float>(degrees * M_PI / 180.0);
}

void Object2d::draw_debug_bounds()
{
    if (LineManager::instance == nullptr)
        return;
    const Rectangle<float> bounds = get_bounds();
    const Vector2<float> corners[4] = {bounds.top_left(), bounds.top_right(), bounds.bottom_right(),
                                       bounds.bottom_left()};
    const Color white(255, 255, 255, 255);
    for (int i = 0; i < 4; ++i)
    {
        const Vector2<float>& from = corners[i];
        // The modulo joins the last corner back to the first, closing the outline.
        const Vector2<float>& to = corners[(i + 1) % 4];
        LineManager::instance->draw_line(white, Vector3<float>(from.x, from.y, depth),
                                         Vector3<float>(to.x, to.y, depth), 1.0f);
    }
}
}
