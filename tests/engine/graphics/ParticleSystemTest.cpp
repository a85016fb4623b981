/*
 * Checks emitters and particle systems by running updates with chosen time steps and comparing
 * counts, positions and colours with values worked out by hand; nothing is drawn. The emitter
 * tests deal with release timing, the pool limit, curves and movement, the system tests with
 * revival, re-use, following and definitions. Several results depend on the order inside one
 * update: particles are released first, then aged and moved, so a new particle has already lost
 * one time step when the update returns.
 */
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleRadialGravityModifier.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/ParticleSystemDefs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvane;

namespace
{
// Always releases straight down, so movement can be checked exactly.
class DownEmitter : public ParticleEmitter
{
public:
    void random_direction(Vector2<float>& offset, Vector2<float>& direction) override
    {
        (void)offset;
        direction = Vector2<float>(0.0f, 1.0f);
    }
};

// Counts by the dead flags in the pool, independently of alive_count, so a test can catch the two
// drifting apart.
int live(const ParticleEmitter& e)
{
    int n = 0;
    for (const Particle& p : e.particles)
        n += p.dead ? 0 : 1;
    return n;
}
} // namespace

TEST(ParticleEmitterTest, NonRepeatingEmitterReleasesWhileItsLifeLasts)
{
    ParticleEmitter e;
    e.repeat = false;
    e.life = 500.0f;
    e.restart();
    e.set_max_particles(100);
    e.released_life = 10000.0f;
    e.released_life_variation = 0.0f;
    // Each 100 ms update takes its time off life_left before releasing, so the fifth one reaches 0
    // and adds no particles: the count stays at 40. The emitter turns inactive only in the next
    // update, which starts with no life left.
    const int expected_alive[] = {10, 20, 30, 40, 40};
    const float expected_left[] = {400.0f, 300.0f, 200.0f, 100.0f, 0.0f};
    for (int i = 0; i < 5; i++)
    {
        float elapsed = 100.0f;
        e.update(elapsed);
        EXPECT_EQ(e.alive_count, expected_alive[i]) << "update " << i;
        EXPECT_EQ(live(e), expected_alive[i]);
        EXPECT_FLOAT_EQ(e.life_left, expected_left[i]);
        EXPECT_TRUE(e.is_active());
    }
    float elapsed = 100.0f;
    e.update(elapsed);
    EXPECT_FALSE(e.is_active());
    EXPECT_EQ(e.alive_count, 40);
}

TEST(ParticleEmitterTest, EmitterWithoutLifeNeverReleasesAndSystemIsNotAlive)
{
    ParticleSystem2D system;
    EXPECT_FALSE(system.is_alive());
    ParticleEmitter* e = system.new_emitter();
    system.emitters.push_back(e);
    e->repeat = false;
    e->life = 0.0f;
    e->restart();
    EXPECT_TRUE(system.is_alive());
    float elapsed = 16.0f;
    system.update(elapsed);
    EXPECT_EQ(e->alive_count, 0);
    EXPECT_FALSE(e->is_active());
    EXPECT_FALSE(system.is_alive());
}

TEST(ParticleEmitterTest, PoolCapLimitsReleasesUntilParticlesDie)
{
    ParticleEmitter e;
    e.set_max_particles(5);
    // An interval in milliseconds despite its name: trigger_timer is set back to 50 when it fires.
    e.trigger_frequency = 50.0f;
    e.released_life = 120.0f;
    e.released_life_variation = 0.0f;
    float elapsed = 50.0f;
    e.update(elapsed); // releases 5 of 10; they have 70 ms left
    EXPECT_EQ(e.alive_count, 5);
    e.update(elapsed); // the timer fires on a full pool
    EXPECT_EQ(e.alive_count, 5);
    // A release blocked by the full pool still uses up the trigger; it is not saved for the moment
    // a slot frees.
    EXPECT_FLOAT_EQ(e.trigger_timer, 50.0f);
    // The release is tried before ageing, while all five slots are still taken, so the freed slots
    // are filled only by the following update.
    e.update(elapsed); // all five die (20 ms left -> -30)
    EXPECT_EQ(e.alive_count, 0);
    e.update(elapsed); // room again
    EXPECT_EQ(e.alive_count, 5);
    EXPECT_EQ(live(e), 5);
}

