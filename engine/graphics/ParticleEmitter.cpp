/*
 * Runs a fixed pool of particles through emission, forces, movement and death. An update counts
 * down the emitter's life and trigger timer, lets emit revive dead pool entries when the timer has
 * run out, then passes the live ones through the modifiers and update_particle. Dead entries stay
 * in the pool for reuse, and alive_count follows releases and deaths. Times are in milliseconds,
 * except the seconds handed to modifiers.
 */
#include "engine/graphics/ParticleEmitter.h"

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/ParticleModifier.h"
#include "engine/graphics/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{
ParticleEmitter::ParticleEmitter() : particles(50)
{
}

ParticleEmitter::~ParticleEmitter()
{
    for (bool& enabled : curve_enabled)
        enabled = false;
    release_modifiers();
}

void ParticleEmitter::release_modifiers()
{
    for (ParticleModifier* modifier : modifiers)
    {
        if (modifier != nullptr)
            modifier->release();
    }
    modifiers.clear();
}

void ParticleEmitter::draw()
{
    if (SpriteBatch::instance == nullptr)
        return;
    SpriteBatch::instance->draw_particles(this, source, uv, origin, flags, depth, blend_mode);
}

void ParticleEmitter::random_direction(Vector2<float>& offset, Vector2<float>& direction)
{
    (void)offset;
    float angle = random_float(-3.1415927f, 3.1415927f);
    // Sine and cosine of one angle give a vector of length 1, so the speed drawn in emit is the
    // particle's actual speed. The offset stays as the caller set it, zero in emit.
    direction = Vector2<float>(std::sin(angle), std::cos(angle));
}

void ParticleEmitter::spawn_offset(const Vector2<float>& at, const Vector2<float>& direction, Vector2<float>& offset)
{
    (void)at;
    (void)direction;
    offset = Vector2<float>(0.0f, 0.0f);
}

void ParticleEmitter::update(float& elapsed)
{
    // Counted down only until it drops below zero, where is_active turns false for an emitter that
    // does not repeat.
    if (life_left >= 0.0f)
        life_left -= elapsed;
    if (trigger_timer > 0.0f)
        trigger_timer -= elapsed;
    if (trigger_timer <= 0.0f && (life_left > 0.0f || repeat))
    {
        alive_count += emit(elapsed);
        // Restarting from the full interval drops any overshoot, and an update releases at most
        // one batch. With an interval of 100 and updates of 16.6 ms, six updates leave 0.4 and the
        // seventh triggers, 116.2 ms after the last batch.
        trigger_timer = trigger_frequency;
    }
    float seconds = elapsed / 1000.0f;
    int count = std::min<int>(max_particles, static_cast<int>(particles.size()));
    for (int i = 0; i < count; i++)
    {
        Particle& particle = particles[i];
        if (particle.dead)
            continue;
        // Forces come before the move, so the changed velocity already counts in this update, also
        // for particles released just above.
        for (ParticleModifier* modifier : modifiers)
            modifier->apply(particle, seconds);
        update_particle(particle, elapsed);
        if (particle.dead)
            alive_count--;
    }
}

int ParticleEmitter::emit(float& elapsed)
{
    (void)elapsed;
    int released = 0;
    int count = std::min<int>(max_particles, static_cast<int>(particles.size()));
    for (int i = 0; i < count && released < release_quantity; i++)
    {
        Particle& particle = particles[i];
        if (!particle.dead)
            continue;
        Vector2<float> offset(0.0f, 0.0f);
        Vector2<float> direction(0.0f, 0.0f);
        random_direction(offset, direction);
        particle.position = position + offset;
        float speed =
            random_float(released_speed - released_speed_variation, released_speed + released_speed_variation) / 100.0f;
        particle.velocity = direction * speed;
        // A variation larger than the life could draw a negative value; clamped to 0, the particle
        // dies in its first update.
        particle.life = std::max(
            0.0f, random_float(released_life - released_life_variation, released_life + released_life_variation));
        particle.life_left = particle.life;
        particle.color = color;
        particle.color.a = saturate_to_int(released_alpha * 255.0f);
        particle.scale =
            random_float(released_scale - released_scale_variation, released_scale + released_scale_variation);
        particle.rotation = random_float(released_rotation - released_rotation_variation,
                                         released_rotation + released_rotation_variation);
        particle.dead = false;
        released++;
    }
    return released;
}

