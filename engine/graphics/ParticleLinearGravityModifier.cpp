/*
 * Adds the same velocity change to a particle wherever it is, scaled by the time passed.
 */
#include "engine/graphics/ParticleLinearGravityModifier.h"
#include "engine/graphics/Particle.h"

namespace Orvane
{
ParticleLinearGravityModifier::ParticleLinearGravityModifier(const Vector2<float>& pull_direction, float pull_force)
    : ParticleModifier(ParticleModifierType_LinearGravity), direction(pull_direction), force(pull_force)
{
}

void ParticleLinearGravityModifier::apply(Particle& particle, const float& elapsed_seconds)
{
    // With the default direction (0, 1) and force 9.8, a step of 0.1 s adds 0.98 to velocity.y.
    const float amount = force * elapsed_seconds;
    last_step = Vector2<float>(direction.x * amount, direction.y * amount);
    particle.velocity.x += last_step.x;
    particle.velocity.y += last_step.y;
}

ParticleModifier* ParticleLinearGravityModifier::clone() const
{
    return new ParticleLinearGravityModifier(direction, force);
}
} // namespace Orvane