TEST(ParticleEmitterTest, StepsAreSortedStablyAndOneStepDoesNothing)
{
    ParticleEmitter e;
    e.add_step(ParticleCurve_Alpha, 0.5f, 100.0f);
    EXPECT_FALSE(e.curve_enabled[ParticleCurve_Alpha]);
    e.add_step(ParticleCurve_Red, 1.0f, 0.0f);
    e.add_step(ParticleCurve_Red, 0.0f, 255.0f);
    e.add_step(ParticleCurve_Red, 0.0f, 7.0f);
    ASSERT_EQ(e.curves[ParticleCurve_Red].size(), 3u);
    // Steps are ordered by time, and the two added at time 0 keep the order they were added in:
    // 255, then 7.
    EXPECT_EQ(e.curves[ParticleCurve_Red][0], ParticleCurveStep(0.0f, 255.0f));
    EXPECT_EQ(e.curves[ParticleCurve_Red][1], ParticleCurveStep(0.0f, 7.0f));
    EXPECT_EQ(e.curves[ParticleCurve_Red][2], ParticleCurveStep(1.0f, 0.0f));
    EXPECT_TRUE(e.curve_enabled[ParticleCurve_Red]);

    Particle p;
    p.dead = false;
    p.life = 100.0f;
    p.life_left = 50.0f;
    p.color = Color(1, 2, 3, 4);
    e.update_particle(p, 10.0f);
    EXPECT_EQ(p.color.a, 4); // one step: no effect
}

TEST(ParticleEmitterTest, AlphaCurveFadesLinearlyOverLife)
{
    ParticleEmitter e;
    e.add_step(ParticleCurve_Alpha, 0.0f, 255.0f);
    e.add_step(ParticleCurve_Alpha, 1.0f, 0.0f);
    e.add_step(ParticleCurve_Scale, 0.0f, 1.0f);
    e.add_step(ParticleCurve_Scale, 1.0f, 3.0f);
    Particle p;
    p.dead = false;
    p.life = 100.0f;
    p.life_left = 100.0f;
    // Curves are read before the time step is taken off, so the samples fall at 0, 0.25, 0.5 and
    // 0.75 of the life. At 0.25, alpha is 255 x 0.75 = 191.25 and scale is 1 + 2 x 0.25 = 1.5. The
    // tolerance of 1 on alpha leaves room for conversion to a whole number.
    const int alpha[] = {255, 191, 127, 63};
    const float scale[] = {1.0f, 1.5f, 2.0f, 2.5f};
    for (int i = 0; i < 4; i++)
    {
        e.update_particle(p, 25.0f);
        EXPECT_NEAR(p.color.a, alpha[i], 1) << i;
        EXPECT_NEAR(p.scale, scale[i], 1e-4f) << i;
    }
    EXPECT_TRUE(p.dead);
}

TEST(ParticleEmitterTest, LifelessParticleTakesTheEndOfItsCurvesAndIsNeverDrawn)
{
    DownEmitter e;
    e.add_step(ParticleCurve_Red, 0.0f, 10.0f);
    e.add_step(ParticleCurve_Red, 1.0f, 200.0f);
    e.add_step(ParticleCurve_Scale, 0.0f, 1.0f);
    e.add_step(ParticleCurve_Scale, 1.0f, 4.0f);
    Particle p;
    p.dead = false;
    // With a life of 0 the elapsed share of life would be 0 / 0; the particle has to count as
    // being at its end, which gives the last step of each curve and not NaN.
    p.life = 0.0f;
    p.life_left = 0.0f;
    e.update_particle(p, 16.0f);
    EXPECT_NEAR(p.color.r, 200, 1);
    EXPECT_NEAR(p.scale, 4.0f, 1e-4f);
    EXPECT_FALSE(std::isnan(p.scale));
    EXPECT_TRUE(p.dead);

    // A life range below zero: the released particles die in the update that released them.
    e.released_life = -50.0f;
    e.released_life_variation = 10.0f;
    float elapsed = 16.0f;
    e.update(elapsed);
    EXPECT_EQ(e.alive_count, 0);
    EXPECT_EQ(live(e), 0);
}

