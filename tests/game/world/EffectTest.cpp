/*
 * Steps effects through time with the fixture's animation manager and checks when each kind ends,
 * that the end is told once, and that the effect then leaves the scene and the manager's list. A
 * test usually builds its effect through track(), which puts it in the scene and binds the shared
 * watcher, then calls frames() and reads the watcher. An ended effect may already be deleted, so
 * the tests then compare only its address, unless they switched auto_delete off first.
 */
#include "game/world/Effect.h"
#include "engine/core/Scene2d.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "tests/engine/graphics/AnimationTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Writes down every effect whose end it was told of.
struct EndWatcher
{
    // Only the address is stored, so the list can still be compared after the effect has deleted
    // itself; an end told twice would show as a second entry.
    void on_end(Effect* effect) { ended.push_back(effect); }
    std::vector<Effect*> ended;
};

// Effects over the animation fixture's sheet "tiles" (areas a to d) and a bank "hits" whose "flash" shows a then b
// for 100 ms each, once. Every effect sits in a scene, as the floor's effect lists hold them, so a test can see it
// leave the lists it was in when it ends.
class EffectTest : public AnimTest::AnimFixture
{
protected:
    EffectTest()
    {
        write_bank("hits", "<anim name=\"flash\" sprite_sheet=\"tiles\" play_mode=\"play_once\" loop=\"false\">"
                           "<frame duration=\"100\">a</frame><frame duration=\"100\">b</frame></anim>");
    }
    ~EffectTest() override
    {
        // Effects that did not end are the scene's to release.
        scene->release();
    }

    // Puts the effect into the scene and watches its end.
    Effect* track(Effect* effect)
    {
        scene->add_object(effect);
        effect->set_end_callback(Effect::EndCallback(&watcher, &EndWatcher::on_end));
        return effect;
    }
    bool in_scene(const Effect* effect) const
    {
        const std::vector<Orvane::Object2d*>& objects = scene->get_objects();
        return std::find(objects.begin(), objects.end(), effect) != objects.end();
    }
    bool registered(const Effect* effect) const
    {
        // The manager lists effects by their AnimationController base, whose address can differ
        // from the effect's own, so the cast comes before the comparison.
        const auto& listed = animations.get_controllers();
        return std::find(listed.begin(), listed.end(), static_cast<const Orvane::AnimationController*>(effect)) !=
               listed.end();
    }
    void frames(float ms, int count = 1)
    {
        // Each pass is one manager update, so frames(250, 2) is two steps of 250 ms and not one of
        // 500.
        for (int i = 0; i < count; ++i)
            animations.update(ms);
    }

    Orvane::Scene2d* scene = new Orvane::Scene2d();
    EndWatcher watcher;
};

TEST_F(EffectTest, TimedEffectEndsOnTheFirstFramePastItsDurationAndLeavesEveryList)
{
    Effect* effect = track(new Effect(500.0f, "tiles", "c"));
    EXPECT_EQ(effect->get_area_name(), "c");
    EXPECT_TRUE(registered(effect));

    // The two steps add up to exactly 500 ms, where the effect must still run; the 1 ms step after
    // them brings it to 501 and ends it.
    frames(250.0f, 2);
    EXPECT_TRUE(watcher.ended.empty()) << "exactly 500 ms is not past 500";
    EXPECT_TRUE(in_scene(effect));

    frames(1.0f);
    ASSERT_EQ(watcher.ended, std::vector<Effect*>{effect});
    EXPECT_TRUE(scene->get_objects().empty());
    EXPECT_FALSE(registered(effect));
    frames(1000.0f);
    EXPECT_EQ(watcher.ended.size(), 1u);
}

TEST_F(EffectTest, StaticEffectWaitsForFinishAndEndsOnlyOnce)
{
    Effect* effect = track(new Effect("tiles", "d", false));
    EXPECT_EQ(effect->get_mode(), Effect_Static);
    EXPECT_EQ(effect->get_area_name(), "d");
    effect->auto_delete = false; // kept, to finish it a second time
    frames(100000.0f, 3);
    EXPECT_TRUE(watcher.ended.empty());

    effect->finish();
    EXPECT_EQ(watcher.ended, std::vector<Effect*>{effect});
    EXPECT_TRUE(effect->released);
    EXPECT_FALSE(in_scene(effect));
    // The second finish() finds the effect already ended and tells nobody. With auto_delete off,
    // deleting the effect is left to the test.
    effect->finish();
    EXPECT_EQ(watcher.ended.size(), 1u);
    delete effect;
}

