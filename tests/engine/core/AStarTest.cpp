#include "engine/core/ovAStarNode.h"
#include "engine/core/ovAStarNodeFactory.h"
#include "engine/core/ovAStarParams.h"
#include "engine/core/ovAStarSolution.h"
#include "engine/core/ovAStarWorld.h"
#include "tests/support/GridWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace Orvane;
using GridSearch::GridNode;
using GridSearch::GridWorld;

namespace
{
// Runs one whole search the way the game's walkers do, with a generous step bound; returns the steps that
// returned true.
int run_search(ovAStarSolution& solution, const ovAStarNode& from, const ovAStarNode& to, int max_steps = 10000)
{
    solution.reset();
    solution.start(&from, &to);
    int steps = 0;
    while (steps < max_steps && solution.step())
        ++steps;
    return steps;
}

// The open list's nodes, in its order.
std::vector<ovAStarNode*> open_nodes(const ovAStarSolution& solution)
{
    std::vector<ovAStarNode*> nodes;
    for (const ovAStarSolution::OpenNode& entry : solution.open)
        nodes.push_back(entry.node);
    return nodes;
}

void start_between(ovAStarSolution& solution, const GridWorld& world, int sx, int sy, int gx, int gy,
                   ovAStarParams* params = nullptr)
{
    const GridNode from = world.node_at(sx, sy);
    const GridNode to = world.node_at(gx, gy);
    solution.start(&from, &to, params);
}

// The map with the path drawn in: '*' on every path cell between S and G.
std::vector<std::string> draw_path(const GridWorld& world, const std::vector<ovAStarNode*>& path)
{
    std::vector<std::string> rows = world.rows;
    for (size_t i = 1; i + 1 < path.size(); ++i)
    {
        const GridNode* node = static_cast<const GridNode*>(path[i]);
        rows[size_t(node->y)][size_t(node->x)] = '*';
    }
    return rows;
}

std::vector<std::string> erase_marks(std::vector<std::string> rows)
{
    for (std::string& row : rows)
        std::replace(row.begin(), row.end(), '*', '.');
    return rows;
}

struct MapCase
{
    const char* name;
    std::vector<std::string> expected; // the map, with the one shortest path drawn as '*'
    bool found;
    float step_cost;
    float heuristic_scale;
};

const MapCase MAP_CASES[] = {
    {"straight corridor", {"#######", "#S***G#", "#######"}, true, 1.0f, 1.0f},
    {"winding corridor with a dead end",
     {"#########", "#S*****.#", "######*##", "#G*****##", "#########"},
     true,
     1.0f,
     1.0f},
    // The goal is close as the crow flies but the top way round is long: the search must leave it for the
    // bottom way.
    {"shorter of two ways round",
     {"#######", "#.....#", "#.###.#", "#S#G#.#", "#*#*#.#", "#***..#", "#######"},
     true,
     1.0f,
     1.0f},
    // The game's costs (1.4 a step, 10 per cell of estimate) where the way is forced.
    {"game costs in a forced corridor",
     {"#########", "#S*****.#", "######*##", "#G*****##", "#########"},
     true,
     1.4f,
     10.0f},
    {"goal walled in", {"#######", "#S..#G#", "#...###", "#######"}, false, 1.0f, 1.0f},
    {"start walled in", {"#######", "#S#...#", "###.G.#", "#######"}, false, 1.0f, 1.0f},
};

int count_open_cells_reachable_from(const GridWorld& world, int x, int y)
{
    std::vector<std::pair<int, int>> frontier = {{x, y}};
    std::map<std::pair<int, int>, bool> seen = {{{x, y}, true}};
    while (!frontier.empty())
    {
        auto [cx, cy] = frontier.back();
        frontier.pop_back();
        const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& step : steps)
        {
            const std::pair<int, int> next = {cx + step[0], cy + step[1]};
            if (world.is_open(next.first, next.second) && !seen[next])
            {
                seen[next] = true;
                frontier.push_back(next);
            }
        }
    }
    return int(std::count_if(seen.begin(), seen.end(), [](const auto& entry) { return entry.second; }));
}
} // namespace