TEST(ParticleEmitterTest, ReleasedParticleMovesOnePixelPerFrameAtSpeed100)
{
    DownEmitter e;
    e.position = Vector2<float>(10.0f, 20.0f);
    e.release_quantity = 1;
    e.released_speed = 100.0f;
    e.released_speed_variation = 0.0f;
    e.released_alpha = 0.5f;
    e.color = Color(10, 20, 30, 40);
    float elapsed = 16.6f;
    e.update(elapsed);
    ASSERT_EQ(e.alive_count, 1);
    const Particle& p = e.particles[0];
    EXPECT_NEAR(p.position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 21.0f, 1e-4f);
    // Alpha comes from released_alpha, 0.5 x 255 = 127.5 cut to 127, and replaces the 40 in the
    // emitter's colour; red, green and blue are kept.
    EXPECT_EQ(p.color, Color(10, 20, 30, 127));
    e.update(elapsed);
    EXPECT_NEAR(e.particles[0].position.y, 22.0f, 1e-4f);
}

TEST(ParticleEmitterTest, ModifiersPullParticlesAndMoveWithTheSystem)
{
    ParticleSystem2D system;
    DownEmitter* e = new DownEmitter();
    system.emitters.push_back(e);
    e->position = Vector2<float>(5.0f, 0.0f);
    e->release_quantity = 1;
    e->released_speed = 0.0f;
    e->released_speed_variation = 0.0f;
    auto* radial = new ParticleRadialGravityModifier(Vector2<float>(5.0f, 100.0f), 1000.0f, 1000.0f);
    e->add_modifier(radial);

    float elapsed = 100.0f;
    // Updating the emitter directly leaves it at (5, 0); system.update would move it to the
    // system's position.
    e->update(elapsed);
    ASSERT_EQ(e->alive_count, 1);
    EXPECT_NEAR(e->particles[0].velocity.y, 100.0f, 1e-3f); // 1000/s for 0.1 s towards the centre

    system.position = Vector2<float>(10.0f, 0.0f);
    system.update(elapsed);
    EXPECT_EQ(e->position, Vector2<float>(10.0f, 0.0f));
    EXPECT_EQ(radial->position, Vector2<float>(10.0f, 100.0f)); // moved by the emitter's own +5
}

TEST(ParticleSystemTest, KillParticlesRevivesFinishedSystem)
{
    ParticleSystem2D system;
    ParticleEmitter* e = system.new_emitter();
    system.emitters.push_back(e);
    e->repeat = false;
    e->life = 150.0f;
    e->released_life = 10000.0f;
    e->restart();
    // A life of 150 has 50 left after the first update and runs out in the second; the third finds
    // the emitter finished.
    for (int i = 0; i < 3; i++)
    {
        float elapsed = 100.0f;
        system.update(elapsed);
    }
    EXPECT_FALSE(system.is_alive());
    // Particles released earlier are still living, so is_alive depends on the emitters being
    // active and not on what is left in the pool.
    EXPECT_GT(e->alive_count, 0);

    system.kill_particles();
    EXPECT_TRUE(system.is_alive());
    EXPECT_FLOAT_EQ(e->life_left, 150.0f);
    EXPECT_EQ(e->alive_count, 0);
    EXPECT_EQ(live(*e), 0);
    float elapsed = 10.0f;
    system.update(elapsed);
    EXPECT_EQ(e->alive_count, 10);
}

TEST(ParticleSystemTest, SpareEmittersAreReusedReset)
{
    ParticleSystem2D system;
    ParticleEmitter* e = system.new_emitter();
    system.emitters.push_back(e);
    e->add_step(ParticleCurve_Red, 0.0f, 1.0f);
    e->add_step(ParticleCurve_Red, 1.0f, 2.0f);
    e->add_modifier(new ParticleRadialGravityModifier());
    // Emitters are moved to the spare list and not deleted, which keeps e valid for the comparison
    // below.
    system.clear_emitters();
    EXPECT_TRUE(system.emitters.empty());
    ASSERT_EQ(system.spare_emitters.size(), 1u);
    ParticleEmitter* again = system.new_emitter();
    EXPECT_EQ(again, e);
    EXPECT_TRUE(again->modifiers.empty());
    EXPECT_TRUE(again->curves[ParticleCurve_Red].empty());
    EXPECT_FALSE(again->curve_enabled[ParticleCurve_Red]);
    system.emitters.push_back(again);
}

