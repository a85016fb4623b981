#include "ContentGenerator.h"
#include "Samples.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "game/data/Database.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/Localization.h"
#include "game/world/DungeonGenerator.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"

#include <benchmark/benchmark.h>
#include <libtcod/bsp.h>
#include <libtcod/mersenne.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <map>
#include <vector>

// Whole floors (layout and population) made by the game's generator with the values of a new game, over 100 seeds
// at one map size, beside libtcod's BSP dungeon on the same size in the same run: the map split 8 deep (smallest
// node 11 x 11, ratio 1.5), a room dug in every leaf, L-shaped corridors between siblings, then as many monsters,
// items and other objects as the game's floor of that seed got, each on a free floor cell. The content is a
// generated set of a finished game's size (bench/ContentGenerator.cpp).
//
// Times are the thread's CPU time, the fastest of three makings of each seed. The benchmark's time is the game's,
// per floor. Counters: "ours_median_ms", "ours_worst_ms", "peer_median_ms", "peer_worst_ms"; "ratio" = the ratio
// of the medians, and "worst_ratio" = our worst seed over the peer's median (the goal is at most 50 at every size).
namespace
{
constexpr int SEEDS = 100;
constexpr int REPEATS = 3;

// The thread's CPU time: on a shared machine the wall clock of a single floor mostly measures the neighbours, and
// the worst seed would be whichever floor was preempted.
double cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The parameters Dungeon::generate gives a middle floor of a new game.
Murkhollow::FloorGenParams new_game_floor(int size)
{
    using namespace Murkhollow;
    FloorGenParams params;
    params.size = Orvane::Vector2<int>(size, size);
    params.max_room_size = Orvane::Vector2<int>(16, 16);
    params.min_room_size = Orvane::Vector2<int>(9, 9);
    params.max_objects = 650;
    params.random_items = 15;
    params.room_chance = 100;
    params.floor_index = 3;
    params.theme_name = "theme_0";
    params.up_stairs = 2;
    params.down_stairs = Orvane::random_int(1, 3);
    params.max_rooms = Orvane::random_int(80, 130);
    const int base = size * size * 45 / 6400;
    params.monster_count = Orvane::random_int(base - base / 10, base + base / 10);
    params.gold = 120;
    int pads = Orvane::random_int(0, 6);
    params.type_counts[Object_TeleportPad] = pads % 2 == 1 ? pads + 1 : pads;
    params.type_counts[Object_LooseTile] = Orvane::random_int(2, 6);
    params.type_counts[Object_QuestStone] = Orvane::random_int(1, 3);
    params.type_counts[Object_Shrine] = Orvane::random_int(1, 2);
    params.type_counts[Object_Hazard] = Orvane::random_int(3, 8);
    params.room_quotas[Room_Hidden] = Orvane::random_int(Orvane::random_int(0, 1), 3);
    params.room_quotas[Room_Boss] = Orvane::random_int(1, 2);
    params.room_quotas[Room_Shop] = 1;
    return params;
}

struct Counts
{
    int monsters = 0;
    int items = 0;
    int objects = 0;
};

// libtcod's BSP dungeon: 0 wall, 1 floor, 2 taken by a placed thing.
class BspDungeon
{
public:
    BspDungeon(int size, uint32_t seed) : size(size), cells(static_cast<size_t>(size) * size, 0)
    {
        rng = TCOD_random_new_from_seed(TCOD_RNG_MT, seed);
    }
    ~BspDungeon() { TCOD_random_delete(rng); }
    BspDungeon(const BspDungeon&) = delete;
    BspDungeon& operator=(const BspDungeon&) = delete;

    void generate(const Counts& counts)
    {
        TCOD_bsp_t* root = TCOD_bsp_new_with_size(0, 0, size, size);
        TCOD_bsp_split_recursive(root, rng, 8, 11, 11, 1.5f, 1.5f);
        TCOD_bsp_traverse_inverted_level_order(root, &BspDungeon::visit, this);
        TCOD_bsp_delete(root);
        place(counts.monsters);
        place(counts.items);
        place(counts.objects);
    }

    int floor_cells() const { return static_cast<int>(std::count(cells.begin(), cells.end(), 1)); }

private:
    struct Point
    {
        int x;
        int y;
    };

    static bool visit(TCOD_bsp_t* node, void* self) { return static_cast<BspDungeon*>(self)->visit(node); }

    bool visit(TCOD_bsp_t* node)
    {
        if (TCOD_bsp_is_leaf(node))
        {
            // A room inside the leaf, keeping a wall between neighbouring leaves.
            const int w = TCOD_random_get_int(rng, std::max(3, node->w / 2), std::max(3, node->w - 2));
            const int h = TCOD_random_get_int(rng, std::max(3, node->h / 2), std::max(3, node->h - 2));
            const int x = node->x + TCOD_random_get_int(rng, 1, std::max(1, node->w - w - 1));
            const int y = node->y + TCOD_random_get_int(rng, 1, std::max(1, node->h - h - 1));
            for (int i = x; i < x + w && i < size - 1; ++i)
                for (int j = y; j < y + h && j < size - 1; ++j)
                    dig(i, j);
            centres[node] = Point{std::min(x + w / 2, size - 2), std::min(y + h / 2, size - 2)};
            return true;
        }
        const Point a = centres[TCOD_bsp_left(node)];
        const Point b = centres[TCOD_bsp_right(node)];
        for (int i = std::min(a.x, b.x); i <= std::max(a.x, b.x); ++i)
            dig(i, a.y);
        for (int j = std::min(a.y, b.y); j <= std::max(a.y, b.y); ++j)
            dig(b.x, j);
        centres[node] = a;
        return true;
    }

