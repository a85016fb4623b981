// The live floor's field of view and the walkers' per-move search, each beside its libtcod peer on the same map in
// the same run: generated floors of the dungeon sizes, with every door open so that rooms and corridors connect.
// Each side runs in a function of its own (orvane_* and tcod_*), never inlined, so callgrind's inclusive counts of
// the two compare directly (see FixedIterations.h). Counters: both sides' milliseconds per pass and their ratio
// (ours over the peer's); for the search also the fraction of pairs each side found a path for.
#include "bench/FixedIterations.h"
#include "engine/core/Random.h"
#include "engine/core/SFMT19937.h"
#include "engine/core/ovAStarSolution.h"
#include "game/data/Database.h"
#include "game/rules/AStarGridParams.h"
#include "game/world/Door.h"
#include "game/world/DungeonGenerator.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorGenParams.h"
#include "game/world/LevelWorld.h"
#include "game/world/Tile.h"

#include <benchmark/benchmark.h>
#include <libtcod/fov.h>
#include <libtcod/path.h>

#include <ctime>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using Murkhollow::Floor;
using Orvane::Vector2;

constexpr int VIEWPOINTS = 64;
constexpr int PAIRS = 64;
constexpr int MIN_PAIR_STEPS = 10;
constexpr int MAX_PAIR_STEPS = 40;
// The most steps a walker lets one search run (WalkableObject::move_to).
constexpr int SEARCH_STEPS = 80;

// Thread CPU time: the machine may be busy, and only this thread's own work is compared.
double seconds_now()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A generated floor of size x size, live, with its libtcod twin: transparent where sight is not blocked, walkable
// where a monster may step.
struct BenchFloor
{
    explicit BenchFloor(int size)
    {
        Orvane::random_set_seed(static_cast<std::uint32_t>(7000 + size));
        Murkhollow::FloorGenParams params;
        params.size = Vector2<int>(size, size);
        params.min_room_size = Vector2<int>(9, 9);
        params.max_room_size = Vector2<int>(16, 16);
        params.max_rooms = 100;
        params.room_chance = 70;
        Murkhollow::DungeonGenerator generator;
        generator.make_layout(&params, &descriptor);

        floor = std::make_unique<Floor>();
        floor->grid_size = descriptor.size;
        floor->descriptor = &descriptor;
        floor->tiles.assign(static_cast<size_t>(size), std::vector<Murkhollow::Tile*>(static_cast<size_t>(size)));
        for (int x = 0; x < size; ++x)
        {
            for (int y = 0; y < size; ++y)
            {
                const Murkhollow::FloorCell& cell = descriptor.grid[x][y];
                auto* tile = new Murkhollow::Tile(cell.type);
                tile->room = cell.room;
                if (cell.room != -1)
                    floor->room_tiles[cell.room].push_back(Vector2<int>(x, y));
                if (cell.type == Murkhollow::Tile_Door)
                {
                    auto* door = new Murkhollow::Door("bench", "door", "door_open", 0.5f);
                    door->tile = Vector2<int>(x, y);
                    door->set_open(true, true, false);
                    tile->push(door, false);
                    tile->door = door;
                }
                floor->tiles[x][y] = tile;
            }
        }

        map = TCOD_map_new(size, size);
        for (int x = 0; x < size; ++x)
        {
            for (int y = 0; y < size; ++y)
            {
                const Murkhollow::Tile* tile = floor->tiles[x][y];
                const bool opaque = tile->door != nullptr
                                        ? !tile->door->open
                                        : tile->type == Murkhollow::Tile_Wall || tile->type == Murkhollow::Tile_Empty;
                TCOD_map_set_properties(map, x, y, !opaque, floor->is_walkable(x, y, nullptr));
                if (floor->is_walkable(x, y, nullptr))
                    walkable.push_back(Vector2<int>(x, y));
            }
        }
    }

    ~BenchFloor()
    {
        TCOD_map_delete(map);
        floor.reset(); // releases the tiles and doors
    }

    // VIEWPOINTS free tiles spread evenly over the floor's free tiles in column order.
    std::vector<Vector2<int>> viewpoints() const
    {
        std::vector<Vector2<int>> points;
        for (int i = 0; i < VIEWPOINTS && !walkable.empty(); ++i)
            points.push_back(walkable[walkable.size() * static_cast<size_t>(i) / VIEWPOINTS]);
        return points;
    }

    // Pairs of free tiles whose shortest way is MIN_PAIR_STEPS to MAX_PAIR_STEPS steps: the short walks of
    // monsters and of the hero's clicks.
    std::vector<std::pair<Vector2<int>, Vector2<int>>> pairs() const
    {
        Orvane::SFMT19937 generator;
        generator.init_gen_rand(2026);
        const int size = descriptor.size.x;
        std::vector<std::pair<Vector2<int>, Vector2<int>>> out;
        for (int attempt = 0; attempt < 100000 && static_cast<int>(out.size()) < PAIRS; ++attempt)
        {
            const Vector2<int> from = walkable[generator.gen_rand32() % walkable.size()];
            std::vector<int> distance(static_cast<size_t>(size * size), -1);
            std::deque<Vector2<int>> frontier = {from};
            distance[static_cast<size_t>(from.x * size + from.y)] = 0;
            std::vector<Vector2<int>> candidates;
            while (!frontier.empty())
            {
                const Vector2<int> at = frontier.front();
                frontier.pop_front();
                const int steps = distance[static_cast<size_t>(at.x * size + at.y)];
                if (steps >= MIN_PAIR_STEPS)
                    candidates.push_back(at);
                if (steps == MAX_PAIR_STEPS)
                    continue;
                const Vector2<int> next[4] = {{at.x, at.y - 1}, {at.x, at.y + 1}, {at.x - 1, at.y}, {at.x + 1, at.y}};
                for (const Vector2<int>& n : next)
                {
                    if (!floor->is_walkable(n.x, n.y, nullptr) || distance[static_cast<size_t>(n.x * size + n.y)] >= 0)
                        continue;
                    distance[static_cast<size_t>(n.x * size + n.y)] = steps + 1;
                    frontier.push_back(n);
                }
            }
            if (!candidates.empty())
                out.emplace_back(from, candidates[generator.gen_rand32() % candidates.size()]);
        }
        return out;
    }

    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    Murkhollow::FloorDescriptor descriptor;
    std::unique_ptr<Floor> floor;
    TCOD_Map* map = nullptr;
    std::vector<Vector2<int>> walkable;
};

