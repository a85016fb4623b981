// The live floor's field of view and the walkers' per-move search, each beside its libtcod peer on the same map in
// the same run: generated floors of the dungeon sizes, with every door open so that rooms and corridors connect.
// Each side runs in a function of its own (orvane_* and tcod_*), never inlined, so callgrind's inclusive counts of
// the two compare directly; bench/instructions.py counts each side's samples apart. Sides take turns at going
// first; "ratio" is our median over the peer's (bench/Comparison.h).
#include "bench/Comparison.h"
#include "engine/core/Random.h"
#include "engine/core/SFMT19937.h"
#include "engine/core/StringUtils.h"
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

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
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

// Passes over the viewpoints per repetition, and repetitions.
constexpr int SIGHT_PASSES = 30;
constexpr int SIGHT_REPETITIONS = 15;

// What the game runs when the hero's view changes: the field of view from the hero's tile, which also puts the
// last view's tiles out of view. (explore_around, which the game runs before it, has no counterpart in libtcod.)
[[gnu::noinline]] void orvane_field_of_view(Floor& floor, const std::vector<Vector2<int>>& points, int radius)
{
    for (const Vector2<int>& point : points)
        floor.update_visibility(point, radius);
}

[[gnu::noinline]] void tcod_field_of_view(TCOD_Map* map, const std::vector<Vector2<int>>& points, int radius,
                                          TCOD_fov_algorithm_t algorithm)
{
    for (const Vector2<int>& point : points)
        TCOD_map_compute_fov(map, point.x, point.y, radius, true, algorithm);
}

// What TCOD_map_compute_fov does before it looks: every cell of the map out of view. Ours puts out of view only
// what the last view put in, so the peer's figure is taken net of this, the same loop over the same cells.
[[gnu::noinline]] void tcod_clear_view(TCOD_Map* map, const std::vector<Vector2<int>>& points)
{
    for (size_t i = 0; i < points.size(); ++i)
    {
        for (int cell = 0; cell < map->nbcells; ++cell)
            map->cells[cell].fov = false;
        benchmark::ClobberMemory();
    }
}

// The share of tiles both sides see among those either sees, over every viewpoint.
double sight_agreement(BenchFloor& bench, const std::vector<Vector2<int>>& points, int radius,
                       TCOD_fov_algorithm_t algorithm)
{
    int64_t both = 0;
    int64_t either = 0;
    const int size = bench.descriptor.size.x;
    for (const Vector2<int>& point : points)
    {
        bench.floor->update_visibility(point, radius);
        TCOD_map_compute_fov(bench.map, point.x, point.y, radius, true, algorithm);
        for (int x = 0; x < size; ++x)
        {
            for (int y = 0; y < size; ++y)
            {
                const bool ours = bench.floor->is_tile_in_view(x, y);
                const bool peer = TCOD_map_is_in_fov(bench.map, x, y);
                both += ours && peer;
                either += ours || peer;
            }
        }
    }
    return either > 0 ? static_cast<double>(both) / static_cast<double>(either) : 1.0;
}

// Where the share of tiles both sides see lies, the two ways of looking being what they are: outside it, one side's
// way of looking changed (or one side looks from elsewhere), and what each does is no longer the other's work.
constexpr double MIN_SHADOW_AGREEMENT = 0.84;
constexpr double MAX_SHADOW_AGREEMENT = 0.96;
constexpr double MIN_RAY_AGREEMENT = 0.80;
constexpr double MAX_RAY_AGREEMENT = 0.92;

