#pragma once
#include "engine/core/Object.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <cstdint>

namespace Orvane
{
// An Object placed in 2D: position, depth (larger is drawn first, further back), an
// origin that is the pivot in unscaled pixels, rotation in radians, size, scale and flips.
// Draws nothing itself; sprites, texts and other drawables override draw.
class Object2d : public Object
{
public:
    // Values of flags; the whole byte goes to the sprite batch as its flip argument.
    static constexpr std::uint8_t FLIP_X = 2;
    static constexpr std::uint8_t FLIP_Y = 4;

    Object2d();

    virtual Vector2<float> get_scale() const;
    virtual void set_scale(float s);
    virtual void set_scale(float x, float y);
    virtual void set_scale(const Vector2<float>& value);
    virtual void scale_by(const Vector2<float>& factor); // component-wise
    virtual void set_flip_y(bool value);
    virtual void set_flip_x(bool value);
    virtual Vector2<float> get_scaled_size() const;
    // Setting a size in pixels resets the matching scale to 1, so the object ends up that size.
    virtual void set_width(float w);
    virtual void set_height(float h);
    virtual float get_width() const;        // scaled
    virtual float get_height() const;       // scaled
    virtual void set_size(const Vector2<float>& value);
    virtual void set_size(float w, float h);
    virtual void draw();
    // The axis-aligned bounds around the origin, scaled; rotation is not taken into account.
    virtual Rectangle<float> get_bounds() const;
    virtual bool contains(const Vector2<float>& point) const; // edges included
    virtual bool contains(float x, float y) const;

    bool is_flipped_x() const { return (flags & FLIP_X) != 0; }
    bool is_flipped_y() const { return (flags & FLIP_Y) != 0; }
    // Brings the angle into [0, 360) before converting to radians.
    void set_rotation_degrees(float degrees);
    // Outlines get_bounds in white at the object's depth, one pixel wide.
    void draw_debug_bounds();

    Vector2<float> position;
    float depth = 0.5f;
    Vector2<float> origin;
    float rotation = 0.0f;
    Vector2<float> size;
    Vector2<float> scale = Vector2<float>(1.0f, 1.0f);
    bool debug_bounds = false;
    std::uint8_t flags = 1;
};
}
