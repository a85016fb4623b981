/*
 * Walks a creature over small maps drawn as text and checks its tile, sprite position, depth,
 * facing and hook calls along the way. A walk has two stages: move_to looks for a path and claims
 * the next tile, then repeated calls of update carry the sprite there and report the arrival. Tile
 * and sprite position are kept apart and differ during a step, so the tests set both before
 * walking. Distances follow from the elapsed time handed to update: 100 covers one walk_speed.
 */
#include "game/rules/WalkableObject.h"
#include "game/data/RunRecord.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/LiveObject.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
class RecordingWalker : public LiveObject
{
public:
    RecordingWalker() : LiveObject(Creature_Enemy) {}
    void on_move_finished(bool arrived) override { calls.push_back(arrived ? "finished" : "finished-false"); }
    void on_walk_started() override { calls.push_back("started"); }
    void on_walk_stopped() override { calls.push_back("stopped"); }
    std::vector<std::string> calls;
};

class WalkableObjectTest : public FloorMapFixture
{
protected:
    void stand(int x, int y)
    {
        floor->set_occupant(&walker, x, y, true);
        walker.position = floor->tile_to_character_position(x, y);
    }

    // A walker that dies before the floor must not stay on it.
    void forget_occupants()
    {
        for (auto& column : floor->tiles)
            for (Tile* t : column)
                t->occupant = nullptr;
    }

    RecordingWalker walker;
};

TEST_F(WalkableObjectTest, AFarTargetMovesOneTileAndClaimsItBeforeTheSpriteMoves)
{
    build({"#########", //
           "#.......#", //
           "#########"});
    stand(1, 1);
    const Vector2<float> start = walker.position;
    ASSERT_TRUE(walker.move_to(7, 1));
    EXPECT_EQ(walker.get_tile_position(), Vector2<int>(2, 1));
    EXPECT_EQ(floor->get_tile(2, 1)->occupant, &walker);
    EXPECT_EQ(floor->get_tile(1, 1)->occupant, nullptr);
    EXPECT_EQ(walker.position, start);
    EXPECT_EQ(walker.get_direction(), Direction_Right);
    EXPECT_EQ(walker.target_tile, Vector2<int>(7, 1));
}

TEST_F(WalkableObjectTest, UnreachableOrOwnTileLeavesTheWalkerStanding)
{
    // A corridor that winds far enough that the search gives up before it reaches the end.
    std::vector<std::string> rows = {
        "#################################################", "#...............................................#",
        "###############################################.#", "#...............................................#",
        "#.###############################################", "#...............................................#",
        "#################################################"};
    build(rows);
    stand(1, 1);
    EXPECT_FALSE(walker.move_to(1, 1));
    EXPECT_EQ(walker.walk_state, WalkableObject::WALK_STATE_STANDING);
    // The way to the end is 46 + 2 + 46 + 2 + 46 = 142 steps along the corridor, though the tile
    // is just 46 columns and 4 rows away. A refused move changes no tile and calls no hook.
    EXPECT_FALSE(walker.move_to(47, 5));
    EXPECT_EQ(walker.walk_state, WalkableObject::WALK_STATE_STANDING);
    EXPECT_EQ(walker.get_tile_position(), Vector2<int>(1, 1));
    EXPECT_TRUE(walker.calls.empty());
    EXPECT_TRUE(walker.move_to(5, 1)); // near enough on the same corridor
}

TEST_F(WalkableObjectTest, GlideCoversWalkSpeedPerTenthAndEndsAfterSnapping)
{
    build({"#####", //
           "#...#", //
           "#####"});
    stand(1, 1);
    ASSERT_TRUE(walker.move_to(2, 1));
    const float start_x = walker.position.x;
    float elapsed = 100.0f;
    walker.update(elapsed);
    EXPECT_NEAR(walker.position.x - start_x, walker.walk_speed, 1e-3f);
    EXPECT_EQ(walker.calls, std::vector<std::string>{"started"});
    const Vector2<float> anchor = floor->tile_to_character_position(2, 1);
    // The path index drops below zero when the sprite has reached its last tile. The limit of 20
    // frames makes a walk that does not arrive fail the assertion below instead of hanging the
    // test.
    for (int frame = 0; frame < 20 && walker.path_index >= 0; ++frame)
        walker.update(elapsed);
    // Snapped onto the tile, it still walks until the next frame.
    ASSERT_EQ(walker.position, anchor);
    EXPECT_TRUE(walker.is_walking());
    EXPECT_EQ(walker.calls, std::vector<std::string>{"started"});
    walker.update(elapsed);
    EXPECT_FALSE(walker.is_walking());
    EXPECT_EQ(walker.calls, (std::vector<std::string>{"started", "finished", "stopped"}));
}

