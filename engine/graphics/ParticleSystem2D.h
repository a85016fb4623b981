#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Object2d.h"
#include "engine/core/StackVector.h"
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace Orvane
{
class ParticleEmitter;
class ParticleSystemDefs;

// A scene object made of the emitters of one particle definition; it may follow another object at an offset.
// Effects drop it once is_alive turns false.
class ParticleSystem2D : public Object2d, public AnimationController
{
public:
    ParticleSystem2D();
    ~ParticleSystem2D() override;
    ParticleSystem2D(const ParticleSystem2D&) = delete;
    ParticleSystem2D& operator=(const ParticleSystem2D&) = delete;

    // Forgets the followed object when it goes away.
    void unlink(Reference* other) override;
    void draw() override;
    void update(float& elapsed) override;

    // No listener link is made: the owner tells the system when the target goes (through unlink).
    void attach_to(Object2d* target, const Vector2<float>& at_offset);
    void load_definition(const std::string& definition_name);
    void apply_definition(ParticleSystemDefs* defs);
    void clear_emitters();
    // A reset spare or a new emitter; the caller appends it to the emitters.
    ParticleEmitter* new_emitter();
    // Particles still in flight do not count.
    bool is_alive() const;
    void kill_particles();

    bool attached = false;
    Vector2<float> offset;
    Object2d* followed = nullptr;
    std::vector<ParticleEmitter*> emitters;
    Vector2<float> last_position;
    StackVector<ParticleEmitter*> spare_emitters;
};
} // namespace Orvane
