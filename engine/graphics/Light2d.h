#pragma once
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"

namespace Orvane
{
class Texture;

// A light on the 2D scene: a sprite whose texture is the light's glow, with a reach. The floor's light map reads
// the position, colour, radius and texture to build its lighting; the light's own draw only outlines it, as a
// filled fan through the primitive batch, for debugging. The texture is not owned.
class Light2d : public Sprite
{
public:
    static constexpr int OUTLINE_SEGMENTS = 20;

    Light2d(const Vector2<float>& at, const Color& light_color, float light_radius, float light_extent, Texture* glow);

    // An opaque yellow fan of radius `extent` around the position, whatever the light's colour; drawn at once.
    void draw() override;

    float radius = 0.0f; // pixels before the object's scale
    float extent = 0.0f; // side of the sprite quad and radius of the outline
};
} // namespace Orvane
