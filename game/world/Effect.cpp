#include "game/world/Effect.h"
#include "engine/core/AnimationManager.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteAnimation.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
// A projectile covers 64 pixels, one tile, in 300 ms.
constexpr float PROJECTILE_MS_PER_PIXEL = 300.0f / 64.0f;
} // namespace

Effect::Effect(Orvane::ParticleSystemDefs* definition) : mode(Effect_Particles)
{
    particles = new Orvane::ParticleSystem2D();
    particles->apply_definition(definition);
    // The system runs from this effect's update only; registered on its own it would advance twice a frame.
    particles->auto_register = false;
    set_enabled(true);
}

Effect::Effect(const std::string& sheet, const std::string& image, bool animated)
{
    if (animated)
    {
        mode = Effect_Animation;
        play_animation(sheet, image, true);
        set_enabled(true);
    }
    else
    {
        mode = Effect_Static;
        set_sprite(sheet, image);
    }
}

Effect::Effect(float duration_ms, const std::string& sheet, const std::string& image)
    : Sprite(sheet, image), mode(Effect_Timed), duration(duration_ms)
{
    set_enabled(true);
}

Effect::~Effect()
{
    set_enabled(false);
    if (particles != nullptr)
    {
        Orvane::ParticleSystem2D* owned = particles;
        particles = nullptr;
        owned->release();
    }
}

void Effect::draw()
{
    if (mode != Effect_Particles)
    {
        Sprite::draw();
        return;
    }
    if (particles == nullptr || !visible)
        return;
    particles->depth = depth;
    particles->position = position;
    particles->draw();
}

void Effect::on_animation_finished()
{
    // An effect ends once: a finish from inside the callback, or a second finish on an effect that is not deleted
    // by its release, finds it over.
    if (ended)
        return;
    ended = true;
    set_enabled(false);
    if (has_callback && !end_callback.is_empty())
        end_callback(this);
    release();
}

void Effect::set_end_callback(const EndCallback& callback)
{
    end_callback = callback;
    has_callback = true;
}

void Effect::finish()
{
    on_animation_finished();
}

void Effect::update(float& elapsed_ms)
{
    if (ended)
        return;
    elapsed += elapsed_ms;
    switch (mode)
    {
    case Effect_Particles:
        if (particles != nullptr)
        {
            // Placed before it runs, so the first particles leave from where the effect stands and not from where
            // the system was before the effect was placed.
            particles->position = position;
            particles->update(elapsed_ms);
        }
        if (particles == nullptr || !particles->is_alive())
            finish();
        break;
    case Effect_Timed:
        if (elapsed > duration)
            finish();
        break;
    case Effect_Animation:
        if (animation_cannot_finish())
            finish();
        break;
    case Effect_Static:
        break;
    }
}

bool Effect::animation_cannot_finish() const
{
    return animation == nullptr || animation->definition == nullptr || animation->definition->frames.empty();
}

void Effect::launch(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to)
{
    const Orvane::Vector2<float> way = to - from;
    rotation = std::atan2(way.y, way.x);
    position = from;
    const float distance = std::sqrt(way.x * way.x + way.y * way.y);
    if (Orvane::AnimationManager::instance == nullptr)
        return;
    const cb::Callback1<void, Orvane::Object2d*> arrived(this, &Effect::on_arrived);
    Orvane::AnimationManager::instance->start_move_to(this, to, distance * PROJECTILE_MS_PER_PIXEL, false, &arrived);
}

void Effect::on_arrived(Orvane::Object2d*)
{
    // Its flight is also over when the effect itself goes: its release tells its listeners, and must not be run
    // a second time from inside itself.
    if (released)
        return;
    finish();
}
} // namespace Murkhollow