TEST(AStarSearch, FindsTheDrawnPathOrNoneOnSmallMaps)
{
    for (const MapCase& c : MAP_CASES)
    {
        SCOPED_TRACE(c.name);
        GridWorld world(erase_marks(c.expected), c.step_cost, c.heuristic_scale);
        int sx = 0, sy = 0, gx = 0, gy = 0;
        ASSERT_TRUE(world.find('S', sx, sy));
        ASSERT_TRUE(world.find('G', gx, gy));
        ovAStarSolution solution;
        solution.set_world(&world);

        const int steps = run_search(solution, world.node_at(sx, sy), world.node_at(gx, gy));

        if (c.found)
        {
            ASSERT_FALSE(solution.path.empty());
            const GridNode* first = static_cast<const GridNode*>(solution.path.front());
            const GridNode* last = static_cast<const GridNode*>(solution.path.back());
            EXPECT_TRUE(first->x == gx && first->y == gy) << "path starts at the goal";
            EXPECT_TRUE(last->x == sx && last->y == sy) << "path ends at the start";
            EXPECT_EQ(last->parent, nullptr);
            for (size_t i = 0; i + 1 < solution.path.size(); ++i)
                EXPECT_EQ(solution.path[i]->parent, solution.path[i + 1]) << "path follows the parents";
            EXPECT_EQ(draw_path(world, solution.path), c.expected);
            EXPECT_NEAR(first->cost, float(solution.path.size() - 1) * c.step_cost, 1e-3f);
            EXPECT_TRUE(solution.open.empty());
            EXPECT_TRUE(solution.closed.empty());
        }
        else
        {
            // Every reachable cell is expanded exactly once, then open runs dry.
            EXPECT_TRUE(solution.path.empty());
            EXPECT_EQ(steps, count_open_cells_reachable_from(world, sx, sy));
            EXPECT_FALSE(solution.step());
        }
        solution.reset();
        EXPECT_EQ(world.pool()->outstanding(), 0) << "every node went back to the pool";
    }
}

TEST(AStarSearch, StartOnTheGoalFindsItInOneStep)
{
    GridWorld world({"#####", "#...#", "#####"});
    ovAStarSolution solution;
    solution.set_world(&world);
    start_between(solution, world, 2, 1, 2, 1);

    EXPECT_TRUE(solution.step());
    ASSERT_EQ(solution.path.size(), 1u);
    const GridNode expected = world.node_at(2, 1);
    EXPECT_TRUE(solution.path[0]->equals(&expected));
    EXPECT_TRUE(solution.open.empty());
    EXPECT_TRUE(solution.closed.empty());
    EXPECT_FALSE(solution.step());
    EXPECT_EQ(solution.path.size(), 1u);
}

TEST(AStarSearch, StepWithNothingOpenChangesNothing)
{
    GridWorld world({"###", "#.#", "###"});
    ovAStarSolution solution;
    solution.set_world(&world);
    EXPECT_FALSE(solution.step());
    EXPECT_TRUE(solution.open.empty() && solution.closed.empty() && solution.path.empty());
    EXPECT_EQ(solution.goal, nullptr);
    EXPECT_EQ(world.pool()->created, 0);
}

namespace
{
// A hand-made graph for the bookkeeping cases: node ids, directed edges with costs and no estimate, and a
// pool that remembers what it was given back.
class IdNode : public ovAStarNode
{
public:
    explicit IdNode(int id = -1) : id(id) {}
    float heuristic(const ovAStarNode*) override { return estimate = 0.0f; }
    ovAStarNode* clone(ovAStarNodeFactory* factory) const override
    {
        IdNode* copy = factory != nullptr ? static_cast<IdNode*>(factory->take()) : new IdNode();
        copy->id = id;
        return copy;
    }
    bool equals(const ovAStarNode* other) const override { return static_cast<const IdNode*>(other)->id == id; }

