/*
 * Checks the grid side of the path search: which neighbour nodes a tile yields and in what order,
 * the distance estimate, and the recycling of nodes. LevelWorld draws its nodes from node_factory,
 * a pool that counts the nodes it created and the ones it handed out again. Code that takes a
 * node, or receives one in a neighbour list, gives it back when done. The last test joins these
 * parts by running a whole ovAStarSolution twice over one floor.
 */
#include "game/world/LevelWorld.h"
#include "engine/core/ovAStarSolution.h"
#include "game/rules/AStarGridParams.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
using Cells = std::vector<std::pair<int, int>>;

class LevelWorldTest : public FloorMapFixture
{
protected:
    // The cells get_neighbours yields for (x, y), in order; every node must cost one step.
    Cells neighbours_of(int x, int y, AStarGridParams* params)
    {
        LevelNode from(x, y);
        LevelNode goal(0, 0);
        std::vector<Orvane::ovAStarNode*> out;
        world.get_neighbours(&from, out, &goal, params);
        Cells cells;
        for (Orvane::ovAStarNode* node : out)
        {
            // The coordinates are copied out before the node goes back to the pool, because a
            // returned node may be handed out again with other values.
            const LevelNode* level_node = static_cast<const LevelNode*>(node);
            cells.emplace_back(level_node->x, level_node->y);
            EXPECT_FLOAT_EQ(node->cost, LevelWorld::STEP_COST);
            world.node_factory->give_back(node);
        }
        return cells;
    }

    LevelNodeFactory* pool() const { return static_cast<LevelNodeFactory*>(world.node_factory); }

    LevelWorld world;
};

