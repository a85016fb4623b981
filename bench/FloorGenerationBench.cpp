#include "Comparison.h"
#include "ContentGenerator.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/Localization.h"
#include "game/world/DungeonGenerator.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorGenParams.h"
#include "game/world/FloorReachability.h"

#include <benchmark/benchmark.h>
#include <libtcod/bsp.h>
#include <libtcod/mersenne.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Whole floors (layout and population) made by the game's generator with the values of a new game, over 100 seeds
// at one map size, beside libtcod's BSP dungeon on the same size in the same run: the map split 8 deep (smallest
// node 11 x 11, ratio 1.5), a room dug in every leaf, L-shaped corridors between siblings, then as many monsters,
// items and other objects as the game's floor of that seed got, each on a free floor cell. The content is a
// generated set of a finished game's size (bench/ContentGenerator.cpp), whose room templates are shaped as the
// game's own; the benchmark fails on one the content checker would refuse.
//
// Both sides seed their generator inside their time and take turns at going first. A seed's time is the thread's
// CPU time, the fastest of three makings on each side (one under callgrind, where the count is exact). The
// benchmark's time is ours, per floor. Counters: "ours_median_ms", "peer_median_ms", "ratio" = the ratio of the
// medians, and "worst_over_median" = our costliest seed over our median; bench/instructions.py gives both in
// instructions.
namespace
{
constexpr int SEEDS = 100;
constexpr int REPEATS = 3;

// The parameters Dungeon::generate gives a middle floor of a new game.
Murkhollow::FloorGenParams new_game_floor(int size)
{
    using namespace Murkhollow;
    FloorGenParams params = new_game_params(size, "");
    params.floor_index = 3;
    params.theme_name = "theme_0";
    params.up_stairs = 2;
    params.down_stairs = Orvane::random_int(1, 3);
    params.max_rooms = Orvane::random_int(80, 130);
    const int base = params.monster_base;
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

    int total() const { return monsters + items + objects; }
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

    // Returns how many things were placed.
    int generate(const Counts& counts)
    {
        TCOD_bsp_t* root = TCOD_bsp_new_with_size(0, 0, size, size);
        TCOD_bsp_split_recursive(root, rng, 8, 11, 11, 1.5f, 1.5f);
        TCOD_bsp_traverse_inverted_level_order(root, &BspDungeon::visit, this);
        TCOD_bsp_delete(root);
        return place(counts.monsters) + place(counts.items) + place(counts.objects);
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

    int place(int count)
    {
        int placed = 0;
        for (int tries = 0; placed < count && tries < 1000 * count; ++tries)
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
        return placed;
    }

    int size;
    std::vector<unsigned char> cells;
    std::map<TCOD_bsp_t*, Point> centres;
    TCOD_random_t rng = nullptr;
};

// The first fault of a template as the generator would attach it, "" when every one is sound: the game ships none
// with a fault, and floors whose templates a hero cannot walk through are made again, work the game never does.
std::string first_template_fault(const Murkhollow::Database& database)
{
    Murkhollow::FloorReachability reachability;
    for (const auto& [type, rooms] : database.rooms_by_type)
    {
        for (const Murkhollow::FloorRoomDescriptor* room : rooms)
        {
            const std::vector<std::string> faults = reachability.template_faults(*room);
            if (!faults.empty())
                return room->name + ": " + faults.front();
        }
    }
    return "";
}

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

// One floor of ours from its seed, the seeding included as on the peer's side.
[[gnu::noinline]] void orvane_floor(Murkhollow::DungeonGenerator& generator, Murkhollow::FloorDescriptor& floor,
                                    int size, uint32_t seed)
{
    Orvane::random_set_seed(seed);
    Murkhollow::FloorGenParams params = new_game_floor(size);
    floor.theme_name = params.theme_name;
    generator.generate_floor(floor, params);
}

// Returns the dungeon's free floor cells; `placed`, how many things it placed.
[[gnu::noinline]] int tcod_floor(int size, uint32_t seed, const Counts& counts, int& placed)
{
    BspDungeon bsp(size, seed);
    placed = bsp.generate(counts);
    return bsp.floor_cells();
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
        const std::string template_fault = first_template_fault(database);
        Bench::require(state, template_fault.empty(), "a room template the game could not ship: " + template_fault);
        Murkhollow::DungeonGenerator generator;
        // Under callgrind one making of each seed gives its count; the clock needs the fastest of a few.
        const int repeats = Bench::under_valgrind() ? 1 : REPEATS;
        const std::string label = "FloorGeneration/" + std::to_string(size);

        Bench::Samples samples;
        int64_t records = 0;
        uint32_t seed = 0;
        for (auto _ : state)
        {
            ++seed;
            // The peer places as many things as our floor of this seed holds: that floor is made first, untimed.
            Counts counts;
            {
                Murkhollow::FloorDescriptor floor;
                orvane_floor(generator, floor, size, seed);
                counts = count_records(floor);
                records += static_cast<int64_t>(floor.props.size());
            }
            double our_time = 0.0;
            double peer_time = 0.0;
            for (int repeat = 0; repeat < repeats; ++repeat)
            {
                const auto ours = [&]
                {
                    Murkhollow::FloorDescriptor floor;
                    orvane_floor(generator, floor, size, seed);
                };
                int placed = 0;
                const auto peer = [&] { benchmark::DoNotOptimize(tcod_floor(size, seed, counts, placed)); };
                Bench::Samples one;
                one.take(static_cast<int>(seed) + repeat, 1, Bench::Clock::Thread, label, ours, peer);
                if (!Bench::require(state, placed == counts.total(),
                                    Orvane::format_string("seed %u: libtcod's dungeon placed %i things, ours %i", seed,
                                                          placed, counts.total())))
                    break;
                our_time = repeat == 0 ? one.ours[0] : std::min(our_time, one.ours[0]);
                peer_time = repeat == 0 ? one.peer[0] : std::min(peer_time, one.peer[0]);
            }
            if (state.error_occurred())
                break;
            samples.ours.push_back(our_time);
            samples.peer.push_back(peer_time);
            state.SetIterationTime(our_time);
        }
        if (!state.error_occurred())
        {
            samples.report(state, "ours_median_ms", "peer_median_ms");
            const double our_median = Bench::median(samples.ours);
            const double our_worst = *std::max_element(samples.ours.begin(), samples.ours.end());
            state.counters["worst_over_median"] = our_median > 0.0 ? our_worst / our_median : 0.0;
            state.counters["records"] =
                benchmark::Counter(static_cast<double>(records), benchmark::Counter::kAvgIterations);
        }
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
