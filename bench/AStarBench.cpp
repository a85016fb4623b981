#include "engine/core/SFMT19937.h"
#include "engine/core/ovAStarSolution.h"
#include "tests/support/GridWorld.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

// The generic search over a floor-sized open grid (110 x 110, the largest dungeon size) with scattered walls,
// costed like the game's level world: 1.4 a step and 10 per cell of Manhattan estimate. The goals lie 10, 40
// and 80 steps away along the shortest way, 80 being the most a walker lets one search run.
namespace
{
constexpr int SIZE = 110;
constexpr int START_X = SIZE / 2;
constexpr int START_Y = SIZE / 2;

std::vector<std::string> make_rows()
{
    Orvane::SFMT19937 generator;
    generator.init_gen_rand(2026);
    std::vector<std::string> rows(SIZE, std::string(SIZE, '.'));
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            const bool border = x == 0 || y == 0 || x == SIZE - 1 || y == SIZE - 1;
            if (border || generator.gen_rand32() % 100 < 18)
                rows[size_t(y)][size_t(x)] = '#';
        }
    }
    rows[START_Y][START_X] = '.';
    return rows;
}

// The first cell, in row order, whose shortest way from the start is exactly `steps` long.
bool find_goal(const GridSearch::GridWorld& world, int steps, int& goal_x, int& goal_y)
{
    std::vector<int> distance(size_t(SIZE * SIZE), -1);
    std::deque<int> frontier = {START_Y * SIZE + START_X};
    distance[size_t(frontier.front())] = 0;
    while (!frontier.empty())
    {
        const int cell = frontier.front();
        frontier.pop_front();
        const int neighbours[4] = {cell - SIZE, cell + SIZE, cell - 1, cell + 1};
        for (int next : neighbours)
        {
            if (world.is_open(next % SIZE, next / SIZE) && distance[size_t(next)] < 0)
            {
                distance[size_t(next)] = distance[size_t(cell)] + 1;
                frontier.push_back(next);
            }
        }
    }
    for (int cell = 0; cell < SIZE * SIZE; ++cell)
    {
        if (distance[size_t(cell)] == steps)
        {
            goal_x = cell % SIZE;
            goal_y = cell / SIZE;
            return true;
        }
    }
    return false;
}

void AStarGridSearch(benchmark::State& state)
{
    GridSearch::GridWorld world(make_rows(), 1.4f, 10.0f);
    int goal_x = 0;
    int goal_y = 0;
    if (!find_goal(world, int(state.range(0)), goal_x, goal_y))
    {
        state.SkipWithError("no cell at that distance");
        return;
    }
    const GridSearch::GridNode from = world.node_at(START_X, START_Y);
    const GridSearch::GridNode to = world.node_at(goal_x, goal_y);
    Orvane::ovAStarSolution solution;
    solution.set_world(&world);

    int64_t expansions = 0;
    size_t path_nodes = 0;
    for (auto _ : state)
    {
        solution.reset();
        solution.start(&from, &to);
        while (solution.path.empty() && solution.step())
            ++expansions;
        path_nodes = solution.path.size();
        benchmark::DoNotOptimize(solution.path.data());
    }
    solution.reset();
    state.counters["path_steps"] = double(path_nodes) - 1.0;
    state.counters["expansions"] = benchmark::Counter(double(expansions), benchmark::Counter::kAvgIterations);
    state.counters["nodes_created"] = double(world.pool()->created);
}
} // namespace

BENCHMARK(AStarGridSearch)->Arg(10)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);
