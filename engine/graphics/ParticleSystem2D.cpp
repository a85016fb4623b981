/*
 * Builds a set of emitters from a particle definition and drives them as one object. Applying a
 * definition retires the current emitters to a spare list, takes reset ones back from it or
 * creates new ones, and copies the settings, forces and curves into them. An update first settles
 * the system's position, then hands any change to the emitters, then advances them. The system
 * holds the emitters in both lists and releases them when destroyed.
 */
#include "engine/graphics/ParticleSystem2D.h"

#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleModifier.h"
#include "engine/graphics/ParticleSystemDefs.h"

#include <algorithm>
#include <cstdint>

namespace Orvane
{
ParticleSystem2D::ParticleSystem2D()
{
    name = "Unnamed Particle System2D";
    last_position = position;
}

ParticleSystem2D::~ParticleSystem2D()
{
    // An emitter is in one of the two lists at a time, so each is released once.
    for (ParticleEmitter* emitter : emitters)
        emitter->release();
    emitters.clear();
    for (ParticleEmitter* emitter : spare_emitters)
        emitter->release();
    spare_emitters.clear();
    set_enabled(false);
}

void ParticleSystem2D::unlink(Reference* other)
{
    if (followed != nullptr && static_cast<Reference*>(followed) == other)
    {
        followed = nullptr;
        attached = false;
    }
    Object2d::unlink(other);
}

void ParticleSystem2D::draw()
{
    for (ParticleEmitter* emitter : emitters)
    {
        // Copied at each draw so that a changed system depth reaches the emitters.
        emitter->depth = depth;
        emitter->draw();
    }
}

void ParticleSystem2D::update(float& elapsed)
{
    // Done before the comparison below, so the emitters follow the target's move in the same
    // update.
    if (attached && followed != nullptr)
        position = followed->position + offset;
    // Until the system's position changes, each emitter keeps the one from its definition.
    if (position.x != last_position.x || position.y != last_position.y)
    {
        last_position = position;
        for (ParticleEmitter* emitter : emitters)
            emitter->move_to(position);
    }
    for (ParticleEmitter* emitter : emitters)
        emitter->update(elapsed);
}

void ParticleSystem2D::attach_to(Object2d* target, const Vector2<float>& at_offset)
{
    attached = true;
    followed = target;
    offset = at_offset;
}

void ParticleSystem2D::load_definition(const std::string& definition_name)
{
    Resource* found =
        ResourceManager::instance != nullptr ? ResourceManager::instance->get_particle_defs(definition_name) : nullptr;
    // Returning here leaves the emitters of the previous definition running.
    if (found == nullptr)
    {
        log_message(0, "Could not find ParticleSystemDefs called '" + definition_name + "'");
        return;
    }
    apply_definition(static_cast<ParticleSystemDefs*>(found));
}

void ParticleSystem2D::apply_definition(ParticleSystemDefs* defs)
{
    if (defs == nullptr)
        return;
    clear_emitters();
    // One budget for the whole system, however many emitters the file lists; the first emitters keep theirs.
    int budget = ParticleEmitter::MAX_PARTICLES;
    // Summed in 64 bits, as the requests of several emitters together could overflow an int.
    int64_t asked = 0;
    for (const ParticleEmitterDef& def : defs->definitions)
    {
        asked += std::max(def.max_particles, 0);
        ParticleEmitter* e = new_emitter();
        emitters.push_back(e);
        e->name = def.name;
        if (!def.sheet.empty())
            e->set_sprite(def.sheet, def.image);
        else if (!def.image.empty())
            e->set_texture(def.image);
        e->position = def.position;
        // Requests of 50000, 20000 and 100 are granted 50000, 15536 and 0. A grant never exceeds
        // MAX_PARTICLES, so the emitter's own warning stays quiet and the one after the loop
        // reports the total.
        int granted = std::clamp(def.max_particles, 0, budget);
        budget -= granted;
        e->set_max_particles(granted);
        e->repeat = def.repeat;
        e->life = def.emitter_life;
        // Set along with life, because the reset of a reused emitter filled it from the previous
        // definition's life.
        e->life_left = def.emitter_life;
        e->trigger_frequency = def.trigger_frequency;
        e->release_quantity = def.release_quantity;
        e->color = def.color;
        e->released_alpha = def.released_alpha;
        e->released_rotation = def.released_rotation;
        e->released_rotation_variation = def.released_rotation_variation;
        e->released_scale = def.released_scale;
        e->released_scale_variation = def.released_scale_variation;
        e->released_speed = def.released_speed;
        e->released_speed_variation = def.released_speed_variation;
        e->released_life = def.released_life;
        e->released_life_variation = def.released_life_variation;
        e->blend_mode = def.blend_mode;
        for (ParticleModifier* modifier : def.modifiers)
        {
            // The emitter releases its modifiers, so it gets a clone and the definition keeps the
            // original.
            if (modifier != nullptr)
                e->add_modifier(modifier->clone());
        }
        for (int c = 0; c < ParticleCurve_Count; c++)
        {
            for (const ParticleCurveStep& step : def.curves[c])
                e->add_step(c, step.first, step.second);
        }
    }
    if (asked > ParticleEmitter::MAX_PARTICLES)
        log_message(LogLevel_Warning,
                    format_string("Particle system %s: %lld particles asked, %i kept", defs->name.c_str(),
                                  static_cast<long long>(asked), ParticleEmitter::MAX_PARTICLES));
}

void ParticleSystem2D::clear_emitters()
{
    // Kept instead of released, so new_emitter can reuse them with their particle pools.
    for (ParticleEmitter* emitter : emitters)
        spare_emitters.push_back(emitter);
    emitters.clear();
}

ParticleEmitter* ParticleSystem2D::new_emitter()
{
    ParticleEmitter* emitter = spare_emitters.take_back();
    if (emitter == nullptr)
        emitter = new ParticleEmitter();
    // Needed for spares: add_modifier and add_step append, so old forces and curves would mix with
    // the new ones.
    emitter->reset();
    return emitter;
}

bool ParticleSystem2D::is_alive() const
{
    if (emitters.empty())
        return false;
    for (const ParticleEmitter* emitter : emitters)
    {
        // One inactive emitter is enough to end the whole system, even while others still emit.
        if (!emitter->is_active())
            return false;
    }
    return true;
}

void ParticleSystem2D::kill_particles()
{
    // A restart also refills the emitter's life and zeroes its timer, so emission can begin again
    // at the next update.
    for (ParticleEmitter* emitter : emitters)
        emitter->restart();
}
} // namespace Orvane