    int id;
};

class RecordingPool : public ovAStarNodeFactory
{
public:
    ~RecordingPool() override
    {
        for (ovAStarNode* node : free_nodes)
            delete node;
    }
    ovAStarNode* take() override
    {
        if (free_nodes.empty())
        {
            ++created;
            return new IdNode();
        }
        ovAStarNode* node = free_nodes.back();
        free_nodes.pop_back();
        return node;
    }
    void give_back(ovAStarNode* node) override
    {
        free_nodes.push_back(node);
        given_back.push_back(node);
    }
    bool was_given_back(const ovAStarNode* node) const
    {
        return std::find(given_back.begin(), given_back.end(), node) != given_back.end();
    }

    std::vector<ovAStarNode*> free_nodes;
    std::vector<ovAStarNode*> given_back; // every give_back, in order
    int created = 0;

    // Nodes handed out and not yet given back.
    size_t outstanding() const { return size_t(created) - free_nodes.size(); }
};

struct Edge
{
    int from;
    int to;
    float cost;
};

class GraphWorld : public ovAStarWorld
{
public:
    GraphWorld(std::vector<Edge> edges, bool with_pool) : edges(std::move(edges))
    {
        if (with_pool)
            set_node_factory(new RecordingPool());
    }
    RecordingPool* pool() const { return static_cast<RecordingPool*>(node_factory); }

    void get_neighbours(ovAStarNode* node, std::vector<ovAStarNode*>& out, ovAStarNode*, ovAStarParams*) override
    {
        last_neighbours.clear();
        for (const Edge& edge : edges)
        {
            if (edge.from != static_cast<IdNode*>(node)->id)
                continue;
            ovAStarNode* next = IdNode(edge.to).clone(node_factory);
            next->cost = edge.cost;
            out.push_back(next);
            last_neighbours[edge.to] = next;
        }
    }

    std::vector<Edge> edges;
    std::map<int, ovAStarNode*> last_neighbours; // by id, the node objects handed out by the last call
};

enum
{
    S,
    A,
    B,
    C,
    G
};

// S reaches A (1), B (10) and C (2); A leads back to S, to B more cheaply (1 + 2) and to C more dearly (1 + 5);
// C reaches G at 12 and B reaches G at 4.
const std::vector<Edge> GRAPH = {
    {S, A, 1.0f}, {S, B, 10.0f}, {S, C, 2.0f}, {A, S, 1.0f}, {A, B, 2.0f}, {A, C, 5.0f}, {C, G, 10.0f}, {B, G, 1.0f},
};

const IdNode* find_id(const std::vector<ovAStarNode*>& list, int id)
{
    for (const ovAStarNode* node : list)
    {
        if (static_cast<const IdNode*>(node)->id == id)
            return static_cast<const IdNode*>(node);
    }
    return nullptr;
}

std::vector<int> ids_of(const std::vector<ovAStarNode*>& list)
{
    std::vector<int> ids;
    for (const ovAStarNode* node : list)
        ids.push_back(static_cast<const IdNode*>(node)->id);
    return ids;
}

class AStarBookkeeping : public testing::Test
{
protected:
    void SetUp() override
    {
        solution.set_world(&world);
        const IdNode from(S);
        const IdNode to(G);
        solution.start(&from, &to);
        ASSERT_TRUE(solution.step()); // S expanded: A, B and C open
    }

    GraphWorld world{GRAPH, true};
    ovAStarSolution solution;
};
} // namespace

TEST_F(AStarBookkeeping, ExpandingReparentsCheaperWaysAndGivesBackEveryDuplicate)
{
    const IdNode* open_b = find_id(open_nodes(solution), B);
    const IdNode* open_c = find_id(open_nodes(solution), C);
    ASSERT_NE(open_b, nullptr);
    ASSERT_NE(open_c, nullptr);
    const ovAStarNode* start = solution.closed.at(0);

    ASSERT_TRUE(solution.step()); // A expanded
    const IdNode* a = find_id(solution.closed, A);
    ASSERT_NE(a, nullptr);

    // The way back to S is already expanded: given back at once, never open.
    EXPECT_TRUE(world.pool()->was_given_back(world.last_neighbours.at(S)));
    EXPECT_EQ(find_id(open_nodes(solution), S), nullptr);
    // B through A (3) beats B from S (10): the open node itself is lowered and re-parented; the new object
    // from the world is given back.
    EXPECT_EQ(find_id(open_nodes(solution), B), open_b);
    EXPECT_FLOAT_EQ(open_b->cost, 3.0f);
    EXPECT_EQ(open_b->parent, a);
    EXPECT_TRUE(world.pool()->was_given_back(world.last_neighbours.at(B)));
    // C through A (6) is worse than C from S (2): nothing changes but the give-back.
    EXPECT_EQ(find_id(open_nodes(solution), C), open_c);
    EXPECT_FLOAT_EQ(open_c->cost, 2.0f);
    EXPECT_EQ(open_c->parent, start);
    EXPECT_TRUE(world.pool()->was_given_back(world.last_neighbours.at(C)));
    EXPECT_EQ(solution.open.size(), 2u);
}

