#include "game/world/Dungeon.h"

#include "GenerationFixture.h"
#include "engine/core/Random.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/RunRecord.h"
#include "game/rules/QuestManager.h"
#include "support/HostileNumbers.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GhostData.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// A descriptor drawn as rows of tile letters ('.' floor, '#' wall, 'S' stairs up, 's' stairs down); its stairs
// are listed left to right, top to bottom.
FloorDescriptor* floor_from_rows(const std::vector<std::string>& rows)
{
    FloorDescriptor* floor = new FloorDescriptor();
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    floor->size = Orvane::Vector2<int>(width, height);
    floor->grid.assign(width, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const TileType type = tile_type_from_letter(rows[y][x]);
            floor->grid[x][y].type = type;
            if (type == Tile_StairsUp || type == Tile_StairsDown)
                floor->stairs.emplace_back(Orvane::Vector2<int>(x, y), type == Tile_StairsUp);
        }
    }
    return floor;
}

DungeonProp* record(const char* name, int x, int y)
{
    DungeonProp* prop = new DungeonProp(Object_Custom, name);
    prop->tile = Orvane::Vector2<int>(x, y);
    return prop;
}

class DungeonTest : public TestSupport::PlatformFixture
{
protected:
    Dungeon dungeon;
};
} // namespace

TEST_F(DungeonTest, StartTileIsTheStartRecordElseTheFirstStairsUpElseARandomFloorCell)
{
    struct StartCase
    {
        const char* what;
        std::vector<std::string> rows;
        std::vector<const char*> record_names; // each record stands at (1 + its index, 1)
        Orvane::Vector2<int> expected;
    };
    const StartCase CASES[] = {
        {"the DungeonStart record wins over stairs; only its exact name counts",
         {"#######", "#.....#", "#..S..#", "#######"},
         {"dungeonstart", "DungeonStart2", "DungeonStart"},
         {3, 1}},
        {"else the first stairs up in list order, not a stairs down",
         {"#######", "#s....#", "#..S..#", "#.S...#", "#######"},
         {"door"},
         {3, 2}},
        {"else the one floor cell away from the edges",
         {"#######", "#.#####", "#######", "####.##", "#######", "#######"},
         {},
         {4, 3}},
        {"else (0, 0): no floor cell", {"#######", "#######", "#######", "#######", "#######"}, {}, {0, 0}},
        {"a grid too small for the random draws gives (0, 0)", {"..", ".."}, {}, {0, 0}},
        {"a grid with no rows gives (0, 0)", {}, {}, {0, 0}},
    };
    Orvane::random_set_seed(7);
    for (const StartCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        dungeon.clear_floors();
        dungeon.floors.push_back(floor_from_rows({"###", "#.#", "###"}));
        FloorDescriptor* floor = floor_from_rows(c.rows);
        for (size_t i = 0; i < c.record_names.size(); ++i)
            floor->props.push_back(record(c.record_names[i], 1 + static_cast<int>(i), 1));
        dungeon.floors.push_back(floor);

        Orvane::Vector2<int> start(-1, -1);
        EXPECT_TRUE(dungeon.find_start_tile(start, 1));
        EXPECT_EQ(start.x, c.expected.x);
        EXPECT_EQ(start.y, c.expected.y);
    }
}

TEST_F(DungeonTest, StartTileOfAFloorThatIsNotThereIsRefused)
{
    Orvane::Vector2<int> start(-1, -1);
    EXPECT_FALSE(dungeon.find_start_tile(start, 0)); // no floors at all

    dungeon.floors.push_back(floor_from_rows({"#S#"}));
    EXPECT_FALSE(dungeon.find_start_tile(start, 1));
    EXPECT_FALSE(dungeon.find_start_tile(start, -1));
    EXPECT_EQ(start.x, -1);
    EXPECT_EQ(start.y, -1);
    EXPECT_TRUE(logger.has("0:Unable to find a start tile on floor 1: the dungeon has 1 floors"));

    // A descriptor whose size claims more cells than its grid holds is answered without reading past the grid.
    FloorDescriptor* damaged = floor_from_rows({"#"});
    damaged->size = Orvane::Vector2<int>(40, 40);
    dungeon.floors.push_back(damaged);
    EXPECT_TRUE(dungeon.find_start_tile(start, 1));
    EXPECT_EQ(start.x, 0);
    EXPECT_EQ(start.y, 0);
}

