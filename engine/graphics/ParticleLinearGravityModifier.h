#pragma once
#include "engine/graphics/ParticleModifier.h"

namespace Orvane
{
// A constant pull in one direction, like gravity or wind.
class ParticleLinearGravityModifier : public ParticleModifier
{
public:
    ParticleLinearGravityModifier() : ParticleModifier(ParticleModifierType_LinearGravity) {}
    ParticleLinearGravityModifier(const Vector2<float>& pull_direction, float pull_force);

    void apply(Particle& particle, const float& elapsed_seconds) override;
    ParticleModifier* clone() const override;

    // Not normalised: its length scales the force.
    Vector2<float> direction = Vector2<float>(0.0f, 1.0f);
    float force = 9.8f;
    Vector2<float> last_step;
};
} // namespace Orvane