TEST_F(AStarBookkeeping, FindingTheGoalLeavesOnlyThePathAndTheListsEmpty)
{
    int steps = 1;
    while (solution.path.empty() && solution.step())
        ++steps;
    // S, A, C, B expanded; then G is taken out through B, which re-parented it away from C.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(ids_of(solution.path), std::vector<int>({G, B, A, S}));
    EXPECT_FLOAT_EQ(solution.path[0]->cost, 4.0f);
    EXPECT_TRUE(solution.open.empty());
    EXPECT_TRUE(solution.closed.empty());
    // C was expanded but lies off the path: it went back to the pool.
    EXPECT_EQ(world.pool()->outstanding(), 5u); // the path's four nodes and the goal
    EXPECT_FALSE(solution.step());
    EXPECT_EQ(ids_of(solution.path), std::vector<int>({G, B, A, S}));

    solution.reset();
    EXPECT_EQ(world.pool()->outstanding(), 0u);
    EXPECT_EQ(solution.goal, nullptr);
}

// The owner may reorder closed between steps; finding the goal must still keep exactly the path's nodes and give
// back every other node once.
TEST_F(AStarBookkeeping, ClosedReorderedFromOutsideStillKeepsOnlyThePath)
{
    ASSERT_TRUE(solution.step()); // A expanded
    std::reverse(solution.closed.begin(), solution.closed.end());
    while (solution.path.empty() && solution.step())
    {
    }
    EXPECT_EQ(ids_of(solution.path), std::vector<int>({G, B, A, S}));
    // Held: the path's four nodes and the goal. A path node given back, or a node given back twice, shows here.
    EXPECT_EQ(world.pool()->outstanding(), 5u);
    solution.reset();
    EXPECT_EQ(world.pool()->outstanding(), 0u);
}

TEST_F(AStarBookkeeping, StartingAgainWithoutResetGivesBackTheEarlierSearch)
{
    const IdNode from(A);
    const IdNode to(G);
    solution.start(&from, &to);
    while (solution.path.empty() && solution.step())
    {
    }
    EXPECT_EQ(ids_of(solution.path), std::vector<int>({G, B, A}));
    solution.reset();
    EXPECT_EQ(world.pool()->outstanding(), 0u);
}

// Without a node factory the search allocates and deletes its nodes itself; the sanitizer build checks that
// nothing leaks or is freed twice.
TEST(AStarSearch, WorldWithoutFactoryDeletesItsNodes)
{
    GraphWorld world(GRAPH, false);
    ovAStarSolution solution;
    solution.set_world(&world);
    const IdNode from(S);
    const IdNode to(G);
    solution.start(&from, &to);
    while (solution.step())
    {
    }
    EXPECT_EQ(ids_of(solution.path), std::vector<int>({G, B, A, S}));
    solution.reset();
    EXPECT_TRUE(solution.path.empty());
}

TEST(AStarSearch, ReleasedWorldIsForgottenAndItsNodesStillFreed)
{
    GridWorld* world = new GridWorld({"#######", "#S...G#", "#######"});
    ovAStarSolution solution;
    solution.set_world(world);
    start_between(solution, *world, 1, 1, 5, 1);
    ASSERT_TRUE(solution.step());
    ASSERT_TRUE(solution.step());

    world->release();
    EXPECT_EQ(solution.world, nullptr);
    EXPECT_FALSE(solution.step());
    solution.reset(); // the nodes are deleted now that no pool is left
    EXPECT_TRUE(solution.open.empty() && solution.closed.empty());
}