// Run under the leak sanitizer: the descriptors and their records must all be deleted.
TEST_F(DungeonTest, ClearingDeletesTheFloorsWithTheirRecordsAndForgetsTheLocation)
{
    DungeonDefinition crypt("crypt");
    dungeon.location = &crypt;
    EXPECT_EQ(dungeon.get_location_name(), "crypt");

    for (int i = 0; i < 2; ++i)
    {
        FloorDescriptor* floor = floor_from_rows({"#.#"});
        floor->props.push_back(record("DungeonStart", 1, 0));
        floor->props.push_back(record("chest", 2, 0));
        dungeon.floors.push_back(floor);
    }
    dungeon.clear_floors();
    EXPECT_TRUE(dungeon.floors.empty());
    EXPECT_EQ(dungeon.location, nullptr);
    EXPECT_EQ(dungeon.get_location_name(), "");
    EXPECT_TRUE(logger.has("0:Dungeon has no location: its name is empty"));

    // A floor still held when the dungeon goes is deleted with it (the fixture's dungeon is destroyed last).
    dungeon.floors.push_back(floor_from_rows({"."}));
    dungeon.floors.back()->props.push_back(record("chest", 0, 0));
}

// ---- Linking the stairs of neighbouring floors

TEST_F(DungeonTest, StairsLinkInListOrderAndUnpairedOnesBecomeFloor)
{
    struct LinkCase
    {
        const char* what;
        std::vector<std::vector<std::string>> floors;
        // Per floor, per remaining stair: linked floor and arrival.
        std::vector<std::vector<StairLink>> expected;
        std::vector<std::string> warnings;
    };
    const auto link = [](int x, int y, bool up, int floor, int ax, int ay) {
        StairLink stair(Orvane::Vector2<int>(x, y), up);
        stair.linked_floor = floor;
        stair.arrival = Orvane::Vector2<int>(ax, ay);
        return stair;
    };
    const LinkCase CASES[] = {
        {"two down above two up: paired in list order, each arriving on the other",
         {{"S.s.s"}, {".S.S."}},
         {{link(0, 0, true, -1, 0, 0), link(2, 0, false, 1, 1, 0), link(4, 0, false, 1, 3, 0)},
          {link(1, 0, true, 0, 2, 0), link(3, 0, true, 0, 4, 0)}},
         {}},
        {"one up for two down: the second down stair becomes floor",
         {{"s.s"}, {"..S"}},
         {{link(0, 0, false, 1, 2, 0)}, {link(2, 0, true, 0, 0, 0)}},
         {"1:Unable to connect one of the stairs Tile(2:0) on Floor 0 , marking as Tile_Walkable"}},
        {"an up stair with nothing above it on a middle floor goes; the last floor keeps its down stair",
         {{"s"}, {"SSs"}, {"S.s"}},
         {{link(0, 0, false, 1, 0, 0)}, {link(0, 0, true, 0, 0, 0), link(2, 0, false, 2, 0, 0)},
          {link(0, 0, true, 1, 2, 0), link(2, 0, false, -1, 2, 0)}},
         {"1:Unable to connect one of the stairs Tile(1:0) on Floor 1 , marking as Tile_Walkable"}},
    };
    for (const LinkCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        logger.lines.clear();
        dungeon.clear_floors();
        for (std::size_t i = 0; i < c.floors.size(); ++i)
        {
            dungeon.floors.push_back(floor_from_rows(c.floors[i]));
            dungeon.floors.back()->floor_number = static_cast<int>(i);
        }
        dungeon.link_stairs();
        for (std::size_t i = 0; i < c.floors.size(); ++i)
        {
            const std::vector<StairLink>& stairs = dungeon.floors[i]->stairs;
            ASSERT_EQ(stairs.size(), c.expected[i].size()) << "floor " << i;
            for (std::size_t k = 0; k < stairs.size(); ++k)
            {
                const StairLink& want = c.expected[i][k];
                EXPECT_EQ(stairs[k].tile, want.tile) << "floor " << i << " stair " << k;
                EXPECT_EQ(stairs[k].is_up, want.is_up) << "floor " << i << " stair " << k;
                EXPECT_EQ(stairs[k].linked_floor, want.linked_floor) << "floor " << i << " stair " << k;
                EXPECT_EQ(stairs[k].arrival, want.arrival) << "floor " << i << " stair " << k;
            }
        }
        for (const std::string& warning : c.warnings)
            EXPECT_TRUE(logger.has(warning)) << warning;
        // Every removed stair left floor behind.
        for (const FloorDescriptor* floor : dungeon.floors)
        {
            int stair_cells = 0;
            for (const FloorCell& cell : floor->grid.all())
                stair_cells += cell.type == Tile_StairsUp || cell.type == Tile_StairsDown ? 1 : 0;
            EXPECT_EQ(stair_cells, static_cast<int>(floor->stairs.size()));
        }
    }
}

