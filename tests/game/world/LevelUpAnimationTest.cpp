/*
 * Plays the level-up burst on the fixture's creature, steps it by hand and checks its particles
 * and the text told to the run.
 */
#include "game/world/LevelUpAnimation.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "game/world/GameObject.h"
#include "support/PlatformFixture.h"
#include "support/RecordingRunEvents.h"
#include "tests/game/world/LevelUpAnimationFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// What the run is told, beside the level-up burst and its creature.
class LevelUpAnimationTest : public LevelUpAnimationFixture
{
protected:
    TestSupport::RecordingRunEvents events;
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

// Three steps of 100 ms pass the emitter's life of 200 ms, so the first burst ends although its
// particles would live 5 s. A new play must drop those at once; 50 ms later one release has made
// 2. Each play shows one text, hence 2.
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
    // Must come before the animation is made, since the definition is looked up, and its absence
    // logged, during construction.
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
