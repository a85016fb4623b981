#include "game/world/Dungeon.h"

#include "engine/core/Random.h"
#include "game/data/DungeonDefinition.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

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
    floor->grid.assign(width, std::vector<FloorCell>(height));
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
