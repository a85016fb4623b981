#include "game/world/LevelUpAnimation.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "game/data/Localization.h"
#include "game/rules/RunEvents.h"
#include "game/world/CharacterIndications.h"
#include "game/world/GameObject.h"

namespace Murkhollow
{
namespace
{
// Just in front of the creature: a smaller depth is drawn later.
constexpr float IN_FRONT = 0.000001f;
} // namespace

LevelUpAnimation::LevelUpAnimation()
{
    name = "LevelUpAnimation";
    particles = new Orvane::ParticleSystem2D();
    // The creature updates the burst through this object; registered with the manager as well, it would run twice
    // as fast. Enabled it is only marked as playing.
    particles->auto_register = false;
    particles->load_definition(DEFINITION_NAME);
}

LevelUpAnimation::~LevelUpAnimation()
{
    stop_following();
    if (particles != nullptr)
    {
        Orvane::ParticleSystem2D* owned = particles;
        particles = nullptr;
        owned->release();
    }
}

void LevelUpAnimation::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == followed)
    {
        followed = nullptr;
        detach_particles();
    }
    Object2d::unlink(other);
}

void LevelUpAnimation::stop_following()
{
    if (followed == nullptr)
        return;
    followed->remove_listener(this);
    followed = nullptr;
    detach_particles();
}

void LevelUpAnimation::detach_particles()
{
    // Cleared here rather than through the system's unlink, which would look at the creature as an Object2d while
    // it may be half destroyed.
    if (particles == nullptr)
        return;
    particles->followed = nullptr;
    particles->attached = false;
}

bool LevelUpAnimation::is_playing() const
{
    return particles != nullptr && particles->is_enabled() && particles->is_alive();
}

void LevelUpAnimation::draw()
{
    if (visible && is_playing())
        particles->draw();
}

void LevelUpAnimation::update(float& elapsed_ms)
{
    if (!is_playing())
    {
        if (particles != nullptr && particles->is_enabled())
            particles->set_enabled(false);
        return;
    }
    particles->update(elapsed_ms);
}

void LevelUpAnimation::play(GameObject* creature)
{
    if (creature == nullptr)
        return;
    stop_following();
    particles->set_enabled(true);
    particles->kill_particles();
    particles->attach_to(creature, Orvane::Vector2<float>(0.0f, 0.0f));
    followed = creature;
    followed->add_listener(this);
    particles->depth = creature->depth - IN_FRONT;

    RunEvents::get().show_floating_text(Indication_LevelUp, creature, translated("Level up!"), TEXT_MS);
}
} // namespace Murkhollow
