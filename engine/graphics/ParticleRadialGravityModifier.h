#pragma once
#include "engine/graphics/ParticleModifier.h"

namespace Orvane
{
// Pulls particles that are strictly closer than `radius` towards a point.
class ParticleRadialGravityModifier : public ParticleModifier
{
public:
    ParticleRadialGravityModifier() : ParticleModifier(ParticleModifierType_RadialGravity) {}
    ParticleRadialGravityModifier(const Vector2<float>& centre, float pull_strength, float reach);

    void apply(Particle& particle, const float& elapsed_seconds) override;
    ParticleModifier* clone() const override;
    void move_by(const Vector2<float>& offset) override;

    void set_radius(float reach);
    float get_radius() const { return radius; }
    float get_radius_squared() const { return radius_squared; }

    Vector2<float> position;
    // Velocity change per second.
    float strength = 10.0f;

private:
    float radius = 50.0f;
    float radius_squared = 2500.0f;
};
} // namespace Orvane