TEST_F(LevelWorldTest, NeighboursAreTheFourEnterableTilesUpDownLeftRight)
{
    build({
        "#######",
        "#.....#",
        "#..s..#",
        "#.#x..#",
        "#..P..#",
        "#.....#",
        "#######",
    });
    AStarGridParams hero;
    hero.allow_pads = true;
    hero.allow_stairs = true;
    struct Case
    {
        const char* what;
        Vector2<int> at;
        AStarGridParams* params;
        Cells expected;
    };
    // The tested tile 'x' is (3, 3), with 's' at (3, 2) and 'P' at (3, 4). Null params keep a
    // walker off both, while the hero's two flags open them; the wall at (2, 3) stays closed to
    // both walkers.
    const Case CASES[] = {
        // Stairs above, pad below, wall on the left: a monster may go right only.
        {"monster", {3, 3}, nullptr, {{4, 3}}},
        {"hero", {3, 3}, &hero, {{3, 2}, {3, 4}, {4, 3}}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(neighbours_of(c.at.x, c.at.y, c.params), c.expected);
    }
}

TEST_F(LevelWorldTest, OpenFloorAtFiveFiveYieldsItsFourNeighboursInOrder)
{
    // An 11 by 11 floor without walls puts (5, 5) at the centre, so neither an edge nor a wall can
    // drop a neighbour and the plain order shows.
    build(std::vector<std::string>(11, std::string(11, '.')));
    EXPECT_EQ(neighbours_of(5, 5, nullptr), (Cells{{5, 4}, {5, 6}, {4, 5}, {6, 5}}));
}

TEST_F(LevelWorldTest, WithoutAFloorNothingIsReachable)
{
    // The pointer is put back before the test ends, so the fixture's cleanup and later tests find
    // the floor they expect.
    Murkhollow::Floor* kept = Murkhollow::Floor::instance;
    Murkhollow::Floor::instance = nullptr;
    EXPECT_TRUE(neighbours_of(5, 5, nullptr).empty());
    Murkhollow::Floor::instance = kept;
}

TEST(LevelNode, HeuristicIsTenPerCellOfManhattanDistance)
{
    LevelNode from(2, 3);
    const LevelNode goal(7, 1);
    // 5 columns plus 2 rows make 7 cells, times 10 gives 70. The call also stores its result in
    // estimate, which the next check reads.
    EXPECT_FLOAT_EQ(from.heuristic(&goal), 70.0f);
    EXPECT_FLOAT_EQ(from.estimate, 70.0f);
    const LevelNode same(2, 3);
    EXPECT_TRUE(from.equals(&same));
    EXPECT_FALSE(from.equals(&goal));
}

TEST(LevelNodeFactory, NodesGivenBackAreTakenAgainFirstInFirstOut)
{
    LevelWorld world;
    auto* pool = static_cast<LevelNodeFactory*>(world.node_factory);
    ASSERT_NE(pool, nullptr);
    Orvane::ovAStarNode* first = pool->take();
    Orvane::ovAStarNode* second = pool->take();
    EXPECT_EQ(pool->created, 2);
    pool->give_back(first);
    pool->give_back(second);

    // Both nodes lie in the pool here, so the order of these two calls tells a queue from a stack:
    // a stack would return second first.
    EXPECT_EQ(pool->take(), first);
    EXPECT_EQ(pool->take(), second);
    EXPECT_EQ(pool->created, 2);
    EXPECT_EQ(pool->reused, 2);

    // A clone through the pool reuses too and copies only the position.
    pool->give_back(first);
    LevelNode on_tile(4, 9);
    Orvane::ovAStarNode* copy = on_tile.clone(pool);
    // first is the one node in the pool at this point, so getting it back proves that clone() drew
    // from the pool instead of allocating.
    EXPECT_EQ(copy, first);
    EXPECT_TRUE(copy->equals(&on_tile));
    EXPECT_EQ(pool->reused, 3);
    pool->give_back(copy);
    pool->give_back(second);
}

// The walkers' search: reset, start from two pool nodes, at most 80 steps; the path leads round the wall and the
// second search allocates no node.
TEST_F(LevelWorldTest, SearchOverTheFloorGoesRoundAWallAndRecyclesItsNodes)
{
    build({
        "#########",
        "#.......#",
        "#.#####.#",
        "#a..#..b#",
        "#########",
    });
    const Vector2<int> a = find('a');
    const Vector2<int> b = find('b');
    Orvane::ovAStarSolution solution(new AStarGridParams());
    // The solution is a local and world a fixture member, so the solution is destroyed first,
    // while the pool it works with still exists.
    solution.set_world(&world);

    auto search = [&]()
    {
        Orvane::ovAStarNode* start = world.node_factory->take();
        Orvane::ovAStarNode* goal = world.node_factory->take();
        static_cast<LevelNode*>(start)->x = a.x;
        static_cast<LevelNode*>(start)->y = a.y;
        static_cast<LevelNode*>(goal)->x = b.x;
        static_cast<LevelNode*>(goal)->y = b.y;
        // The reset comes before start() so that the second run begins without the state of the
        // first.
        solution.reset();
        solution.start(start, goal);
        // Both end nodes go back right after start(), before the first step, so the search must
        // not depend on these two objects staying unchanged.
        world.node_factory->give_back(start);
        world.node_factory->give_back(goal);
        for (int i = 0; i < 80 && solution.step(); ++i)
        {
        }
        std::vector<std::pair<int, int>> path;
        // Coordinates are kept instead of node pointers, since the next reset may recycle the
        // nodes of this path.
        for (const Orvane::ovAStarNode* node : solution.path)
            path.emplace_back(static_cast<const LevelNode*>(node)->x, static_cast<const LevelNode*>(node)->y);
        return path;
    };

    const std::vector<std::pair<int, int>> path = search();
    // Ten steps touch eleven cells, because the path includes both ends. It runs from the goal
    // back to the start, as the next two checks show.
    ASSERT_EQ(path.size(), 11u); // 2 steps up, 6 across, 2 down
    EXPECT_EQ(path.front(), std::make_pair(b.x, b.y));
    EXPECT_EQ(path.back(), std::make_pair(a.x, a.y));
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_EQ(std::abs(path[i].first - path[i - 1].first) + std::abs(path[i].second - path[i - 1].second), 1);

    // Taken after the first search has filled the pool; an unchanged count after the second one
    // means that it ran on recycled nodes alone.
    const int created = pool()->created;
    EXPECT_EQ(search(), path);
    EXPECT_EQ(pool()->created, created);
    EXPECT_GT(pool()->reused, 0);
}
} // namespace