    void dig(int x, int y) { cells[static_cast<size_t>(y) * size + x] = 1; }

    void place(int count)
    {
        for (int placed = 0, tries = 0; placed < count && tries < 1000 * count; ++tries)
        {
            const int x = TCOD_random_get_int(rng, 1, size - 2);
            const int y = TCOD_random_get_int(rng, 1, size - 2);
            unsigned char& cell = cells[static_cast<size_t>(y) * size + x];
            if (cell == 1)
            {
                cell = 2;
                ++placed;
            }
        }
    }

    int size;
    std::vector<unsigned char> cells;
    std::map<TCOD_bsp_t*, Point> centres;
    TCOD_random_t rng = nullptr;
};

Counts count_records(const Murkhollow::FloorDescriptor& floor)
{
    Counts counts;
    for (const Murkhollow::DungeonProp* record : floor.props)
    {
        if (record->type == Murkhollow::Object_Entity)
            ++counts.monsters;
        else if (record->type == Murkhollow::Object_Item)
            ++counts.items;
        else if (record->type != Murkhollow::Object_Door)
            ++counts.objects;
    }
    return counts;
}

void FloorGenerationVersusLibtcodBsp(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    char pattern[] = "/tmp/murkhollow-bench-floors-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const Bench::GeneratedContent content = Bench::generate_content(pattern, 2026);
    {
        Orvane::ResourceManager resources;
        resources.set_root_folder(content.root);
        Murkhollow::Localization localization;
        Murkhollow::Database database(Murkhollow::Database::EMPTY);
        database.load_all();
        Murkhollow::DungeonGenerator generator;

        std::vector<double> ours;
        std::vector<double> peer;
        int64_t records = 0;
        int64_t peer_floor = 0;
        uint32_t seed = 0;
        for (auto _ : state)
        {
            ++seed;
            // Each seed is made REPEATS times and its fastest time kept, on both sides: the worst seed should be
            // the floor that costs most, not the one the machine interrupted.
            double our_time = 0.0;
            double peer_time = 0.0;
            for (int repeat = 0; repeat < REPEATS; ++repeat)
            {
                Orvane::random_set_seed(seed);
                Murkhollow::FloorGenParams params = new_game_floor(size);
                Murkhollow::FloorDescriptor floor;
                floor.theme_name = params.theme_name;
                double start = cpu_seconds();
                generator.generate_floor(floor, params);
                const double ours_now = cpu_seconds() - start;
                our_time = repeat == 0 ? ours_now : std::min(our_time, ours_now);

                const Counts counts = count_records(floor);
                start = cpu_seconds();
                BspDungeon bsp(size, seed);
                bsp.generate(counts);
                const double peer_now = cpu_seconds() - start;
                peer_time = repeat == 0 ? peer_now : std::min(peer_time, peer_now);
                if (repeat == 0)
                {
                    records += static_cast<int64_t>(floor.props.size());
                    peer_floor += bsp.floor_cells();
                }
            }
            ours.push_back(our_time);
            peer.push_back(peer_time);
            state.SetIterationTime(our_time);
        }
        const double our_median = Bench::median(ours);
        const double peer_median = Bench::median(peer);
        const double our_worst = *std::max_element(ours.begin(), ours.end());
        const double peer_worst = *std::max_element(peer.begin(), peer.end());
        state.counters["ours_median_ms"] = our_median * 1000.0;
        state.counters["ours_worst_ms"] = our_worst * 1000.0;
        state.counters["peer_median_ms"] = peer_median * 1000.0;
        state.counters["peer_worst_ms"] = peer_worst * 1000.0;
        state.counters["ratio"] = peer_median > 0.0 ? our_median / peer_median : 0.0;
        state.counters["worst_ratio"] = peer_median > 0.0 ? our_worst / peer_median : 0.0;
        state.counters["records"] =
            benchmark::Counter(static_cast<double>(records), benchmark::Counter::kAvgIterations);
        std::printf("Floors of %i x %i over %i seeds: ours median %.3f ms, worst %.3f ms; libtcod BSP median %.3f ms, "
                    "worst %.3f ms; ratio of medians %.1f, our worst over the peer's median %.1f (%lld peer floor "
                    "cells)\n",
                    size, size, static_cast<int>(ours.size()), our_median * 1000.0, our_worst * 1000.0,
                    peer_median * 1000.0, peer_worst * 1000.0, peer_median > 0.0 ? our_median / peer_median : 0.0,
                    peer_median > 0.0 ? our_worst / peer_median : 0.0, static_cast<long long>(peer_floor));
    }
    std::error_code ignored;
    std::filesystem::remove_all(content.root, ignored);
}
BENCHMARK(FloorGenerationVersusLibtcodBsp)
    ->Arg(60)
    ->Arg(80)
    ->Arg(110)
    ->Iterations(SEEDS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
