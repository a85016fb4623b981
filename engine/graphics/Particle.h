#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace Orvane
{
// One particle of an emitter's pool; dead ones are neither moved nor drawn and can be released again.
class Particle
{
public:
    virtual ~Particle() = default;

    float life = 100.0f;
    float life_left = 100.0f;
    Vector2<float> position;
    // Pixels per 16.6 ms.
    Vector2<float> velocity;
    Color color = Color(255, 255, 255, 255);
    float scale = 1.0f;
    float rotation = 0.0f;
    bool dead = true;
};
} // namespace Orvane