void ParticleEmitter::update_particle(Particle& particle, float elapsed)
{
    particle.position += particle.velocity * (elapsed / 16.6f);
    // A particle without life has lived all of it: 0/0 would give no fraction at all.
    float p = particle.life > 0.0f ? 1.0f - particle.life_left / particle.life : 1.0f;
    for (int c = 0; c < ParticleCurve_Count; c++)
    {
        if (!curve_enabled[c])
            continue;
        // An enabled curve holds at least two steps, so the first and last can be read unchecked.
        const std::vector<ParticleCurveStep>& steps = curves[c];
        size_t n = steps.size();
        ParticleCurveStep lo(0.0f, steps[0].second);
        ParticleCurveStep hi(1.0f, steps[n - 1].second);
        for (size_t j = 0; j + 1 < n; j++)
        {
            // The first step later than p closes the segment, which needs ascending times. With
            // steps (0, 0), (0.5, 200), (1, 100) and p 0.25, the segment runs from (0, 0) to (0.5,
            // 200) and v is about 100.
            if (steps[j + 1].first > p)
            {
                lo = steps[j];
                hi = steps[j + 1];
                break;
            }
        }
        float v = (p - lo.first) / (hi.first + 1e-7f - lo.first) * (hi.second - lo.second) + lo.second;
        switch (c)
        {
        case ParticleCurve_Red:
            particle.color.r = saturate_to_int(v);
            break;
        case ParticleCurve_Green:
            particle.color.g = saturate_to_int(v);
            break;
        case ParticleCurve_Blue:
            particle.color.b = saturate_to_int(v);
            break;
        case ParticleCurve_Scale:
            particle.scale = v;
            break;
        case ParticleCurve_Alpha:
            particle.color.a = saturate_to_int(v);
            break;
        default:
            break;
        }
    }
    // Taken off after the curves, so a new particle with some life is first shaped at fraction 0.
    particle.life_left -= elapsed;
    if (particle.life_left <= 0.0f)
        particle.dead = true;
}

void ParticleEmitter::set_max_particles(int n)
{
    // Resizing keeps existing entries, so they are marked dead first to agree with the zeroed
    // alive_count; entries the resize adds start dead.
    for (Particle& particle : particles)
        particle.dead = true;
    if (n < 0)
        n = 0;
    if (n > MAX_PARTICLES)
    {
        log_message(LogLevel_Warning,
                    format_string("Particle emitter %s: %i particles asked, %i kept", name.c_str(), n, MAX_PARTICLES));
        n = MAX_PARTICLES;
    }
    max_particles = n;
    particles.resize(static_cast<size_t>(n));
    alive_count = 0;
}

void ParticleEmitter::add_modifier(ParticleModifier* modifier)
{
    if (modifier != nullptr)
        modifiers.push_back(modifier);
}

void ParticleEmitter::add_step(int curve, float time, float value)
{
    if (curve < 0 || curve >= ParticleCurve_Count)
        return;
    std::vector<ParticleCurveStep>& steps = curves[curve];
    steps.emplace_back(time, value);
    // Steps may be added in any order; equal times keep the order of adding.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const ParticleCurveStep& a, const ParticleCurveStep& b) { return a.first < b.first; });
    if (steps.size() >= 2)
        curve_enabled[curve] = true;
}

void ParticleEmitter::restart()
{
    for (Particle& particle : particles)
        particle.dead = true;
    alive_count = 0;
    trigger_timer = 0.0f;
    life_left = life;
}

void ParticleEmitter::reset()
{
    restart();
    for (int c = 0; c < ParticleCurve_Count; c++)
    {
        // Cleared together with the flag: an enabled curve without steps would make
        // update_particle read from an empty vector.
        curves[c].clear();
        curve_enabled[c] = false;
    }
    release_modifiers();
}

bool ParticleEmitter::is_active() const
{
    return repeat || life_left >= 0.0f;
}

void ParticleEmitter::move_to(const Vector2<float>& to)
{
    // Measured before position changes; afterwards the shift would be zero and radial centres
    // would stay behind.
    Vector2<float> delta = to - position;
    for (ParticleModifier* modifier : modifiers)
        modifier->move_by(delta);
    position = to;
}
} // namespace Orvane