// ---- Generating a whole dungeon from content files

namespace
{
class DungeonGenerationTest : public TestSupport::GenerationFixture
{
protected:
    // The gold setting is read from the content, as the game reads it.
    void load_with_gold(const char* gold)
    {
        load(TestSupport::FLOORS, TestSupport::ITEMS, TestSupport::OBJECTS, TestSupport::ROOMS,
             std::string("<configurations><normal><conf name=\"gold_per_floor\" value=\"") + gold +
                 "\"/></normal></configurations>");
    }

    Dungeon dungeon;
};

// Every cell a floor's records and stairs stand on is inside the map; every stair, and the start tile, reach
// each other over floor, doors and stairs without passing the locked door of a hidden room.
void expect_sound_floor(const Dungeon& dungeon, int index)
{
    const FloorDescriptor& floor = *dungeon.floors[index];
    const int last = static_cast<int>(dungeon.floors.size()) - 1;
    std::vector<Orvane::Vector2<int>> locked;
    for (const DungeonProp* record : floor.props)
    {
        ASSERT_TRUE(record->tile.x >= 0 && record->tile.y >= 0 && record->tile.x < floor.size.x &&
                    record->tile.y < floor.size.y)
            << record->name;
        std::string value;
        if (record->type == Object_Door && record->get_string("locked", value))
            locked.push_back(record->tile);
    }
    Orvane::Vector2<int> start;
    ASSERT_TRUE(dungeon.find_start_tile(start, index));
    const auto reached = TestSupport::reached_from(floor, start.x, start.y, locked);
    for (const StairLink& stair : floor.stairs)
    {
        const bool may_be_unlinked = (stair.is_up == 1 && index == 0) || (stair.is_up == 0 && index == last);
        if (!may_be_unlinked)
        {
            EXPECT_NE(stair.linked_floor, -1) << stair.tile.x << "," << stair.tile.y;
        }
        EXPECT_EQ(reached[stair.tile.x][stair.tile.y], 1) << "stair " << stair.tile.x << "," << stair.tile.y;
    }
}
} // namespace

TEST_F(DungeonGenerationTest, EveryStairIsLinkedAndReachableOverManySeeds)
{
    load_with_gold("100");
    for (const int size : {60, 80, 110})
    {
        for (std::uint32_t seed = 1; seed <= 100; ++seed)
        {
            SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
            Orvane::random_set_seed(seed);
            FloorGenParams params = new_game_params(size);
            dungeon.generate(params, 0, 1);
            ASSERT_EQ(dungeon.floors.size(), 3u);
            for (int i = 0; i < 3; ++i)
            {
                expect_sound_floor(dungeon, i);
                if (testing::Test::HasFailure())
                    return;
            }
        }
    }
}

TEST_F(DungeonGenerationTest, FloorsGetTheirQuotasStairsAndGold)
{
    load_with_gold("100.7");
    FloorGenParams params = new_game_params(60);
    dungeon.generate(params, 0, 1);
    ASSERT_EQ(dungeon.floors.size(), 3u);
    EXPECT_EQ(dungeon.get_location_name(), "crypt");
    EXPECT_EQ(params.gold, 140); // the last floor's: int(1.4 * 100)
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const FloorDescriptor& floor = *dungeon.floors[i];
        EXPECT_EQ(floor.floor_number, i);
        EXPECT_EQ(floor.theme_name, "cave");
        EXPECT_EQ(floor.floor_entry, database.find_dungeon_floor("crypt", i));
        EXPECT_EQ(TestSupport::count_named(floor, "DungeonStart"), i == 0 ? 1 : 0);
        const auto count = [](const FloorDescriptor& of, int is_up) {
            int n = 0;
            for (const StairLink& stair : of.stairs)
                n += stair.is_up == is_up ? 1 : 0;
            return n;
        };
        // Once linked, a floor has as many stairs up as the floor above has down.
        const int down_above = i == 0 ? 0 : count(*dungeon.floors[i - 1], 0);
        EXPECT_EQ(count(floor, 1), down_above);
        const int expected_down[] = {2, -1, 0}; // the caller's two, a random one to three, none on the last
        if (expected_down[i] >= 0)
        {
            EXPECT_EQ(count(floor, 0), expected_down[i]);
        }
    }
    EXPECT_TRUE(logger.has("2:Generating Floor 0"));
    EXPECT_TRUE(logger.has("2:Floor has 2 stairs, 0 Up and 2 Down"));

    // A one-floor dungeon is both the first and the last: the entrance and the final boss room, no stairs down,
    // and the caller's stairs up, which stay unlinked.
    load_with_gold("100.7");
    params = new_game_params(60, "cellar");
    params.up_stairs = 2;
    dungeon.generate(params, 0, 1);
    ASSERT_EQ(dungeon.floors.size(), 1u);
    const FloorDescriptor& only = *dungeon.floors[0];
    EXPECT_EQ(TestSupport::count_named(only, "DungeonStart"), 1);
    EXPECT_EQ(params.room_quotas[Room_FinalBoss], 0);
    EXPECT_EQ(params.room_quotas[Room_DungeonEntrance], 0);
    EXPECT_EQ(params.gold, 120); // int(1.2 * int(100.7))
    ASSERT_EQ(only.stairs.size(), 2u);
    for (const StairLink& stair : only.stairs)
    {
        EXPECT_EQ(stair.is_up, 1);
        EXPECT_EQ(stair.linked_floor, -1);
    }
}

