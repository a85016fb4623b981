#pragma once
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/ParticleEmitterDef.h"

#include <cstdint>
#include <vector>

namespace Orvane
{
class ParticleModifier;

// A sprite whose image is the particle image: keeps a fixed pool of particles, releases batches of them on a timer,
// moves them, applies its forces, shapes them along curves over their lives and draws the live ones as one batch item.
class ParticleEmitter : public Sprite
{
public:
    ParticleEmitter();
    ~ParticleEmitter() override;
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    void draw() override;
    virtual void random_direction(Vector2<float>& offset, Vector2<float>& direction);
    virtual void spawn_offset(const Vector2<float>& at, const Vector2<float>& direction, Vector2<float>& offset);
    virtual void update(float& elapsed);
    // Releases up to release_quantity dead particles; answers how many.
    virtual int emit(float& elapsed);

    // The most particles one system may hold, over all its emitters: a particle file asking for more would
    // otherwise size a pool of gigabytes.
    static constexpr int MAX_PARTICLES = 65536;

    // n is clamped to 0..MAX_PARTICLES, with a log line when it was larger.
    void set_max_particles(int n);
    // The emitter owns the modifier from now on.
    void add_modifier(ParticleModifier* modifier);
    // A curve shapes nothing until it holds two steps.
    void add_step(int curve, float time, float value);
    void restart();
    void reset();
    bool is_active() const;
    // Radial forces move along with the emitter.
    void move_to(const Vector2<float>& to);
    void update_particle(Particle& particle, float elapsed);

    std::vector<ParticleModifier*> modifiers;
    std::vector<Particle> particles;
    bool repeat = true;
    float life_left = 0.0f;
    float trigger_frequency = 100.0f;
    int32_t release_quantity = 10;
    Color color = Color(255, 255, 255, 255);
    float released_alpha = 0.2f;
    float released_rotation = 0.0f;
    float released_rotation_variation = 0.0f;
    float released_scale = 5.0f;
    float released_scale_variation = 0.5f;
    float released_speed = 100.0f;
    float released_speed_variation = 10.0f;
    float released_life = 600.0f;
    float released_life_variation = 10.0f;
    int32_t blend_mode = 2;
    bool curve_enabled[ParticleCurve_Count] = {false, false, false, false, false};
    std::vector<ParticleCurveStep> curves[ParticleCurve_Count];
    int32_t max_particles = 50;
    int32_t alive_count = 0;
    float trigger_timer = 0.0f;
    float life = 0.0f;

private:
    void release_modifiers();
};
} // namespace Orvane