// ---- Field of view

[[gnu::noinline]] void orvane_field_of_view(Floor& floor, const std::vector<Vector2<int>>& points, int radius)
{
    for (const Vector2<int>& point : points)
    {
        floor.explore_around(point);
        floor.update_visibility(point, radius);
    }
}

[[gnu::noinline]] void tcod_field_of_view(TCOD_Map* map, const std::vector<Vector2<int>>& points, int radius)
{
    for (const Vector2<int>& point : points)
        TCOD_map_compute_fov(map, point.x, point.y, radius, true, FOV_SHADOW);
}

void FieldOfView(benchmark::State& state)
{
    BenchFloor bench(static_cast<int>(state.range(0)));
    const int radius = static_cast<int>(state.range(1));
    const std::vector<Vector2<int>> points = bench.viewpoints();
    double ours = 0.0;
    double peer = 0.0;
    for (auto _ : state)
    {
        const double a = seconds_now();
        orvane_field_of_view(*bench.floor, points, radius);
        const double b = seconds_now();
        tcod_field_of_view(bench.map, points, radius);
        ours += b - a;
        peer += seconds_now() - b;
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["orvane_ms"] = ours / passes * 1000.0;
    state.counters["tcod_ms"] = peer / passes * 1000.0;
    state.counters["ratio"] = peer > 0.0 ? ours / peer : 0.0;
}
BENCHMARK(FieldOfView)
    ->ArgNames({"size", "radius"})
    ->ArgsProduct({{80, 110}, {6, 8, 10}})
    ->Unit(benchmark::kMicrosecond)
    ->Apply(Bench::fixed_iterations);

// ---- Per-move search

using Pairs = std::vector<std::pair<Vector2<int>, Vector2<int>>>;

// As WalkableObject::move_to runs it: two pool nodes as templates, reset, start, give them back, at most 80 steps.
[[gnu::noinline]] int orvane_search(Murkhollow::LevelWorld& world, Orvane::ovAStarSolution& solution,
                                    const Pairs& pairs)
{
    int found = 0;
    for (const auto& pair : pairs)
    {
        auto* start = static_cast<Murkhollow::LevelNode*>(world.node_factory->take());
        auto* goal = static_cast<Murkhollow::LevelNode*>(world.node_factory->take());
        start->x = pair.first.x;
        start->y = pair.first.y;
        goal->x = pair.second.x;
        goal->y = pair.second.y;
        solution.reset();
        solution.start(start, goal);
        world.node_factory->give_back(start);
        world.node_factory->give_back(goal);
        for (int step = 0; step < SEARCH_STEPS && solution.step(); ++step)
        {
        }
        found += solution.path.empty() ? 0 : 1;
    }
    return found;
}

[[gnu::noinline]] int tcod_search(TCOD_path_t path, const Pairs& pairs)
{
    int found = 0;
    for (const auto& pair : pairs)
        found += TCOD_path_compute(path, pair.first.x, pair.first.y, pair.second.x, pair.second.y) ? 1 : 0;
    return found;
}

void PerMoveSearch(benchmark::State& state)
{
    BenchFloor bench(static_cast<int>(state.range(0)));
    const Pairs pairs = bench.pairs();
    Murkhollow::LevelWorld world;
    Orvane::ovAStarSolution solution(new Murkhollow::AStarGridParams());
    solution.set_world(&world);
    TCOD_path_t path = TCOD_path_new_using_map(bench.map, 0.0f);
    double ours = 0.0;
    double peer = 0.0;
    int found = 0;
    int peer_found = 0;
    for (auto _ : state)
    {
        const double a = seconds_now();
        found = orvane_search(world, solution, pairs);
        const double b = seconds_now();
        peer_found = tcod_search(path, pairs);
        ours += b - a;
        peer += seconds_now() - b;
    }
    solution.reset();
    TCOD_path_delete(path);
    const double passes = static_cast<double>(state.iterations());
    const double count = pairs.empty() ? 1.0 : static_cast<double>(pairs.size());
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["found"] = found / count;
    state.counters["tcod_found"] = peer_found / count;
    state.counters["orvane_ms"] = ours / passes * 1000.0;
    state.counters["tcod_ms"] = peer / passes * 1000.0;
    state.counters["ratio"] = peer > 0.0 ? ours / peer : 0.0;
}
BENCHMARK(PerMoveSearch)
    ->ArgName("size")
    ->Arg(60)
    ->Arg(80)
    ->Arg(110)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(Bench::fixed_iterations);
} // namespace
