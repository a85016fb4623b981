/*
 * Pulls particles inside a radius towards a centre that moves with the emitter. The pull is
 * equally strong at any distance within reach, and the squared radius is stored so that particles
 * out of reach cost no square root.
 */
#include "engine/graphics/ParticleRadialGravityModifier.h"
#include "engine/graphics/Particle.h"

#include <cmath>

namespace Orvane
{
ParticleRadialGravityModifier::ParticleRadialGravityModifier(const Vector2<float>& centre, float pull_strength,
                                                             float reach)
    : ParticleModifier(ParticleModifierType_RadialGravity), position(centre), strength(pull_strength)
{
    set_radius(reach);
}

void ParticleRadialGravityModifier::set_radius(float reach)
{
    radius = reach;
    radius_squared = reach * reach;
}

void ParticleRadialGravityModifier::apply(Particle& particle, const float& elapsed_seconds)
{
    const float dx = position.x - particle.position.x;
    const float dy = position.y - particle.position.y;
    const float distance_squared = dx * dx + dy * dy;
    // A particle sitting on the centre has no direction to be pulled in; normalising would make its velocity NaN.
    if (distance_squared >= radius_squared || distance_squared <= 0.0f)
        return;
    // Dividing by the distance leaves only the direction of (dx, dy). For an offset of (3, 4),
    // strength 10 and 0.1 s, scale is 0.2 and the velocity gains (0.6, 0.8), a length of 1.
    const float scale = strength * elapsed_seconds / std::sqrt(distance_squared);
    particle.velocity.x += dx * scale;
    particle.velocity.y += dy * scale;
}

ParticleModifier* ParticleRadialGravityModifier::clone() const
{
    return new ParticleRadialGravityModifier(position, strength, radius);
}

void ParticleRadialGravityModifier::move_by(const Vector2<float>& offset)
{
    position.x += offset.x;
    position.y += offset.y;
}
} // namespace Orvane