TEST_F(EffectTest, FinishFromInsideTheEndCallbackDoesNotEndItAgain)
{
    struct Refinisher
    {
        // Calls back into finish() while the first finish() is still running. The effect has to
        // count as ended before it calls out, or the two would call each other without end.
        void on_end(Effect* effect)
        {
            ++calls;
            effect->finish();
        }
        int calls = 0;
    } refinisher;
    auto* effect = new Effect("tiles", "a", false);
    effect->set_end_callback(Effect::EndCallback(&refinisher, &Refinisher::on_end));
    effect->finish();
    EXPECT_EQ(refinisher.calls, 1);
}

TEST_F(EffectTest, EffectWithoutCallbackSimplyReleasesItself)
{
    auto* effect = new Effect(10.0f, "tiles", "a");
    scene->add_object(effect);
    frames(20.0f);
    EXPECT_TRUE(scene->get_objects().empty());
    EXPECT_FALSE(registered(effect));
}

TEST_F(EffectTest, AnimatedEffectEndsWithItsAnimation)
{
    Effect* effect = track(new Effect("hits", "flash", true));
    EXPECT_EQ(effect->get_mode(), Effect_Animation);
    EXPECT_EQ(effect->get_area_name(), "a");
    // Ten steps of 16 ms make 160 ms, inside the second frame, which runs from 100 to 200 ms;
    // fifteen more make 400 ms, past the end of the animation.
    frames(16.0f, 10);
    EXPECT_TRUE(watcher.ended.empty());
    EXPECT_EQ(effect->get_area_name(), "b");
    frames(16.0f, 15);
    EXPECT_EQ(watcher.ended, std::vector<Effect*>{effect});
    EXPECT_TRUE(scene->get_objects().empty());
}

TEST_F(EffectTest, AnimatedEffectThatCannotPlayEndsOnItsFirstFrame)
{
    // Combat waits for the end: an effect whose animation never starts must not hold the attack up for ever.
    write_bank("empty", "<anim name=\"nothing\" sprite_sheet=\"tiles\" play_mode=\"play_once\" loop=\"false\"/>");
    const char* const CASES[][2] = {{"hits", "no_such_animation"}, {"no_such_bank", "flash"}, {"empty", "nothing"}};
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(std::string(c[0]) + "/" + c[1]);
        watcher.ended.clear();
        Effect* effect = track(new Effect(c[0], c[1], true));
        frames(16.0f);
        EXPECT_EQ(watcher.ended, std::vector<Effect*>{effect});
        EXPECT_FALSE(in_scene(effect));
    }
}

// A particle definition of one emitter that releases `quantity` particles every 50 ms for `life_ms`.
Orvane::ParticleSystemDefs* make_burst(float life_ms, int quantity)
{
    // The caller has to release the returned definition. Speed and variations are zero so that
    // particles stay where they are released, and their life of 10 s far outlasts the emitter's,
    // so an end soon after life_ms comes from the emitter and not from dying particles.
    auto* defs = new Orvane::ParticleSystemDefs();
    defs->name = "burst";
    Orvane::ParticleEmitterDef burst;
    burst.repeat = false;
    burst.emitter_life = life_ms;
    burst.trigger_frequency = 50.0f;
    burst.release_quantity = quantity;
    burst.released_speed = 0.0f;
    burst.released_speed_variation = 0.0f;
    burst.released_life = 10000.0f;
    burst.released_life_variation = 0.0f;
    defs->definitions.push_back(burst);
    return defs;
}

