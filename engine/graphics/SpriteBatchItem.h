#pragma once
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

namespace Orvane
{
class Mesh;
class ParticleEmitter;
class Texture;

enum SpriteBatchItemKind
{
    SpriteBatchItem_Quad = 0,
    SpriteBatchItem_Particles = 1,
    SpriteBatchItem_Mesh = 2,
};

// One queued draw of the sprite batch. Records are reused frame after frame: a queueing call overwrites the
// fields its kind reads, and the others keep older values. Pointers are not owned.
struct SpriteBatchItem
{
    Texture* texture = nullptr;           // none = untextured
    Rectangle<float> destination;         // x, y = position; width, height = unscaled size
    Rectangle<float> source;              // texture pixels; kept, not used when drawing
    Rectangle<float> texture_coordinates; // left u, top v, right u, bottom v (not x, y, width, height)
    Color color = Color(255, 255, 255, 255);
    float rotation = 0.0f; // radians
    Vector2<float> origin; // pixels of the unscaled size
    int flip = 0;          // Object2d::FLIP_X mirrored horizontally, FLIP_Y vertically
    float depth = 0.0f;    // larger = farther back
    Vector2<float> scale = Vector2<float>(1.0f, 1.0f);
    int blend_mode = 1;
    ParticleEmitter* emitter = nullptr; // kind 1 only
    int kind = SpriteBatchItem_Quad;
    Mesh* mesh = nullptr; // kind 2 only
    int order = 0;        // place in its group's queue, 0 first: equal depths are drawn in this order
};
} // namespace Orvane
