/*
 * Plays the level-up animation on a creature while a game screen is up, and checks both things it
 * produces: a particle burst and a floating text in the screen's layer. play() starts both, after
 * which the burst advances only through the animation's own update(), not through the shared
 * manager. The animation follows the creature's position for as long as the creature exists, and
 * either of the two may be destroyed first.
 */
#include "game/world/LevelUpAnimation.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "game/play/GameScreen.h"
#include "game/world/GameObject.h"
#include "support/PlatformFixture.h"
#include "tests/game/world/LevelUpAnimationFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A run on screen, whose floating-text layer shows the level-up text, beside the level-up burst and its creature.
class LevelUpAnimationOnScreenTest : public LevelUpAnimationFixture
{
protected:
    // Entering the scenes comes first because play() puts its text into the screen's layer. The
    // log is then emptied of what the entry wrote.
    LevelUpAnimationOnScreenTest()
    {
        screen.enter_scenes();
        logger.lines.clear();
    }
    ~LevelUpAnimationOnScreenTest() override { screen.shutdown(); }

    // Every particle in flight is at `where` (they do not move).
    static bool all_at(const Orvane::ParticleEmitter& emitter, const Vector2<float>& where, int expected)
    {
        int found = 0;
        for (const Orvane::Particle& particle : emitter.particles)
        {
            // Dead particles stay in the list with their old positions, so they must not count or
            // spoil the comparison.
            if (particle.dead)
                continue;
            if (particle.position != where)
                return false;
            ++found;
        }
        return found == expected;
    }

    GameScreen screen;
};

TEST_F(LevelUpAnimationOnScreenTest, PlayBurstsOnTheCreatureJustInFrontOfItAndSaysLevelUp)
{
    LevelUpAnimation animation;
    animation.play(&creature);
    EXPECT_TRUE(animation.is_playing());
    // A smaller depth is nearer the viewer. The gap is kept below 2e-6 so that hardly anything
    // else can fall between the burst and its creature.
    EXPECT_LT(animation.get_particles()->depth, creature.depth);
    EXPECT_NEAR(animation.get_particles()->depth, creature.depth, 2e-6f);

    CharacterIndications* texts = screen.get_indications();
    ASSERT_EQ(texts->get_count(), 1);
    const Indication* text = texts->get_indication(0);
    EXPECT_EQ(text->text, "Level up!");
    EXPECT_EQ(text->kind, Indication_LevelUp);
    EXPECT_EQ(text->color, Orvane::Color(255, 128, 0, 255));
    EXPECT_FLOAT_EQ(text->duration, 4000.0f);
    EXPECT_EQ(text->start, Vector2<float>(300.0f, 152.0f)) << "raised by the creature's height";
    EXPECT_EQ(text->owner, &creature);

    // A step of the manager must emit nothing, otherwise the burst would advance twice per frame.
    // The same 50 ms through the animation then emit two particles.
    animations.update(50.0f);
    EXPECT_EQ(emitter(animation).alive_count, 0) << "only the creature's update drives the burst";
    float ms = 50.0f;
    animation.update(ms);
    EXPECT_TRUE(all_at(emitter(animation), Vector2<float>(300.0f, 200.0f), 2));

    creature.position = Vector2<float>(340.0f, 200.0f);
    // The two particles from the old position are removed first, because all_at fails on a single
    // one that is elsewhere. The two it then finds are new.
    animation.get_particles()->kill_particles();
    animation.update(ms);
    EXPECT_TRUE(all_at(emitter(animation), Vector2<float>(340.0f, 200.0f), 2)) << "the burst follows the creature";

    // With the two updates above this makes six steps, 300 ms in total.
    for (int i = 0; i < 4; ++i)
        animation.update(ms);
    EXPECT_FALSE(animation.is_playing()) << "over once the emitter has run out";
}

TEST_F(LevelUpAnimationOnScreenTest, CreatureAndAnimationMayGoInEitherOrder)
{
    // Allocated with new so that release() can end it while the animation is still playing.
    auto* rat = new GameObject(Object_Entity);
    rat->position = Vector2<float>(64.0f, 64.0f);
    LevelUpAnimation animation;
    animation.play(rat);
    float ms = 50.0f;
    animation.update(ms);
    rat->release();
    // The update may no longer read the creature. It emits two more particles at the last known
    // position, which makes four with those of the first step.
    animation.update(ms);
    EXPECT_TRUE(all_at(emitter(animation), Vector2<float>(64.0f, 64.0f), 4)) << "the burst stays where it was";

    {
        // The opposite order: the animation goes first and must take its listener off the
        // creature, which would otherwise later notify a destroyed object.
        LevelUpAnimation short_lived;
        short_lived.play(&creature);
    }
    EXPECT_TRUE(creature.get_listeners().size() == 1u) << "only the floating-text layer still listens";
}
} // namespace