TEST_F(EffectTest, ParticleEffectStartsWhereItStandsAndEndsWithItsSystem)
{
    Orvane::ParticleSystemDefs* defs = make_burst(100.0f, 3);
    Effect* effect = track(new Effect(defs));
    // The position is set before the first frame, since the particles are released from where the
    // effect stands when its system starts.
    effect->position = Vector2<float>(200.0f, 120.0f);
    effect->depth = 0.3f;

    frames(16.0f);
    Orvane::ParticleSystem2D* system = effect->get_particles();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->emitters.size(), 1u);
    const Orvane::ParticleEmitter* emitter = system->emitters[0];
    EXPECT_EQ(emitter->alive_count, 3) << "advanced once a frame, by the effect alone";
    for (const Orvane::Particle& particle : emitter->particles)
    {
        if (!particle.dead)
        {
            EXPECT_EQ(particle.position, Vector2<float>(200.0f, 120.0f)) << "not from the top-left corner";
        }
    }
    effect->draw();
    EXPECT_FLOAT_EQ(system->depth, 0.3f);

    // Advanced twice a frame, the system would already stand at 192 ms here and have ended.
    frames(16.0f, 5); // 96 ms: the emitter still runs
    EXPECT_TRUE(watcher.ended.empty());
    frames(16.0f);
    EXPECT_EQ(watcher.ended, std::vector<Effect*>{effect});
    EXPECT_TRUE(scene->get_objects().empty());
    defs->release();
}

TEST_F(EffectTest, ParticleEffectWithoutDefinitionEndsOnItsFirstFrame)
{
    Effect* effect = track(new Effect(static_cast<Orvane::ParticleSystemDefs*>(nullptr)));
    frames(16.0f);
    EXPECT_EQ(watcher.ended, std::vector<Effect*>{effect});
}

TEST_F(EffectTest, LaunchedEffectPointsAtItsTargetAndEndsOnArrival)
{
    struct Flight
    {
        Vector2<float> to;
        float rotation;
        float ms;
    };
    // Flight time grows with distance: 64 pixels take 300 ms, so 128 take 600 and 32 take 150.
    // Rotation is the angle of the direction with y pointing down, so a target straight below
    // gives pi / 2.
    const Flight FLIGHTS[] = {
        {{64.0f, 0.0f}, 0.0f, 300.0f},
        {{0.0f, 64.0f}, std::numbers::pi_v<float> / 2.0f, 300.0f},
        {{-128.0f, 0.0f}, std::numbers::pi_v<float>, 600.0f},
        {{0.0f, -32.0f}, -std::numbers::pi_v<float> / 2.0f, 150.0f},
    };
    for (const Flight& flight : FLIGHTS)
    {
        SCOPED_TRACE(flight.ms);
        watcher.ended.clear();
        Effect* effect = track(new Effect("tiles", "a", false));
        effect->launch(Vector2<float>(0.0f, 0.0f), flight.to);
        EXPECT_NEAR(effect->rotation, flight.rotation, 1e-5f);
        EXPECT_EQ(effect->position, Vector2<float>(0.0f, 0.0f));

        frames(flight.ms / 2.0f);
        EXPECT_NEAR(effect->position.x, flight.to.x / 2.0f, 0.01f);
        EXPECT_NEAR(effect->position.y, flight.to.y / 2.0f, 0.01f);
        // Half the time and then half less 1 ms: for 300 ms that is 150 + 149 = 299, still in
        // flight; 2 ms more make 301 and end it.
        frames(flight.ms / 2.0f - 1.0f);
        EXPECT_TRUE(watcher.ended.empty());
        frames(2.0f);
        EXPECT_EQ(watcher.ended, std::vector<Effect*>{effect});
    }
}

TEST_F(EffectTest, LaunchOverNoDistanceEndsOnTheNextFrame)
{
    Effect* effect = track(new Effect("tiles", "a", false));
    effect->launch(Vector2<float>(40.0f, 40.0f), Vector2<float>(40.0f, 40.0f));
    frames(16.0f);
    EXPECT_EQ(watcher.ended, std::vector<Effect*>{effect});
}

TEST_F(EffectTest, ProjectileReleasedInFlightEndsSilently)
{
    Effect* effect = track(new Effect("tiles", "a", false));
    // 640 pixels take 3000 ms at the speed the flights above show, so the later 3000 ms step goes
    // past the arrival that release() cancelled.
    effect->launch(Vector2<float>(0.0f, 0.0f), Vector2<float>(640.0f, 0.0f));
    frames(100.0f);
    effect->release();
    EXPECT_TRUE(scene->get_objects().empty());
    frames(3000.0f);
    EXPECT_TRUE(watcher.ended.empty()) << "an owner's release is no end of the effect";
}
} // namespace