// In both directions the walker has the depth of the lower row while it is between the two: going
// from row 1 to 2 it changes at the start, going from 2 to 1 at the end.
TEST_F(WalkableObjectTest, MovingDownTakesTheLowerDepthAtOnceAndMovingUpOnArrival)
{
    build({"###", //
           "#.#", //
           "#.#", //
           "###"});
    stand(1, 1);
    ASSERT_TRUE(walker.move_to(1, 2));
    EXPECT_FLOAT_EQ(walker.depth, floor->creature_depth(2));
    float elapsed = 100.0f;
    while (walker.is_walking())
        walker.update(elapsed);
    ASSERT_TRUE(walker.move_to(1, 1));
    EXPECT_FLOAT_EQ(walker.depth, floor->creature_depth(2));
    EXPECT_EQ(walker.get_direction(), Direction_Up);
    while (walker.is_walking())
        walker.update(elapsed);
    EXPECT_FLOAT_EQ(walker.depth, floor->creature_depth(1));
}
TEST_F(WalkableObjectTest, PadsAndStairsLieOnAPathOnlyWithTheirFlag)
{
    struct Case
    {
        char mark;
        bool AStarGridParams::*flag;
    };
    for (const Case& c : {Case{'P', &AStarGridParams::allow_pads}, Case{'s', &AStarGridParams::allow_stairs},
                          Case{'S', &AStarGridParams::allow_stairs}})
    {
        SCOPED_TRACE(std::string(1, c.mark));
        std::string corridor = "#...#";
        // The mark stands at x = 2, the one way from 1 to 3, so the search has to cross it or
        // fail.
        corridor[2] = c.mark;
        build({"#####", corridor, "#####"});
        // A new walker for each mark, because a flag set in its params would still be set for the
        // next one.
        RecordingWalker local;
        floor->set_occupant(&local, 1, 1, true);
        local.position = floor->tile_to_character_position(1, 1);
        EXPECT_FALSE(local.move_to(3, 1));
        local.get_params()->*c.flag = true;
        EXPECT_TRUE(local.move_to(3, 1));
        EXPECT_EQ(local.get_tile_position(), Vector2<int>(2, 1));
        forget_occupants();
    }
}

// From (100, 100) the point (130, 130) lies both right and down, and (70, 70) both left and up.
// The vertical direction wins in each, so it is the one tested last. No map is built, since facing
// needs just the two positions.
TEST_F(WalkableObjectTest, FacingTestsRunInOrderAndTheLastThatHoldsWins)
{
    walker.position = Vector2<float>(100.0f, 100.0f);
    struct Case
    {
        Vector2<float> point;
        Direction expected;
    };
    for (const Case& c : {Case{{130.0f, 100.0f}, Direction_Right}, Case{{70.0f, 100.0f}, Direction_Left},
                          Case{{130.0f, 130.0f}, Direction_Down}, Case{{70.0f, 70.0f}, Direction_Up},
                          Case{{100.0f, 70.0f}, Direction_Up}})
    {
        walker.face_point(c.point);
        EXPECT_EQ(walker.get_direction(), c.expected) << c.point.x << "," << c.point.y;
    }
}

TEST_F(WalkableObjectTest, GamePadModeAtConstructionSetsTheSpeedForLife)
{
    RunRecord record;
    record.gamepad_mode = true;
    // The mode is read while the walker is constructed. Switching it off on the next line leaves
    // this walker at the pad speed, and its glide below still covers 16 in 100.
    RecordingWalker pad_walker;
    record.gamepad_mode = false;
    RecordingWalker key_walker;
    EXPECT_FLOAT_EQ(pad_walker.walk_speed, WalkableObject::GAMEPAD_WALK_SPEED);
    EXPECT_FLOAT_EQ(key_walker.walk_speed, WalkableObject::WALK_SPEED);

    build({"#####", //
           "#...#", //
           "#####"});
    floor->set_occupant(&pad_walker, 1, 1, true);
    pad_walker.position = floor->tile_to_character_position(1, 1);
    ASSERT_TRUE(pad_walker.move_to(2, 1));
    const float start_x = pad_walker.position.x;
    float elapsed = 100.0f;
    pad_walker.update(elapsed);
    EXPECT_NEAR(pad_walker.position.x - start_x, 16.0f, 1e-3f);
    forget_occupants();
}

TEST_F(WalkableObjectTest, HoppingWalkerRisesOnSidewaysStepsAndSlowsOnVerticalOnes)
{
    build({"####", //
           "#..#", //
           "#..#", //
           "####"});
    walker.hopping = true;
    stand(1, 1);
    const Vector2<float> start = walker.position;
    ASSERT_TRUE(walker.move_to(2, 1));
    float elapsed = 10.0f;
    walker.update(elapsed);
    EXPECT_NEAR(walker.position.x - start.x, walker.walk_speed * 0.1f, 1e-3f);
    EXPECT_NEAR(walker.position.y - start.y, -1.0f, 1e-3f);
    // Risen past the target line, it dips back toward it at 0.8 speed.
    for (int frame = 0; frame < 12 && walker.position.y > start.y - 5.0f; ++frame)
        walker.update(elapsed);
    const Vector2<float> risen = walker.position;
    // Tells a loop that ended because the walker had risen by 5 from one that ran out of its 12
    // frames. Without that height the dip below would not be tested.
    ASSERT_LE(risen.y, start.y - 5.0f);
    walker.update(elapsed);
    const float dx = walker.position.x - risen.x;
    const float dy = walker.position.y - risen.y;
    EXPECT_GT(dy, 0.0f);
    // The 0.8 applies to the length of the whole step, x and y together, so the sideways part
    // alone is shorter than that.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), walker.walk_speed * 0.8f * 0.1f, 1e-3f);

    while (walker.is_walking())
        walker.update(elapsed);
    ASSERT_TRUE(walker.move_to(2, 2));
    const Vector2<float> above = walker.position;
    walker.update(elapsed);
    // A vertical step has no hop: the walker goes straight down at 0.8 of its speed and x stays as
    // it was.
    EXPECT_NEAR(walker.position.y - above.y, walker.walk_speed * 0.8f * 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(walker.position.x, above.x);
}
} // namespace
