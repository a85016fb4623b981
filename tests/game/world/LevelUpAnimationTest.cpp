#include "game/world/LevelUpAnimation.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "game/world/GameObject.h"
#include "support/PlatformFixture.h"
#include "support/RecordingRunEvents.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// What the run is told, and a "level_up" definition of one still emitter that releases 2 particles every 50 ms for
// 200 ms. The creature is 32 x 48, standing at (300, 200) at depth 0.6.
class LevelUpAnimationTest : public TestSupport::PlatformFixture
{
protected:
    LevelUpAnimationTest()
    {
        auto* defs = new Orvane::ParticleSystemDefs();
        defs->name = LevelUpAnimation::DEFINITION_NAME;
        Orvane::ParticleEmitterDef burst;
        burst.repeat = false;
        burst.emitter_life = 200.0f;
        burst.trigger_frequency = 50.0f;
        burst.release_quantity = 2;
        burst.released_speed = 0.0f;
        burst.released_speed_variation = 0.0f;
        burst.released_life = 5000.0f;
        burst.released_life_variation = 0.0f;
        defs->definitions.push_back(burst);
        resources.add_resource(Orvane::ResourceType_ParticleSystemDefs, defs);
        creature.position = Vector2<float>(300.0f, 200.0f);
        creature.set_size(32.0f, 48.0f);
        creature.depth = 0.6f;
        logger.lines.clear();
    }

    const Orvane::ParticleEmitter& emitter(const LevelUpAnimation& animation) const
    {
        return *animation.get_particles()->emitters.at(0);
    }

    Orvane::ResourceManager resources;
    Orvane::AnimationManager animations;
    TestSupport::RecordingRunEvents events;
    GameObject creature{Object_Entity};
};

TEST_F(LevelUpAnimationTest, NothingRunsBeforeTheFirstPlay)
{
    LevelUpAnimation animation;
    float ms = 50.0f;
    for (int i = 0; i < 3; ++i)
        animation.update(ms);
    EXPECT_FALSE(animation.is_playing());
    EXPECT_EQ(emitter(animation).alive_count, 0) << "a new creature shows no burst";
}

TEST_F(LevelUpAnimationTest, PlayingAgainRestartsTheBurst)
{
    LevelUpAnimation animation;
    animation.play(&creature);
    float ms = 100.0f;
    for (int i = 0; i < 3; ++i)
        animation.update(ms);
    ASSERT_FALSE(animation.is_playing());

    animation.play(&creature);
    EXPECT_TRUE(animation.is_playing());
    EXPECT_EQ(emitter(animation).alive_count, 0);
    ms = 50.0f;
    animation.update(ms);
    EXPECT_EQ(emitter(animation).alive_count, 2);
    EXPECT_EQ(events.floating_texts.size(), 2u);
}

TEST_F(LevelUpAnimationTest, MissingDefinitionIsLoggedAndOnlyTheTextShows)
{
    resources.clear_resources();
    LevelUpAnimation animation;
    EXPECT_TRUE(logger.has("0:Could not find ParticleSystemDefs called 'level_up'"));
    animation.play(&creature);
    float ms = 50.0f;
    animation.update(ms);
    EXPECT_FALSE(animation.is_playing());
    EXPECT_EQ(events.floating_texts.size(), 1u);
}
} // namespace
