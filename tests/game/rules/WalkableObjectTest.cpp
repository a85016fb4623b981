#include "game/rules/WalkableObject.h"
#include "game/rules/LiveObject.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(walker.move_to(47, 5));
    EXPECT_EQ(walker.walk_state, WalkableObject::WALK_STATE_STANDING);
    EXPECT_EQ(walker.get_tile_position(), Vector2<int>(1, 1));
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
    EXPECT_TRUE(walker.calls.empty());
    int frames = 0;
    while (walker.is_walking() && frames < 20)
    {
        walker.update(elapsed);
        ++frames;
    }
    EXPECT_FALSE(walker.is_walking());
    EXPECT_EQ(walker.position, floor->tile_to_character_position(2, 1));
    EXPECT_EQ(walker.calls, (std::vector<std::string>{"finished", "stopped"}));
}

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
} // namespace