TEST(AStarSearch, SolutionGoneBeforeItsWorldLeavesNothingBehind)
{
    GridWorld* world = new GridWorld({"#####", "#S.G#", "#####"});
    {
        ovAStarSolution solution;
        solution.set_world(world);
        start_between(solution, *world, 1, 1, 3, 1);
        solution.step();
    }
    EXPECT_TRUE(world->get_listeners().empty());
    EXPECT_EQ(world->pool()->outstanding(), 0);
    world->release();
}

namespace
{
struct CountingParams : ovAStarParams
{
    explicit CountingParams(int* deleted) : deleted(deleted) {}
    ~CountingParams() override { ++*deleted; }
    int* deleted;
};
} // namespace

TEST(AStarSearch, ParamsAreOwnedAndReplacedParamsFreed)
{
    int deleted = 0;
    GridWorld world({"####", "#SG#", "####"});
    {
        ovAStarSolution solution(new CountingParams(&deleted));
        solution.set_world(&world);
        start_between(solution, world, 1, 1, 2, 1, new CountingParams(&deleted));
        EXPECT_EQ(deleted, 1);
        solution.reset();
        start_between(solution, world, 1, 1, 2, 1); // no params: the current ones stay
        EXPECT_EQ(deleted, 1);
        ASSERT_NE(solution.params, nullptr);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(AStarWorld, ReleasesItsFactoryWhenReplacedOrGone)
{
    struct WatchedPool : RecordingPool
    {
        explicit WatchedPool(int* gone) : gone(gone) {}
        ~WatchedPool() override { ++*gone; }
        int* gone;
    };
    int gone = 0;
    {
        GraphWorld world(GRAPH, false);
        WatchedPool* first = new WatchedPool(&gone);
        world.set_node_factory(first);
        world.set_node_factory(first);
        EXPECT_EQ(gone, 0);
        // A world that listens to its own factory, as the game's level world does, must not tell it anything
        // after releasing it.
        world.add_listener(first);
        world.set_node_factory(new WatchedPool(&gone));
        EXPECT_EQ(gone, 1);
        world.add_listener(world.get_node_factory());
    }
    EXPECT_EQ(gone, 2);
}

namespace
{
// A 40x40 walled map with about a quarter of its inner cells blocked, from a fixed linear congruential
// sequence (not a standard distribution, whose output differs between libraries).
struct SeededMap
{
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> open_cells;
    unsigned state;

    unsigned next()
    {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fffu;
    }

    explicit SeededMap(unsigned seed = 12345u) : state(seed)
    {
        const int size = 40;
        rows.assign(size, std::string(size, '#'));
        for (int y = 1; y + 1 < size; ++y)
        {
            for (int x = 1; x + 1 < size; ++x)
            {
                if (next() % 100 >= 27)
                {
                    rows[size_t(y)][size_t(x)] = '.';
                    open_cells.emplace_back(x, y);
                }
            }
        }
    }
};

// The path as moves from the start to the goal: U, D, L, R.
std::string moves_of(const std::vector<ovAStarNode*>& path)
{
    std::string moves;
    for (size_t i = path.size(); i-- > 1;)
    {
        const GridNode* from = static_cast<const GridNode*>(path[i]);
        const GridNode* to = static_cast<const GridNode*>(path[i - 1]);
        moves += to->y < from->y ? 'U' : to->y > from->y ? 'D' : to->x < from->x ? 'L' : 'R';
    }
    return moves;
}
} // namespace

// Many equal totals make the open list's order decide which of several equally short ways comes out; the
// searches below must keep giving these exact paths and step counts, whatever the lists are searched with.
TEST(AStarSearch, SeededMapSearchesGiveTheRecordedPaths)
{
    struct Costs
    {
        float step;
        float scale;
        int max_steps;
    };
    // Plain costs, unbounded: ties everywhere. The game's costs under the walkers' 80-step bound.
    const Costs costs[] = {{1.0f, 1.0f, 10000}, {1.4f, 10.0f, 80}};
    SeededMap map;
    std::vector<std::string> recorded;
    for (const Costs& c : costs)
    {
        GridWorld world(map.rows, c.step, c.scale);
        ovAStarSolution solution;
        solution.set_world(&world);
        for (int pair = 0; pair < 12; ++pair)
        {
            const auto from = map.open_cells[map.next() % map.open_cells.size()];
            const auto to = map.open_cells[map.next() % map.open_cells.size()];
            const int steps = run_search(solution, world.node_at(from.first, from.second),
                                         world.node_at(to.first, to.second), c.max_steps);
            recorded.push_back(std::to_string(from.first) + "," + std::to_string(from.second) + " " +
                               std::to_string(to.first) + "," + std::to_string(to.second) + " " +
                               std::to_string(steps) + " " + moves_of(solution.path));
        }
        solution.reset();
        EXPECT_EQ(world.pool()->outstanding(), 0);
    }
    // Start, goal, steps that returned true, then the path's moves (none when the bound stopped the search).
    const std::vector<std::string> expected = {
        "28,36 22,32 19 LDLLLLUUUULU",
        "34,28 8,26 78 LULLLLLLDLLLULLLDLLLLLLLLLLLULLU",
        "12,11 7,12 7 LLLLLD",
        "30,30 36,28 29 DLLUUUURRRRRRDRR",
        "34,17 10,4 162 ULLUULLLLLLLLLLULUUULLLLLLLULLUUUUULL",
        "19,34 37,23 146 DDLLULUUURURRRRRRRRURUURRURRRRRUUURRDRRUU",
        "19,27 4,34 32 DLLLLLLLLDDLDLDDDLLLLL",
        "2,16 37,36 285 DDRRDDRDRRRRRDDDRDRDRDDRRRRRRDDRRDDRDRDDRRDDRRRRRRRRRRRRU",
        "9,34 6,35 5 LLLD",
        "22,8 36,19 55 RRRRRRRRDRRRDDRDDDDDRDDRD",
        "16,2 25,27 428 DLDLLDDRDDDDDRRRDDDDLDLDLLLDDDDLDLDDRDRDDRDRRRRRRRRURRRR",
        "10,2 12,6 7 RDRDDD",
        "29,24 2,9 80 ",
        "26,35 10,23 31 LLLUULULULLLLLLLLLLUUULUUUUU",
        "7,21 5,38 32 LLDDDDRDDLDLLDDRDRDDDDDLDDR",
        "14,16 34,7 33 RRURRRRRRRRRRRRURRRRRRUUURUUUUL",
        "26,28 32,20 47 RRURRRRUUURUURURURUULLUULLDDDD",
        "32,37 12,9 79 LLLLLLLLLUUUULULULLLLLLLLLUUUUUULULUURURUUUUUURRRRRUULLLULLUUU",
        "8,21 19,5 56 RRRRUUUURRRURURRUUULUULULULUULUURRURURRRDDD",
        "4,7 24,15 43 RURURRURRRRRDDRDDRDRDRRRRRRRDDLDDRRD",
        "15,25 31,20 80 ",
        "36,14 29,10 14 ULLLLLLUUUL",
        "32,20 38,16 15 UUUURRRRURRD",
        "29,2 38,37 80 ",
    };
    EXPECT_EQ(recorded, expected);
}

namespace
{
std::vector<std::pair<int, int>> positions_of(const std::vector<ovAStarNode*>& list)
{
    std::vector<std::pair<int, int>> positions;
    for (const ovAStarNode* node : list)
    {
        const GridNode* cell = static_cast<const GridNode*>(node);
        positions.emplace_back(cell->x, cell->y);
    }
    return positions;
}
} // namespace

// Nodes with position keys are found through an index, nodes without by comparing them all; both must leave open
// and closed in the same order after every step, also when the owner takes a node out of open by hand midway.
TEST(AStarSearch, KeyedAndUnkeyedNodesKeepTheSameListsStepByStep)
{
    SeededMap map;
    GridWorld keyed(map.rows, 1.0f, 1.0f);
    GridWorld unkeyed(map.rows, 1.0f, 1.0f);
    unkeyed.keyed = false;
    ovAStarSolution by_key;
    ovAStarSolution by_scan;
    by_key.set_world(&keyed);
    by_scan.set_world(&unkeyed);
    for (int pair = 0; pair < 6; ++pair)
    {
        const auto from = map.open_cells[map.next() % map.open_cells.size()];
        const auto to = map.open_cells[map.next() % map.open_cells.size()];
        SCOPED_TRACE(pair);
        by_key.reset();
        by_scan.reset();
        start_between(by_key, keyed, from.first, from.second, to.first, to.second);
        start_between(by_scan, unkeyed, from.first, from.second, to.first, to.second);
        for (int step = 0; step < 400; ++step)
        {
            if (step == 12 && by_key.open.size() > 1)
            {
                // An open node dropped from outside: the index must not keep finding it.
                for (auto* solution : {&by_key, &by_scan})
                {
                    solution->world->get_node_factory()->give_back(solution->open.front().node);
                    solution->open.erase(solution->open.begin());
                }
            }
            const bool more = by_key.step();
            ASSERT_EQ(by_scan.step(), more);
            ASSERT_EQ(positions_of(open_nodes(by_key)), positions_of(open_nodes(by_scan))) << "step " << step;
            ASSERT_EQ(positions_of(by_key.closed), positions_of(by_scan.closed)) << "step " << step;
            ASSERT_EQ(positions_of(by_key.path), positions_of(by_scan.path)) << "step " << step;
            if (!more || !by_key.path.empty())
                break;
        }
    }
}

// Each step sorts open by falling total, and the order std::sort leaves among equal totals decides which node is
// expanded: after every step, open must begin with what std::sort of the node pointers made of the list before it,
// the last of those taken out, on many maps and under both plain and the game's costs.
TEST(AStarSearch, EveryStepTakesOpenInTheOrderStdSortGivesIt)
{
    struct Costs
    {
        float step;
        float scale;
    };
    const Costs costs[] = {{1.0f, 1.0f}, {1.4f, 10.0f}};
    int steps_checked = 0;
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        SeededMap map(seed);
        for (const Costs& c : costs)
        {
            GridWorld world(map.rows, c.step, c.scale);
            ovAStarSolution solution;
            solution.set_world(&world);
            for (int pair = 0; pair < 8; ++pair)
            {
                const auto from = map.open_cells[map.next() % map.open_cells.size()];
                const auto to = map.open_cells[map.next() % map.open_cells.size()];
                SCOPED_TRACE(testing::Message() << "seed " << seed << " step cost " << c.step << " pair " << pair);
                solution.reset();
                start_between(solution, world, from.first, from.second, to.first, to.second);
                for (int step = 0; step < 2000 && !solution.open.empty(); ++step)
                {
                    std::vector<ovAStarNode*> sorted = open_nodes(solution);
                    std::sort(sorted.begin(), sorted.end(),
                              [](const ovAStarNode* a, const ovAStarNode* b) { return a->total() > b->total(); });
                    ASSERT_TRUE(solution.step());
                    ++steps_checked;
                    const ovAStarNode* expanded = solution.path.empty() ? solution.closed.back() : solution.path[0];
                    ASSERT_EQ(expanded, sorted.back()) << "step " << step;
                    if (!solution.path.empty())
                        break;
                    sorted.pop_back();
                    ASSERT_GE(solution.open.size(), sorted.size());
                    const std::vector<ovAStarNode*> open = open_nodes(solution);
                    ASSERT_TRUE(std::equal(sorted.begin(), sorted.end(), open.begin())) << "step " << step;
                    // The totals the next sort reads are the nodes' own.
                    for (const ovAStarSolution::OpenNode& entry : solution.open)
                        ASSERT_EQ(entry.total, entry.node->total()) << "step " << step;
                }
            }
            solution.reset();
        }
    }
    // Enough steps with long open lists to go through std::sort's partitioning, not only its insertion sort.
    EXPECT_GT(steps_checked, 10000);
}