// The gold setting may hold any number: a floor's gold is held to the int range, NaN and anything below 0 place
// none, and a huge setting still generates its floors, with no more piles than the floor has cells.
TEST_F(DungeonGenerationTest, AnyGoldSettingGivesSaturatedGoldAndFloorsThatGenerate)
{
    load_with_gold("100");
    for (const TestSupport::HostileNumber& number : TestSupport::HOSTILE_NUMBERS)
    {
        SCOPED_TRACE(number.name);
        database.config.gold_per_floor = number.value;
        FloorGenParams params = new_game_params(60);
        dungeon.generate(params, 0, 1);
        ASSERT_EQ(dungeon.floors.size(), 3u);
        EXPECT_EQ(params.gold, number.saturated);
        for (const FloorDescriptor* floor : dungeon.floors)
        {
            const int piles = TestSupport::count_named(*floor, "gold");
            EXPECT_EQ(piles > 0, number.saturated > 0);
            EXPECT_LE(piles, floor->size.x * floor->size.y);
        }
    }
}

TEST_F(DungeonGenerationTest, MonsterCountVariesByATenthAroundTheBase)
{
    load_with_gold("10");
    struct Case
    {
        int base;
        int low;
        int high;
    };
    for (const Case c : {Case{25, 23, 27}, Case{45, 41, 49}, Case{5, 5, 5}})
    {
        SCOPED_TRACE(c.base);
        std::set<int> seen;
        for (std::uint32_t seed = 1; seed <= 60; ++seed)
        {
            Orvane::random_set_seed(seed);
            FloorGenParams params = new_game_params(30, "cellar");
            params.monster_base = c.base;
            dungeon.generate(params, 0, 1);
            seen.insert(params.monster_count);
        }
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
    }
}

TEST_F(DungeonGenerationTest, UnknownDungeonsAndMissingThemesLeaveNoFloors)
{
    load_with_gold("10");
    FloorGenParams params = new_game_params(30, "nowhere");
    dungeon.generate(params, 0, 1);
    EXPECT_TRUE(logger.has("0:Could not find dungeon location named 'nowhere'"));
    EXPECT_TRUE(dungeon.floors.empty());
    Orvane::Vector2<int> start;
    EXPECT_FALSE(dungeon.find_start_tile(start, 0));

    // A floor whose theme the database lacks: the whole dungeon is refused, and a dungeon made before is gone.
    load(std::string(TestSupport::FLOORS) +
             R"(<dungeon name="marsh"><floor name="cave" floor="0"/><floor name="bog" floor="1"/></dungeon>)",
         TestSupport::ITEMS, TestSupport::OBJECTS, TestSupport::ROOMS);
    params = new_game_params(30, "cellar");
    dungeon.generate(params, 0, 1);
    ASSERT_EQ(dungeon.floors.size(), 1u);
    logger.lines.clear();
    params = new_game_params(30, "marsh");
    dungeon.generate(params, 0, 1);
    EXPECT_TRUE(dungeon.floors.empty());
    EXPECT_EQ(dungeon.location, nullptr);
    EXPECT_TRUE(logger.has("0:Dungeon 'marsh' cannot be generated: floor 1 has theme '(none)', which the database "
                           "does not have"));
    EXPECT_FALSE(logger.has("2:Generating Floor 0"));
}

