#pragma once
#include "engine/core/Object2d.h"

namespace Orvane
{
class ParticleSystem2D;
}

namespace Murkhollow
{
class GameObject;

// The particle burst "level_up" on a creature that gains a level, with the floating text "Level up!". The creature
// keeps one, updates it every frame and draws it after itself. Nothing shows until the first play, and the burst
// stops showing once its emitters have run out.
// The burst follows the creature it was played on; the animation listens to that creature, so a creature that goes
// first leaves the burst where it was instead of a pointer to nothing.
class LevelUpAnimation : public Orvane::Object2d
{
public:
    static constexpr const char* DEFINITION_NAME = "level_up";
    static constexpr float TEXT_MS = 4000.0f;

    LevelUpAnimation();
    ~LevelUpAnimation() override;
    LevelUpAnimation(const LevelUpAnimation&) = delete;
    LevelUpAnimation& operator=(const LevelUpAnimation&) = delete;

    // Forgets the followed creature when it goes away.
    void unlink(Orvane::Reference* other) override;
    void draw() override;
    virtual void update(float& elapsed_ms);

    // Restarts the burst on the creature, just in front of it, and shows "Level up!" (translated) over it through
    // the in-game screen, when there is one.
    void play(GameObject* creature);

    // True from a play until the burst has run out.
    bool is_playing() const;
    Orvane::ParticleSystem2D* get_particles() const { return particles; }

private:
    void stop_following();
    // The burst stays where it is.
    void detach_particles();

    Orvane::ParticleSystem2D* particles = nullptr; // owned
    // The creature the burst follows, as the reference that tells when it goes away.
    Orvane::Reference* followed = nullptr;
};
} // namespace Murkhollow
