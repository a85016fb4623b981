// Every floor the committed content generates can be finished: over the three dungeons at every difficulty and the
// custom dungeon at its three map sizes, many seeds each, the hero's start tile reaches every room, every door, the
// stairs down (or, on the last floor, the goal), and every door has open floor on both sides.
// MKH_FLOOR_SEEDS sets the seeds of each run: 1000 by default (10 in the sanitizer build), each test about a minute
// optimised; the README names a longer run.
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/Difficulty.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/Localization.h"
#include "game/play/GameHooks.h"
#include "game/world/Dungeon.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorGenParams.h"
#include "game/world/FloorReachability.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace WholeGameFloors
{
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build looks for memory faults, which a few seeds show at twenty times the cost; the property itself
// is the optimised build's to check.
constexpr int DEFAULT_SEEDS = 10;
#else
constexpr int DEFAULT_SEEDS = 1000;
#endif

class WholeGameFloorsTest : public TestSupport::PlatformFixture
{
protected:
    WholeGameFloorsTest()
    {
        resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
        add_game_resource_folders(resources);
        localization = std::make_unique<Localization>();
        crafter = std::make_unique<AssetsCrafter>();
        database = std::make_unique<Database>(Database::EMPTY);
        database->load_all();
        const char* seeds_text = std::getenv("MKH_FLOOR_SEEDS");
        seeds = seeds_text != nullptr ? std::max(1, std::atoi(seeds_text)) : DEFAULT_SEEDS;
        started = std::chrono::steady_clock::now();
    }

    ~WholeGameFloorsTest() override
    {
        database.reset();
        crafter.reset();
        localization.reset();
    }

    // Checks every floor of the dungeon just generated; the first faults are kept for the report.
    void check_floors(const std::string& run, int seed)
    {
        // What the generator mended on its own: parts joined, floors made again.
        for (const std::string& line : logger.lines)
        {
            joined += line.find("walls opened to join") != std::string::npos ? 1 : 0;
            remade += line.find("made again") != std::string::npos ? 1 : 0;
        }
        logger.lines.clear();
        const int last = static_cast<int>(dungeon.floors.size()) - 1;
        for (int index = 0; index <= last; ++index)
        {
            const FloorDescriptor& floor = *dungeon.floors[static_cast<std::size_t>(index)];
            ++floors;
            Orvane::Vector2<int> start;
            std::string fault;
            if (!FloorReachability::start_of(floor, start))
            {
                fault = "no start tile";
            }
            else
            {
                reach.explore(floor, start);
                for (const FloorReachability::Fault& found : reach.faults())
                    fault += (fault.empty() ? "" : "; ") + FloorReachability::describe(found);
            }
            if (fault.empty())
                continue;
            ++broken;
            if (reported.size() < 10)
                reported.push_back(run + " seed " + std::to_string(seed) + " floor " + std::to_string(index) + ": " +
                                   fault);
        }
    }

    // One line for the run, then its first faults.
    void report(const std::string& what)
    {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::printf("[ floors ] %s: %d floors of %d broken (%d joined, %d made again), %d seeds, %.0f ms\n",
                    what.c_str(), broken, floors, joined, remade, seeds, ms);
        for (const std::string& line : reported)
            std::printf("  %s\n", line.c_str());
        EXPECT_EQ(broken, 0) << reported.front();
    }

    Orvane::ResourceManager resources;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<AssetsCrafter> crafter;
    std::unique_ptr<Database> database;
    Dungeon dungeon;
    FloorReachability reach;
    std::chrono::steady_clock::time_point started;
    int seeds = 0;
    int floors = 0;
    int broken = 0;
    int joined = 0;
    int remade = 0;
    std::vector<std::string> reported;
};

// A dungeon a new game offers, at the map size a new game gives it, on each of the four difficulties.
class DungeonFloorsTest : public WholeGameFloorsTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(DungeonFloorsTest, EveryFloorCanBeFinishedAtEveryDifficulty)
{
    const DungeonDefinition* definition = database->find_dungeon(GetParam());
    ASSERT_NE(definition, nullptr);
    for (int difficulty = Difficulty_Easy; difficulty <= Difficulty_Hell; ++difficulty)
    {
        ASSERT_TRUE(database->load_config(difficulty));
        const std::string run = definition->name + " " + difficulty_name(difficulty);
        for (int seed = 1; seed <= seeds; ++seed)
        {
            Orvane::random_set_seed(static_cast<std::uint32_t>(seed));
            FloorGenParams params = new_game_params(80, definition->name);
            dungeon.generate(params, 0, difficulty);
            ASSERT_EQ(dungeon.floors.size(), definition->floors.size()) << run << " seed " << seed;
            check_floors(run, seed);
        }
    }
    report(definition->name);
}

INSTANTIATE_TEST_SUITE_P(Dungeons, DungeonFloorsTest, testing::Values("mansion", "rackan", "rothar"));

// The custom dungeon as its options screen makes it: 5, 7 or 10 floors of themes drawn from the selectable
// dungeons, the final room of one of them, on Normal, Hard or Hell; here at one of its three map sizes.
class CustomFloorsTest : public WholeGameFloorsTest, public testing::WithParamInterface<int>
{
};

TEST_P(CustomFloorsTest, EveryFloorCanBeFinished)
{
    const int size = GetParam();
    const std::vector<DungeonDefinition*> sources = database->selectable_dungeons();
    std::vector<FloorTheme*> themes;
    for (const DungeonDefinition* source : sources)
        for (const DungeonFloor* floor : source->floors)
            themes.push_back(floor->theme);
    DungeonDefinition* custom = database->find_dungeon("custom");
    ASSERT_NE(custom, nullptr);
    ASSERT_FALSE(themes.empty());
    const int FLOOR_COUNTS[] = {5, 7, 10};
    for (int seed = 1; seed <= seeds; ++seed)
    {
        const int difficulty = Difficulty_Normal + seed % 3;
        ASSERT_TRUE(database->load_config(difficulty));
        Orvane::random_set_seed(static_cast<std::uint32_t>(seed));
        for (DungeonFloor* floor : custom->floors)
            delete floor;
        custom->floors.clear();
        const DungeonDefinition* source =
            sources[static_cast<std::size_t>(Orvane::random_int(0, static_cast<int>(sources.size()) - 1))];
        custom->final_room = source->final_room;
        for (int i = 0; i < FLOOR_COUNTS[seed % 3]; ++i)
        {
            auto* floor = new DungeonFloor();
            floor->floor = i;
            floor->monsters_level = 2 * i + 1;
            floor->theme = themes[static_cast<std::size_t>(Orvane::random_int(0, static_cast<int>(themes.size()) - 1))];
            custom->floors.push_back(floor);
        }
        FloorGenParams params = new_game_params(size, "custom");
        dungeon.generate(params, 0, difficulty);
        const std::string run = "custom " + std::to_string(size) + " " + difficulty_name(difficulty);
        ASSERT_EQ(dungeon.floors.size(), custom->floors.size()) << run << " seed " << seed;
        check_floors(run, seed);
    }
    report("custom " + std::to_string(size));
}

INSTANTIATE_TEST_SUITE_P(MapSizes, CustomFloorsTest, testing::Values(60, 80, 110));
} // namespace WholeGameFloors
