#pragma once
// The level-up burst's definition, and a creature to play it on with no run on screen: the interface's test puts the
// game screen beside it for the text it shows.
#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "game/world/GameObject.h"
#include "game/world/LevelUpAnimation.h"
#include "support/PlatformFixture.h"

// Registers "level_up" as one emitter that releases 2 particles every 50 ms for 200 ms, each living released_life
// ms; still ones (no speed, no variation in speed or life) where `still`.
inline void add_level_up_burst(Orvane::ResourceManager& resources, float released_life, bool still)
{
    auto* defs = new Orvane::ParticleSystemDefs();
    defs->name = Murkhollow::LevelUpAnimation::DEFINITION_NAME;
    Orvane::ParticleEmitterDef burst;
    burst.repeat = false;
    burst.emitter_life = 200.0f;
    burst.trigger_frequency = 50.0f;
    burst.release_quantity = 2;
    if (still)
    {
        burst.released_speed = 0.0f;
        burst.released_speed_variation = 0.0f;
        burst.released_life_variation = 0.0f;
    }
    burst.released_life = released_life;
    defs->definitions.push_back(burst);
    resources.add_resource(Orvane::ResourceType_ParticleSystemDefs, defs);
}

// A still "level_up" burst whose particles live 5 s, and a creature of 32 x 48 standing at (300, 200) at depth 0.6.
class LevelUpAnimationFixture : public TestSupport::PlatformFixture
{
protected:
    LevelUpAnimationFixture()
    {
        add_level_up_burst(resources, 5000.0f, true);
        creature.position = Orvane::Vector2<float>(300.0f, 200.0f);
        creature.set_size(32.0f, 48.0f);
        creature.depth = 0.6f;
        logger.lines.clear();
    }

    const Orvane::ParticleEmitter& emitter(const Murkhollow::LevelUpAnimation& animation) const
    {
        return *animation.get_particles()->emitters.at(0);
    }

    Orvane::ResourceManager resources;
    Orvane::AnimationManager animations;
    Murkhollow::GameObject creature{Murkhollow::Object_Entity};
};