TEST_F(DungeonGenerationTest, TheJournalIsEmptiedForANewDungeon)
{
    load_with_gold("10");
    QuestManager journal;
    for (int i = 0; i < 2; ++i)
        journal.quests.push_back(new Quest()); // released with auto_delete: gone afterwards (checked by ASan)
    FloorGenParams params = new_game_params(30, "cellar");
    dungeon.generate(params, 0, 1);
    EXPECT_TRUE(journal.quests.empty());
}

namespace
{
// The run's record with the dead heroes the profile would remember, newest last, handed out as the profile does.
class DungeonGhostRecord : public RunRecord
{
public:
    GhostData* take_ghost(bool remove) override
    {
        if (ghosts.empty())
            return nullptr;
        GhostData* newest = ghosts.back();
        if (remove)
            ghosts.pop_back();
        return newest;
    }

    std::vector<GhostData*> ghosts;
};
} // namespace

// A remembered ghost is taken only for its own dungeon and difficulty, in the normal game mode, about one run in
// three; once taken it is consumed by the run, whether or not its floor exists.
TEST_F(DungeonGenerationTest, AGhostIsTakenOnlyForItsDungeonAndDifficulty)
{
    load_with_gold("10");
    DungeonGhostRecord run_record;
    struct Case
    {
        const char* what;
        const char* dungeon;
        int difficulty;
        int game_mode;
        int floor;
        bool taken;
    };
    const Case CASES[] = {
        {"same dungeon and difficulty", "cellar", 2, 0, 0, true},
        {"a floor the dungeon does not have: taken and never placed", "cellar", 2, 0, 4, true},
        {"another dungeon", "crypt", 2, 0, 0, false},
        {"another difficulty", "cellar", 1, 0, 0, false},
        {"another game mode", "cellar", 2, 1, 0, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        int taken = 0;
        int placed = 0;
        for (std::uint32_t seed = 1; seed <= 12; ++seed)
        {
            if (run_record.ghosts.empty())
            {
                GhostData* ghost = new GhostData();
                ghost->dungeon_name = c.dungeon;
                ghost->difficulty = c.difficulty;
                ghost->floor = c.floor;
                run_record.ghosts.push_back(ghost);
            }
            Orvane::random_set_seed(seed);
            FloorGenParams params = new_game_params(30, "cellar");
            dungeon.generate(params, c.game_mode, 2);
            taken += run_record.ghosts.empty() ? 1 : 0;
            placed += TestSupport::count_named(*dungeon.floors[0], "hero_ghost");
        }
        if (c.taken)
        {
            EXPECT_GT(taken, 0);
            EXPECT_LT(taken, 12);
        }
        else
        {
            EXPECT_EQ(taken, 0);
        }
        EXPECT_LE(placed, taken);
        if (c.floor != 0)
        {
            EXPECT_EQ(placed, 0);
        }
        for (GhostData* ghost : run_record.ghosts)
            delete ghost;
        run_record.ghosts.clear();
    }
}

// Reviewed text pictures of a few generated dungeons: a fixed seed must keep giving the same floors. Set
// MKH_REWRITE_FLOOR_DUMPS=1 to write them anew after a deliberate change, then review the difference.
TEST_F(DungeonGenerationTest, FixedSeedsGiveTheReviewedFloors)
{
    load_with_gold("50");
    const bool rewrite = std::getenv("MKH_REWRITE_FLOOR_DUMPS") != nullptr;
    struct Case
    {
        const char* file;
        int size;
        std::uint32_t seed;
        const char* dungeon;
    };
    const Case CASES[] = {{"floors-60-seed7.txt", 60, 7, "crypt"}, {"floors-80-seed11.txt", 80, 11, "cellar"}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.file);
        Orvane::random_set_seed(c.seed);
        FloorGenParams params = new_game_params(c.size, c.dungeon);
        dungeon.generate(params, 0, 1);
        std::string text;
        for (const FloorDescriptor* floor : dungeon.floors)
            text += "== floor " + std::to_string(floor->floor_number) + "\n" + TestSupport::floor_text(*floor);
        const std::filesystem::path path =
            std::filesystem::path(MKH_SOURCE_DIR) / "tests/game/world/floor_dumps" / c.file;
        if (rewrite)
        {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
            continue;
        }
        std::ifstream stored(path, std::ios::binary);
        ASSERT_TRUE(stored.good()) << "missing " << path << ": run with MKH_REWRITE_FLOOR_DUMPS=1 once";
        std::stringstream expected;
        expected << stored.rdbuf();
        EXPECT_EQ(text, expected.str());
    }
}
