/*
 * Drives a camera that follows the run's hero from tile to tile. Tests set the hero's tile and
 * advance the animation manager, which updates the camera; the camera then starts a glide to the
 * tile's centre once its delay has run out and the tile differs from the last one it saw. Results
 * are read from its position, delay, last tile and mover.
 */
#include "game/data/GameCamera.h"
#include "engine/core/AnimationManager.h"
#include "engine/graphics/AnimLinearMoveTo.h"
#include "game/rules/Hero.h"
#include "tests/game/world/FloorMapFixture.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A hero in an open room, the run's, and a camera updated by the animation manager as in a run.
class GameCameraTest : public FloorMapFixture
{
protected:
    GameCameraTest() : hero(HeroClass_Warrior)
    {
        build(open_room());
        test_run.run.hero = &hero;
        camera = new GameCamera();
    }

    ~GameCameraTest() override
    {
        // This body runs before the members are destroyed, so the camera is released while the
        // animation manager still exists, and the run drops its pointer before the hero goes.
        camera->release();
        test_run.run.hero = nullptr;
    }

    void frame(float ms) { animations.update(ms); }
    Vector2<float> centre_of(int x, int y) const { return floor->tile_to_pixel_center(x, y); }

    Orvane::AnimationManager animations;
    Hero hero;
    TestSupport::TestRun test_run;
    GameCamera* camera = nullptr;
};
} // namespace

TEST_F(GameCameraTest, PositionsAreRoundedUpToWholePixelsInTheSameFrame)
{
    camera->position = Vector2<float>(100.2f, -3.7f);
    frame(1.0f);
    // Rounding goes towards positive infinity, so -3.7 becomes -3 and not -4.
    EXPECT_EQ(camera->position, Vector2<float>(101.0f, -3.0f));
}

TEST_F(GameCameraTest, AHeroOnTheStartingTileOrStandingStillNeverStartsAGlide)
{
    hero.tile = Vector2<int>(0, 0);
    for (int i = 0; i < 10; ++i)
        frame(30.0f);
    EXPECT_TRUE(camera->get_mover()->is_finished()) << "(0, 0) is where the camera believes the hero already is";
    EXPECT_EQ(camera->position, Vector2<float>(0.0f, 0.0f));

    // The ten idle frames have used up the delay without starting it anew, so one 30 ms frame is
    // enough to begin the glide.
    hero.tile = Vector2<int>(3, 2);
    frame(30.0f);
    ASSERT_FALSE(camera->get_mover()->is_finished());
    for (int i = 0; i < 20; ++i)
        frame(30.0f);
    EXPECT_EQ(camera->position, centre_of(3, 2));
    EXPECT_LE(camera->retarget_delay, 0.0f) << "a hero standing still is looked at every frame";
    EXPECT_TRUE(camera->get_mover()->is_finished()) << "and never restarts the glide";
}

TEST_F(GameCameraTest, TwoTileChangesWithinTheDelayGiveOneGlideToTheLaterTile)
{
    hero.tile = Vector2<int>(2, 2);
    frame(60.0f); // the first delay runs out: a glide to (2, 2) starts
    ASSERT_EQ(camera->last_tile, Vector2<int>(2, 2));
    EXPECT_FLOAT_EQ(camera->retarget_delay, GameCamera::RETARGET_MS);

    hero.tile = Vector2<int>(3, 2);
    frame(20.0f);
    hero.tile = Vector2<int>(4, 2);
    frame(20.0f);
    EXPECT_EQ(camera->last_tile, Vector2<int>(2, 2)) << "the delay has not run out";
    // The third 20 ms frame brings the total to 60 ms. The checks need a delay longer than 40 ms
    // and no longer than 60; tile (3, 2) is gone by then and never becomes a target.
    frame(20.0f);
    EXPECT_EQ(camera->last_tile, Vector2<int>(4, 2));
    EXPECT_FLOAT_EQ(camera->get_mover()->duration, GameCamera::MOVE_MS);
    EXPECT_EQ(camera->get_mover()->to, centre_of(4, 2));
    for (int i = 0; i < 10; ++i)
        frame(30.0f);
    EXPECT_EQ(camera->position, centre_of(4, 2));
}