// Arguments: size and radius; beside libtcod's FOV_SHADOW (recursive shadow casting, its usual choice) and
// FOV_BASIC (rays cast from the viewer: like ours a walk of lines, though to the edge of the view's square rather
// than to each tile). "agreement" is the share of tiles both sides see among those either sees.
void FieldOfView(benchmark::State& state, TCOD_fov_algorithm_t algorithm)
{
    BenchFloor bench(static_cast<int>(state.range(0)));
    const int radius = static_cast<int>(state.range(1));
    const std::vector<Vector2<int>> points = bench.viewpoints();
    const std::string label = "FieldOfView/" + std::to_string(state.range(0)) + "/" + std::to_string(radius) + "/" +
                              (algorithm == FOV_SHADOW ? "shadow_casting" : "ray_casting");
    const double agreement = sight_agreement(bench, points, radius, algorithm);
    const double lowest = algorithm == FOV_SHADOW ? MIN_SHADOW_AGREEMENT : MIN_RAY_AGREEMENT;
    const double highest = algorithm == FOV_SHADOW ? MAX_SHADOW_AGREEMENT : MAX_RAY_AGREEMENT;
    if (!Bench::require(state, agreement >= lowest && agreement <= highest,
                        Orvane::format_string("agreement %.3f outside %.2f to %.2f: the two sides did not look alike",
                                              agreement, lowest, highest)))
        return;
    state.counters["agreement"] = agreement;

    Bench::Samples samples;
    std::vector<double> clears;
    int repetition = 0;
    for (auto _ : state)
    {
        const double ours = samples.take(
            repetition, SIGHT_PASSES, Bench::Clock::Thread, label,
            [&] { orvane_field_of_view(*bench.floor, points, radius); },
            [&] { tcod_field_of_view(bench.map, points, radius, algorithm); });
        clears.push_back(Bench::Samples::time_block(Bench::Clock::Thread, label + " peer_overhead", SIGHT_PASSES,
                                                    [&] { tcod_clear_view(bench.map, points); }));
        state.SetIterationTime(ours);
        ++repetition;
    }
    // The peer's samples net of its clearing, each repetition's own.
    for (size_t i = 0; i < samples.peer.size(); ++i)
        samples.peer[i] -= clears[i];
    samples.report(state, "orvane_ms", "tcod_ms");
    state.counters["tcod_clear_ms"] = Bench::median(clears) * 1000.0;
}
BENCHMARK_CAPTURE(FieldOfView, shadow_casting, FOV_SHADOW)
    ->ArgNames({"size", "radius"})
    ->ArgsProduct({{80, 110}, {6, 8, 10}})
    ->Iterations(SIGHT_REPETITIONS)
    ->Apply(Bench::fixed_iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FieldOfView, ray_casting, FOV_BASIC)
    ->ArgNames({"size", "radius"})
    ->ArgsProduct({{80, 110}, {6, 8, 10}})
    ->Iterations(SIGHT_REPETITIONS)
    ->Apply(Bench::fixed_iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- Per-move search

constexpr int SEARCH_PASSES = 30;
constexpr int SEARCH_REPETITIONS = 15;

using Pairs = std::vector<std::pair<Vector2<int>, Vector2<int>>>;

// As WalkableObject::move_to runs it: two pool nodes as templates, reset, start, give them back, at most 80 steps.
// Returns the steps of the path found, -1 when none was.
int orvane_search_one(Murkhollow::LevelWorld& world, Orvane::ovAStarSolution& solution, const Vector2<int>& from,
                      const Vector2<int>& to)
{
    auto* start = static_cast<Murkhollow::LevelNode*>(world.node_factory->take());
    auto* goal = static_cast<Murkhollow::LevelNode*>(world.node_factory->take());
    start->x = from.x;
    start->y = from.y;
    goal->x = to.x;
    goal->y = to.y;
    solution.reset();
    solution.start(start, goal);
    world.node_factory->give_back(start);
    world.node_factory->give_back(goal);
    for (int step = 0; step < SEARCH_STEPS && solution.step(); ++step)
    {
    }
    return solution.path.empty() ? -1 : static_cast<int>(solution.path.size()) - 1;
}

[[gnu::noinline]] int orvane_search(Murkhollow::LevelWorld& world, Orvane::ovAStarSolution& solution,
                                    const Pairs& pairs)
{
    int found = 0;
    for (const auto& pair : pairs)
        found += orvane_search_one(world, solution, pair.first, pair.second) >= 0 ? 1 : 0;
    return found;
}

[[gnu::noinline]] int tcod_search(TCOD_path_t path, const Pairs& pairs)
{
    int found = 0;
    for (const auto& pair : pairs)
        found += TCOD_path_compute(path, pair.first.x, pair.first.y, pair.second.x, pair.second.y) ? 1 : 0;
    return found;
}

// What TCOD_path_compute does before it searches, on every call (libtcod 1.18, as its machine code shows): its whole
// grid of distances (a float a cell) set to 0 and of directions (a byte a cell) to its "none", 4: two memsets of the
// map's size. Ours resets only the nodes its last search touched, so the peer's figure is taken net of this: the
// same two memsets per pair.
constexpr int TCOD_NO_DIRECTION = 4;
[[gnu::noinline]] void tcod_clear_path(std::vector<float>& distances, std::vector<unsigned char>& directions,
                                       size_t pairs)
{
    for (size_t i = 0; i < pairs; ++i)
    {
        std::memset(distances.data(), 0, distances.size() * sizeof(float));
        std::memset(directions.data(), TCOD_NO_DIRECTION, directions.size());
        benchmark::ClobberMemory();
    }
}

// Where a found share must lie: ours is capped and greedy and misses a few pairs; libtcod finds them all, as every
// pair has a way of at most MAX_PAIR_STEPS steps.
constexpr double MIN_FOUND = 0.9;

// The pairs split by whether ours finds them, each part timed as the whole is.
struct SearchPart
{
    const char* name;
    Pairs pairs;
    Bench::Samples samples;
    std::vector<double> clears;
};

// Our search is capped and greedy, as a walker runs it; libtcod's is neither. Every pair is timed: "ratio" is over
// all of them, and the pairs ours finds and those it does not (run to its cap; libtcod runs to its answer) are
// also timed apart, "ratio_found" and "ratio_unfound". Each ratio is net of libtcod's clearing of its grids
// ("tcod_clear_ms", a pass over all pairs). Counters: "found" and "tcod_found", the share of all pairs each side
// finds; "length_excess", how much longer our paths are than libtcod's on the pairs both find, on average (0.1:
// 10 % longer). The benchmark fails unless there are PAIRS pairs, libtcod finds every one and ours at least
// MIN_FOUND of them.
void PerMoveSearch(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    BenchFloor bench(size);
    const Pairs pairs = bench.pairs();
    Murkhollow::LevelWorld world;
    Orvane::ovAStarSolution solution(new Murkhollow::AStarGridParams());
    solution.set_world(&world);
    TCOD_path_t path = TCOD_path_new_using_map(bench.map, 0.0f);
    std::vector<float> tcod_distances(static_cast<size_t>(size) * size);
    std::vector<unsigned char> tcod_directions(static_cast<size_t>(size) * size);

    SearchPart parts[3] = {{"", pairs, {}, {}}, {"/found", {}, {}, {}}, {"/unfound", {}, {}, {}}};
    int found = 0;
    int peer_found = 0;
    double excess = 0.0;
    for (const auto& pair : pairs)
    {
        const int ours = orvane_search_one(world, solution, pair.first, pair.second);
        const bool peer = TCOD_path_compute(path, pair.first.x, pair.first.y, pair.second.x, pair.second.y);
        found += ours >= 0 ? 1 : 0;
        peer_found += peer ? 1 : 0;
        parts[ours >= 0 ? 1 : 2].pairs.push_back(pair);
        if (ours >= 0 && peer && TCOD_path_size(path) > 0)
            excess += static_cast<double>(ours) / TCOD_path_size(path) - 1.0;
    }
    const double count = pairs.empty() ? 1.0 : static_cast<double>(pairs.size());
    const bool same_work =
        Bench::require(state, static_cast<int>(pairs.size()) == PAIRS && peer_found == static_cast<int>(pairs.size()),
                       Orvane::format_string("libtcod found %i of %zu pairs (%i wanted): the pairs are not all "
                                             "reachable within %i steps",
                                             peer_found, pairs.size(), PAIRS, MAX_PAIR_STEPS)) &&
        Bench::require(state, found / count >= MIN_FOUND,
                       Orvane::format_string("found %.3f below %.2f: ours found %i of %zu pairs", found / count,
                                             MIN_FOUND, found, pairs.size()));
    if (!same_work)
    {
        TCOD_path_delete(path);
        return;
    }

    const std::string label = "PerMoveSearch/" + std::to_string(size);
    int repetition = 0;
    for (auto _ : state)
    {
        for (SearchPart& part : parts)
        {
            if (part.pairs.empty())
                continue;
            const std::string part_label = label + part.name;
            part.samples.take(
                repetition, SEARCH_PASSES, Bench::Clock::Thread, part_label,
                [&] { benchmark::DoNotOptimize(orvane_search(world, solution, part.pairs)); },
                [&] { benchmark::DoNotOptimize(tcod_search(path, part.pairs)); });
            part.clears.push_back(Bench::Samples::time_block(
                Bench::Clock::Thread, part_label + " peer_overhead", SEARCH_PASSES,
                [&] { tcod_clear_path(tcod_distances, tcod_directions, part.pairs.size()); }));
        }
        state.SetIterationTime(parts[0].samples.ours.back());
        ++repetition;
    }
    solution.reset();
    TCOD_path_delete(path);
    // The peer's samples net of its clearing, each repetition's own.
    for (SearchPart& part : parts)
        for (size_t i = 0; i < part.samples.peer.size(); ++i)
            part.samples.peer[i] -= part.clears[i];
    parts[0].samples.report(state, "orvane_ms", "tcod_ms");
    state.counters["tcod_clear_ms"] = Bench::median(parts[0].clears) * 1000.0;
    state.counters["ratio_found"] = parts[1].samples.ratio();
    state.counters["ratio_unfound"] = parts[2].samples.ratio();
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["found"] = found / count;
    state.counters["tcod_found"] = peer_found / count;
    state.counters["length_excess"] = found == 0 ? 0.0 : excess / found;
}
BENCHMARK(PerMoveSearch)
    ->ArgName("size")
    ->Arg(60)
    ->Arg(80)
    ->Arg(110)
    ->Iterations(SEARCH_REPETITIONS)
    ->Apply(Bench::fixed_iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
} // namespace