TEST(ParticleSystemTest, FollowsTargetUntilItGoes)
{
    ParticleSystem2D system;
    Object2d target;
    target.position = Vector2<float>(30.0f, 40.0f);
    system.emitters.push_back(system.new_emitter());
    system.attach_to(&target, Vector2<float>(1.0f, 2.0f));
    float elapsed = 1.0f;
    // The target is read during update: (30, 40) plus the offset (1, 2) gives (31, 42), and the
    // emitter is moved there too.
    system.update(elapsed);
    EXPECT_EQ(system.position, Vector2<float>(31.0f, 42.0f));
    EXPECT_EQ(system.emitters[0]->position, Vector2<float>(31.0f, 42.0f));
    system.unlink(&target);
    EXPECT_FALSE(system.attached);
    EXPECT_EQ(system.followed, nullptr);
    system.update(elapsed);
}

TEST(ParticleSystemTest, ApplyingADefinitionBuildsEmittersWithTheirOwnModifiers)
{
    ParticleSystemDefs defs;
    ParticleEmitterDef def;
    def.name = "sparks";
    def.position = Vector2<float>(3.0f, 4.0f);
    def.repeat = false;
    def.emitter_life = 250.0f;
    def.release_quantity = 3;
    def.max_particles = 7;
    def.blend_mode = 1;
    def.modifiers.push_back(new ParticleRadialGravityModifier(Vector2<float>(1.0f, 1.0f), 5.0f, 10.0f));
    // The steps are given latest first; the emitter holds them sorted by time, so its first step
    // is (0, 255).
    def.curves[ParticleCurve_Alpha] = {{1.0f, 0.0f}, {0.0f, 255.0f}};
    defs.definitions.push_back(def);

    ParticleSystem2D system;
    system.apply_definition(&defs);
    ASSERT_EQ(system.emitters.size(), 1u);
    ParticleEmitter* e = system.emitters[0];
    EXPECT_EQ(e->name, "sparks");
    EXPECT_EQ(e->position, Vector2<float>(3.0f, 4.0f));
    EXPECT_FALSE(e->repeat);
    EXPECT_FLOAT_EQ(e->life, 250.0f);
    EXPECT_FLOAT_EQ(e->life_left, 250.0f);
    EXPECT_EQ(e->max_particles, 7);
    EXPECT_EQ(e->particles.size(), 7u);
    EXPECT_EQ(e->release_quantity, 3);
    EXPECT_EQ(e->blend_mode, 1);
    ASSERT_EQ(e->modifiers.size(), 1u);
    // The emitter needs its own copy because moving an emitter shifts its modifiers, which would
    // otherwise change the definition for later uses.
    EXPECT_NE(e->modifiers[0], defs.definitions[0].modifiers[0]);
    EXPECT_TRUE(e->curve_enabled[ParticleCurve_Alpha]);
    EXPECT_EQ(e->curves[ParticleCurve_Alpha][0], ParticleCurveStep(0.0f, 255.0f));

    // Applying again re-uses the emitter, reset, with fresh clones.
    system.apply_definition(&defs);
    ASSERT_EQ(system.emitters.size(), 1u);
    EXPECT_EQ(system.emitters[0], e);
    EXPECT_TRUE(system.spare_emitters.empty());
    // Without the reset these counts would grow with each application, here to 2 modifiers and 4
    // steps.
    EXPECT_EQ(e->modifiers.size(), 1u);
    EXPECT_EQ(e->curves[ParticleCurve_Alpha].size(), 2u);

    // A name that matches no definition leaves the current emitters in place.
    system.load_definition("no such particles");
    EXPECT_EQ(system.emitters.size(), 1u);
}
