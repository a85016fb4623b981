#pragma once
#include "engine/core/Reference.h"
#include "engine/core/Vector2.h"

namespace Orvane
{
class Particle;

enum ParticleModifierType
{
    ParticleModifierType_LinearGravity = 1,
    ParticleModifierType_RadialGravity = 2,
};

// A force that changes particle velocities while an emitter updates. Definitions keep the originals; every emitter
// gets its own clones, so moving one system's forces never moves another's.
class ParticleModifier : public Reference
{
public:
    explicit ParticleModifier(int modifier_type) : type(modifier_type) {}
    ~ParticleModifier() override = default;

    virtual void apply(Particle& particle, const float& elapsed_seconds) = 0;
    virtual ParticleModifier* clone() const = 0;
    virtual void move_by(const Vector2<float>& offset);

    int get_type() const { return type; }

private:
    int type;
};
} // namespace Orvane
