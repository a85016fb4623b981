/*
 * Checks floor generation in two stages: the layout of rooms, corridors and doors first, then what
 * is placed on it. Layout tests call make_layout on a fresh floor and read its cells and records;
 * some then call place_template, which works on the floor of the last make_layout. Population
 * tests either generate a whole floor or draw a small one by hand, attach the generator to it and
 * run a single placing step. Results depend on the shared random sequence, so the seed has to be
 * set before anything draws from it. The generator, the content and the collected log lines carry
 * over between the cases of one test, which is why loops reseed, reload or clear them.
 */
#include "game/world/DungeonGenerator.h"

#include "GenerationFixture.h"
#include "engine/core/Random.h"
#include "game/rules/Ability.h"
#include "game/rules/Item.h"
#include "game/data/Database.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/ObjectDefinition.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorReachability.h"
#include "game/world/GhostData.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A room template drawn as rows of tile letters ('d' doorway, '#' wall, '.' floor, '-' empty).
FloorRoomDescriptor* template_from_rows(const char* name, RoomType type, const std::vector<std::string>& rows)
{
    // The caller receives a plain new object and must either file it in the database with
    // add_template or hold it in a unique_ptr, as the tests that call place_template directly do.
    FloorRoomDescriptor* room = new FloorRoomDescriptor();
    room->name = name;
    room->room_type = type;
    room->probability = 1.0f;
    // The first row sets the width, so there must be at least one row and no row may be shorter
    // than it, or the copy below reads past the row's end. Rows are read as [y][x] while the grid
    // is indexed [x][y].
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    room->size = Vector2<int>(width, height);
    room->grid.assign(width, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            room->grid[x][y].type = tile_type_from_letter(rows[y][x]);
    }
    return room;
}

// Seven by five cells with doorways at (3, 0) and (3, 4). Having one at the top and one at the
// bottom lets the room attach both southward and northward. Tests below rely on the doorway being
// in column 3 when they work out where the room's origin lands.
const std::vector<std::string> TWO_DOOR_ROOM = {
    "###d###",
    "#.....#",
    "#.....#",
    "#.....#",
    "###d###",
};

// Decides by the tile type alone. A locked door counts as passable and an object standing on a
// cell is ignored, so this measures how the layout connects, not whether a hero can get through.
bool walkable_kind(TileType type)
{
    return type == Tile_Walkable || type == Tile_Door || type == Tile_StairsUp || type == Tile_StairsDown;
}

// Counts the walkable, door and stairs cells that a flood from (x, y) over those cells reaches.
int flood_count(const FloorDescriptor& floor, int x, int y)
{
    // The start cell is marked and counted without a look at its type or range, so the caller must
    // pass a passable cell on the map. The result includes that cell.
    std::vector<std::vector<char>> seen(floor.size.x, std::vector<char>(floor.size.y, 0));
    std::vector<Vector2<int>> open = {Vector2<int>(x, y)};
    seen[x][y] = 1;
    int count = 0;
    while (!open.empty())
    {
        const Vector2<int> cell = open.back();
        open.pop_back();
        ++count;
        const int offsets[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& offset : offsets)
        {
            const int nx = cell.x + offset[0];
            const int ny = cell.y + offset[1];
            // The range tests come before the two lookups because the condition stops at the first
            // one that holds; in another order a cell at the edge would index outside seen and the
            // grid.
            if (nx < 0 || ny < 0 || nx >= floor.size.x || ny >= floor.size.y || seen[nx][ny] != 0 ||
                !walkable_kind(floor.grid[nx][ny].type))
                continue;
            // A cell is marked when it is queued, not when it is taken out. Two neighbours can
            // both see it, and marking later would queue it twice and count it twice.
            seen[nx][ny] = 1;
            open.push_back(Vector2<int>(nx, ny));
        }
    }
    return count;
}

// Turns a floor into text so that two floors can be compared as strings: type and room of the
// cells row by row, then the records in their order with keys and values. Reserved marks and
// record types are not written, so floors that differ only there give the same text.
std::string dump(const FloorDescriptor& floor)
{
    std::string text;
    for (int y = 0; y < floor.size.y; ++y)
    {
        for (int x = 0; x < floor.size.x; ++x)
            text += std::to_string(static_cast<int>(floor.grid[x][y].type)) + ":" +
                    std::to_string(floor.grid[x][y].room) + " ";
        text += "\n";
    }
    for (const DungeonProp* record : floor.props)
    {
        text += record->name + "@" + std::to_string(record->tile.x) + "," + std::to_string(record->tile.y);
        for (std::size_t i = 0; i < record->keys.size(); ++i)
            text += " " + record->keys[i] + "=" + record->values[i];
        text += "\n";
    }
    return text;
}

// Holds a generator and a database that starts without content, so a test gets only the templates
// and objects it adds itself. Without templates the generator still makes rooms, as plain
// rectangles.
class DungeonGeneratorTest : public TestSupport::PlatformFixture
{
protected:
    // The fixed seed gives a test the same random sequence whichever tests ran before it. Tests
    // that loop over seeds replace it.
    DungeonGeneratorTest() { Orvane::random_set_seed(1234); }

    // Files the template under its own room_type, which is where rooms of that kind are looked up,
    // so the type has to be set before this call.
    void add_template(FloorRoomDescriptor* room) { database.rooms_by_type[room->room_type].push_back(room); }

    FloorGenParams new_game_params(int size)
    {
        FloorGenParams params;
        params.size = Vector2<int>(size, size);
        params.min_room_size = Vector2<int>(9, 9);
        params.max_room_size = Vector2<int>(16, 16);
        params.max_objects = 650;
        params.random_items = 15;
        // This draws from the shared random sequence. Callers set the seed first and call this
        // afterwards; the other way round, the room limit would depend on whatever was drawn
        // before and one seed would no longer mean one floor.
        params.max_rooms = Orvane::random_int(80, 130);
        params.theme_name = "caves";
        return params;
    }

    Database database{Database::EMPTY};
    DungeonGenerator generator;
};

TEST_F(DungeonGeneratorTest, StartRoomHangsSouthOfTheMiddleWithWallsOnItsBorder)
{
    FloorGenParams params;
    params.size = Vector2<int>(60, 60);
    params.min_room_size = Vector2<int>(11, 11);
    // A limit of 0 does not suppress the start room, as the room count of 1 below shows. Other
    // tests use the same setting to get a nearly empty map with a known start room.
    params.max_rooms = 0;
    FloorDescriptor floor;
    generator.make_layout(&params, &floor);

    ASSERT_EQ(floor.room_count, 1);
    for (int x = 0; x < 60; ++x)
    {
        for (int y = 0; y < 60; ++y)
        {
            // On a side of 60 the middle is 30. A room 11 wide spans columns 25 to 35, five on
            // either side of it, and hangs down from the middle row, so it covers rows 30 to 40.
            const bool in_room = x >= 25 && x <= 35 && y >= 30 && y <= 40;
            const bool room_edge = in_room && (x == 25 || x == 35 || y == 30 || y == 40);
            const bool border = x < 2 || y < 2 || x > 57 || y > 57;
            const FloorCell& cell = floor.grid[x][y];
            // The walls along the map's border belong to no room and keep the index -1, while the
            // walls of the start room carry the room's index 0.
            EXPECT_EQ(cell.room, in_room ? 0 : -1) << x << "," << y;
            // Walls are decided first because an edge cell of the room also satisfies in_room;
            // only the cells inside the edge are left to be walkable, and the rest of the map
            // stays empty. The border is two cells deep: columns and rows 0, 1, 58 and 59.
            const TileType expected = border || room_edge ? Tile_Wall : in_room ? Tile_Walkable : Tile_Empty;
            EXPECT_EQ(cell.type, expected) << x << "," << y;
        }
    }
    EXPECT_TRUE(logger.has("2:X size of dungeon:  60"));
    EXPECT_TRUE(logger.has("2:max # of objects:  10"));
}

TEST_F(DungeonGeneratorTest, WithoutAnEntranceTemplateTheStartRecordCarriesItsKeysInOrder)
{
    FloorGenParams params;
    params.size = Vector2<int>(40, 40);
    params.max_rooms = 0;
    // An entrance is asked for, but the database holds no template of that kind. The start room
    // then has to serve as the entrance and gets a plain start record instead of a template's own
    // objects.
    params.room_quotas[Room_DungeonEntrance] = 1;
    FloorDescriptor floor;
    generator.make_layout(&params, &floor);

    ASSERT_EQ(floor.props.size(), 1u);
    const DungeonProp& start = *floor.props[0];
    EXPECT_EQ(start.name, "DungeonStart");
    EXPECT_EQ(start.type, Object_Custom);
    // The middle of a 40 x 40 map is (20, 20), and the start room hangs down from row 20. The
    // record stands one column right of that point and two rows below it, clear of the top wall.
    EXPECT_EQ(start.tile, Vector2<int>(21, 22));
    EXPECT_EQ(start.keys, (std::vector<std::string>{"image", "sheet", "label", "description", "can_be_walked"}));
    EXPECT_EQ(start.values[4], "true");
    EXPECT_EQ(generator.entrance_room, 0);
    // The generator counts the quota down in the caller's own parameters. A second floor made from
    // the same object would therefore no longer ask for an entrance, which is why the loops in
    // these tests build new parameters for each floor.
    EXPECT_EQ(params.room_quotas[Room_DungeonEntrance], 0);
}

TEST_F(DungeonGeneratorTest, SameSeedGivesTheSameFloorAndAnotherSeedAnother)
{
    add_template(template_from_rows("hall", Room_Regular, TWO_DOOR_ROOM));
    const auto make = [&](std::uint32_t seed) {
        Orvane::random_set_seed(seed);
        FloorGenParams params = new_game_params(80);
        params.room_chance = 70;
        FloorDescriptor floor;
        generator.make_layout(&params, &floor);
        return dump(floor);
    };
    // One generator makes all three floors, so the second floor of seed 77 also shows that nothing
    // left from the first one influences the next.
    const std::string first = make(77);
    EXPECT_EQ(make(77), first);
    EXPECT_NE(make(78), first);
}

// Over many seeds and the three new-game sizes: rooms stay inside the border, the room indices are exactly
// 0 .. room_count-1, every record lies on the map, and every floor, door and stairs cell is reachable from the
// start room.
TEST_F(DungeonGeneratorTest, EveryRoomIsInsideTheMapAndReachable)
{
    add_template(template_from_rows("hall", Room_Regular, TWO_DOOR_ROOM));
    add_template(template_from_rows("vault", Room_Hidden, TWO_DOOR_ROOM));
    add_template(template_from_rows("entrance", Room_DungeonEntrance, TWO_DOOR_ROOM));
    for (const int size : {60, 80, 110})
    {
        for (std::uint32_t seed = 1; seed <= 30; ++seed)
        {
            Orvane::random_set_seed(seed);
            FloorGenParams params = new_game_params(size);
            // Even seeds dig rooms only and odd seeds mix in corridors. Every third seed also asks
            // for an entrance, so both kinds of digging are met with and without one: seed 6 has
            // rooms only with an entrance, seed 3 has corridors with one.
            params.room_chance = seed % 2 == 0 ? 100 : 60;
            params.room_quotas[Room_Hidden] = 2;
            params.room_quotas[Room_DungeonEntrance] = seed % 3 == 0 ? 1 : 0;
            FloorDescriptor floor;
            generator.make_layout(&params, &floor);
            SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);

            ASSERT_GE(floor.room_count, 8);
            std::set<int> rooms;
            int walkable = 0;
            Vector2<int> some_floor(-1, -1);
            for (int x = 0; x < size; ++x)
            {
                for (int y = 0; y < size; ++y)
                {
                    const FloorCell& cell = floor.grid[x][y];
                    if (cell.room != -1)
                    {
                        rooms.insert(cell.room);
                        // Rooms keep clear of the two-cell border, their walls included. For size
                        // 60 that leaves columns and rows 2 to 57.
                        ASSERT_TRUE(x >= 2 && y >= 2 && x < size - 2 && y < size - 2) << x << "," << y;
                    }
                    if (walkable_kind(cell.type))
                    {
                        ++walkable;
                        some_floor = Vector2<int>(x, y);
                    }
                }
            }
            // The set holds different indices without the -1 of roomless cells. As many of them as
            // there are rooms, with the largest one below that number, leaves no gap: 12 indices
            // from 0 up to 11 can only be 0, 1, 2 and so on.
            ASSERT_EQ(static_cast<int>(rooms.size()), floor.room_count);
            ASSERT_EQ(*rooms.rbegin(), floor.room_count - 1);
            for (const DungeonProp* record : floor.props)
                ASSERT_TRUE(record->tile.x >= 0 && record->tile.y >= 0 && record->tile.x < size &&
                            record->tile.y < size);
            // The flood starts from the last passable cell the scan met, not from the start room.
            // Steps work in both directions, so if one cell reaches as many cells as were counted,
            // every passable cell reaches every other.
            ASSERT_EQ(flood_count(floor, some_floor.x, some_floor.y), walkable);
        }
    }
}

// One row of the parameter table. The expected room counts are inclusive bounds, and equal bounds
// demand an exact number. corridors_allowed set to false demands that there are none; set to true
// it demands nothing about them.
struct LayoutCase
{
    const char* name;
    Vector2<int> size;
    int room_chance;
    int max_rooms;
    Vector2<int> min_room;
    Vector2<int> max_room;
    int min_rooms_expected;
    int max_rooms_expected;
    bool corridors_allowed;
    bool warns_few_rooms;
};

// Corridors are the rooms without walls; with the default lengths (6 and 2) each is exactly 6 cells.
TEST_F(DungeonGeneratorTest, ParameterEdgeCases)
{
    const LayoutCase cases[] = {
        {"map raised to 3 x 3", Vector2<int>(1, -4), 100, 100, Vector2<int>(8, 8), Vector2<int>(15, 15), 0, 0, false,
         true},
        {"default 10 x 10 has no room for a room", Vector2<int>(10, 10), 100, 100, Vector2<int>(8, 8),
         Vector2<int>(15, 15), 0, 0, false, true},
        {"20 x 20 holds fewer than 8 rooms", Vector2<int>(20, 20), 100, 100, Vector2<int>(6, 6), Vector2<int>(6, 6),
         0, 7, false, true},
        {"room chance 100 digs no corridor", Vector2<int>(110, 110), 100, 20, Vector2<int>(8, 8),
         Vector2<int>(15, 15), 20, 20, false, false},
        {"room chance -1 digs only corridors", Vector2<int>(80, 80), -1, 20, Vector2<int>(8, 8), Vector2<int>(15, 15),
         20, 20, true, false},
        {"max rooms 1 keeps the start room", Vector2<int>(60, 60), 100, 1, Vector2<int>(8, 8), Vector2<int>(15, 15), 1,
         1, false, false},
    };
    for (const LayoutCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The warning is searched for in all collected lines, so those of the previous case must
        // go, or a case that should stay silent would find the old warning.
        logger.lines.clear();
        FloorGenParams params;
        params.size = test.size;
        params.room_chance = test.room_chance;
        params.max_rooms = test.max_rooms;
        params.min_room_size = test.min_room;
        params.max_room_size = test.max_room;
        FloorDescriptor floor;
        generator.make_layout(&params, &floor);

        EXPECT_GE(floor.room_count, test.min_rooms_expected);
        EXPECT_LE(floor.room_count, test.max_rooms_expected);
        // The size is read back from the floor, not from the case, because the generator may
        // correct it: asking for 1 x -4 gives a map of 3 x 3. The loops below have to use the
        // corrected size.
        EXPECT_GE(floor.size.x, 3);
        EXPECT_EQ(static_cast<int>(floor.grid.size()), floor.size.x);
        // Both tables are indexed by room number. Cells of no room carry -1 and are skipped before
        // the lookup; on a map without any room the tables are empty and must not be touched at
        // all.
        std::vector<int> cells(floor.room_count, 0);
        std::vector<bool> walled(floor.room_count, false);
        for (int x = 0; x < floor.size.x; ++x)
        {
            for (int y = 0; y < floor.size.y; ++y)
            {
                const FloorCell& cell = floor.grid[x][y];
                if (cell.room < 0)
                    continue;
                ++cells[cell.room];
                walled[cell.room] = walled[cell.room] || cell.type == Tile_Wall;
            }
        }
        int corridors = 0;
        for (int room = 0; room < floor.room_count; ++room)
        {
            // A single wall cell makes it a proper room, since rectangle and template rooms are
            // closed by walls. What remains is a corridor, whose length is checked by counting its
            // cells.
            if (walled[room])
                continue;
            ++corridors;
            EXPECT_EQ(cells[room], 6) << "corridor " << room;
        }
        if (!test.corridors_allowed)
        {
            EXPECT_EQ(corridors, 0);
        }
        const bool warned = std::any_of(logger.lines.begin(), logger.lines.end(), [](const std::string& line) {
            return line.rfind("1:Floor 0 has only", 0) == 0;
        });
        EXPECT_EQ(warned, test.warns_few_rooms);
    }
}

// The table of filled cells counts in 16 bits, exact for boxes of fewer than 65536 cells: a longer side is held.
TEST_F(DungeonGeneratorTest, AMapSideBeyond255IsHeldTo255)
{
    FloorGenParams params;
    // At the limit a map has 255 x 255 = 65025 cells, which a 16-bit count still holds. One more
    // on each side would give 65536, one too many. Only the long side is cut; the 60 is kept.
    params.size = Vector2<int>(400, 60);
    FloorDescriptor floor;
    generator.make_layout(&params, &floor);
    EXPECT_EQ(floor.size.x, DungeonGenerator::MAX_MAP_SIDE);
    EXPECT_EQ(floor.size.y, 60);
    EXPECT_EQ(static_cast<int>(floor.grid.size()), DungeonGenerator::MAX_MAP_SIDE);
    EXPECT_GE(floor.room_count, 1);
}

// Places tiny templates by hand to fix the meaning of the direction: 1 hangs the room south of the
// given cell by its top doorway, 0 puts it north of the cell by its bottom doorway. A refused
// template returns 0 and leaves the room count as it was.
TEST_F(DungeonGeneratorTest, TemplatesAttachOnlyThroughTheirTopOrBottomDoorway)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        int direction;
        int expected;
    };
    const Case cases[] = {
        {"top doorway southward", {"#d#", "#.#", "###"}, 1, 1},
        {"top doorway northward", {"#d#", "#.#", "###"}, 0, 0},
        {"bottom doorway northward", {"###", "#.#", "#d#"}, 0, 1},
        {"bottom doorway southward", {"###", "#.#", "#d#"}, 1, 0},
        {"side doorways never attach", {"###", "d.d", "###"}, 3, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        FloorGenParams params;
        params.size = Vector2<int>(40, 40);
        params.max_rooms = 0;
        FloorDescriptor floor;
        // A new layout for each case gives place_template an untouched floor to write to. The
        // start room lies from row 20 down, so the cells around (6, 10) are free and a refusal can
        // only come from the doorway.
        generator.make_layout(&params, &floor);
        std::unique_ptr<FloorRoomDescriptor> room(template_from_rows("t", Room_Regular, test.rows));
        const int rooms_before = generator.room_count;
        EXPECT_EQ(generator.place_template(6, 10, *room, test.direction), test.expected);
        EXPECT_EQ(generator.room_count, rooms_before + test.expected);
        if (test.expected == 1)
        {
            // The doorway lands on (6, 10) and is copied as wall: the digging opens it as the door.
            EXPECT_EQ(floor.grid[6][10].type, Tile_Wall);
            // The cell just inside the doorway shows which way the room went: row 11 when it hangs
            // south of row 10, row 9 when it stands north of it.
            EXPECT_EQ(floor.grid[6][test.direction == 1 ? 11 : 9].type, Tile_Walkable);
        }
    }
}

TEST_F(DungeonGeneratorTest, TemplateCrossingTheEdgeBecomesARectangleRoom)
{
    FloorGenParams params;
    params.size = Vector2<int>(60, 60);
    // Equal smallest and largest sizes take the chance out of the rectangle that replaces the
    // template, so its cells can be checked by position.
    params.min_room_size = Vector2<int>(8, 8);
    params.max_room_size = Vector2<int>(8, 8);
    params.max_rooms = 0;
    FloorDescriptor floor;
    generator.make_layout(&params, &floor);
    // Thirty rows with the doorway in the last one. Put on row 20 and built northward, the
    // template would begin at row 20 - 29 = -9, outside the map.
    std::vector<std::string> rows(30, "#...#");
    rows.back() = "##d##";
    std::unique_ptr<FloorRoomDescriptor> tall(template_from_rows("tall", Room_Regular, rows));
    tall->props.push_back(new DungeonProp(Object_Decor, "statue"));

    const std::size_t records_before = floor.props.size();
    // The result is still 1, since a room was placed. The statue belongs to the template and goes
    // with it: the floor's record count must not change, which is checked at the end.
    EXPECT_EQ(generator.place_template(10, 20, *tall, 0), 1);
    // An 8 x 8 room hanging north of (10, 20): columns 6..13, rows 13..20.
    EXPECT_EQ(floor.grid[6][13].type, Tile_Wall);
    EXPECT_EQ(floor.grid[13][20].type, Tile_Wall);
    EXPECT_EQ(floor.grid[7][14].type, Tile_Walkable);
    EXPECT_EQ(floor.grid[10][12].type, Tile_Empty);
    EXPECT_EQ(floor.props.size(), records_before);
}

TEST_F(DungeonGeneratorTest, TemplateRecordsAreFilteredByFloorAndMovedByTheOrigin)
{
    FloorGenParams params;
    params.size = Vector2<int>(40, 40);
    params.max_rooms = 0;
    FloorDescriptor floor;
    // The filter compares a record's restrict_to_floor with the theme name set on the floor
    // itself; the parameters are given none here.
    floor.theme_name = "caves";
    generator.make_layout(&params, &floor);
    std::unique_ptr<FloorRoomDescriptor> room(template_from_rows("t", Room_Regular, TWO_DOOR_ROOM));
    const auto add_record = [&](const char* name, const char* only_on) {
        DungeonProp* record = new DungeonProp(Object_Decor, name);
        record->tile = Vector2<int>(2, 1);
        if (only_on != nullptr)
            record->add("restrict_to_floor", only_on);
        room->props.push_back(record);
    };
    add_record("anywhere", nullptr);
    add_record("caves_only", "caves");
    add_record("crypt_only", "crypt");

    // The top doorway in column 3 lands on (8, 5), so the template's corner is at (5, 5). A record
    // at (2, 1) in the template therefore ends at (7, 6) on the map.
    ASSERT_EQ(generator.place_template(8, 5, *room, 1), 1);
    std::vector<std::string> names;
    for (const DungeonProp* record : floor.props)
    {
        names.push_back(record->name);
        EXPECT_EQ(record->tile, Vector2<int>(7, 6)); // origin (5, 5)
    }
    EXPECT_EQ(names, (std::vector<std::string>{"anywhere", "caves_only"}));
}

TEST_F(DungeonGeneratorTest, HiddenRoomsAreReservedAndTheirDoorsLocked)
{
    FloorGenParams params;
    params.size = Vector2<int>(40, 40);
    params.max_rooms = 0;
    FloorDescriptor floor;
    generator.make_layout(&params, &floor);
    std::unique_ptr<FloorRoomDescriptor> vault(template_from_rows("vault", Room_Hidden, TWO_DOOR_ROOM));
    // The doorway on (8, 5) puts the vault on columns 5 to 11 and rows 5 to 9. Its walls are
    // reserved together with its floor, and the marks stop there: (4, 5), right beside the wall,
    // stays free.
    ASSERT_EQ(generator.place_template(8, 5, *vault, 1), 1);
    for (int x = 5; x < 12; ++x)
        for (int y = 5; y < 10; ++y)
            EXPECT_EQ(floor.grid[x][y].reserved, 1) << x << "," << y;
    EXPECT_EQ(floor.grid[4][5].reserved, 0);
    // Another hidden room may not start inside it.
    EXPECT_EQ(generator.place_template(8, 9, *vault, 1), 0);

    // Through the digging: the locked doors are those of hidden rooms, their keys in order.
    add_template(template_from_rows("vault", Room_Hidden, TWO_DOOR_ROOM));
    int locked_doors = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed)
    {
        Orvane::random_set_seed(seed);
        FloorGenParams dig = new_game_params(80);
        dig.room_quotas[Room_Hidden] = 3;
        FloorDescriptor dug;
        generator.make_layout(&dig, &dug);
        for (const DungeonProp* door : dug.props)
        {
            if (door->name != "door")
                continue;
            // A door record without keys is an ordinary door. Only locked ones carry keys, and
            // these are what the rest of the loop examines.
            if (door->keys.empty())
                continue;
            // One reserved neighbour is enough, because a door has the hidden room on one side and
            // something else on the other. Rooms keep two cells away from the map's edge, so a
            // door's neighbours can be looked up without a range check.
            bool opens_on_reserved = false;
            for (const auto& offset : {Vector2<int>(0, 1), Vector2<int>(0, -1), Vector2<int>(1, 0), Vector2<int>(-1, 0)})
                opens_on_reserved =
                    opens_on_reserved || dug.grid[door->tile.x + offset.x][door->tile.y + offset.y].reserved != 0;
            EXPECT_TRUE(opens_on_reserved);
            ++locked_doors;
            // Three fixed keys come first and then one entry per key item, so four is the least a
            // locked door can have. With a puzzle_count of 2 there are five: locked, puzzle,
            // puzzle_count, key0 and key1.
            ASSERT_GE(door->keys.size(), 4u);
            EXPECT_EQ(door->keys[0], "locked");
            EXPECT_EQ(door->keys[1], "puzzle");
            EXPECT_EQ(door->keys[2], "puzzle_count");
            const int count = std::stoi(door->values[2]);
            ASSERT_EQ(door->keys.size(), 3u + count);
            for (int k = 0; k < count; ++k)
            {
                EXPECT_EQ(door->keys[3 + k], "key" + std::to_string(k));
                EXPECT_TRUE(door->values[3 + k] >= "key_item1" && door->values[3 + k] <= "key_item5");
            }
        }
    }
    // Without this the checks above could pass for want of any locked door to look at.
    EXPECT_GT(locked_doors, 0);
}

TEST_F(DungeonGeneratorTest, OccupancyMarksAreClippedToTheMap)
{
    FloorGenParams params;
    params.size = Vector2<int>(20, 20);
    params.max_rooms = 0;
    FloorDescriptor floor;
    // The layout is made only to attach the generator to this floor. The records are added
    // afterwards, and mark_existing_records then reads them from the floor.
    generator.make_layout(&params, &floor);
    ObjectDefinition* wide = new ObjectDefinition();
    wide->name = "wide";
    wide->tile_size = Vector2<int>(5, 5);
    database.add_object(wide, "common");
    const auto add_record = [&](ObjectType type, const char* name, int x, int y) {
        DungeonProp* record = new DungeonProp(type, name);
        record->tile = Vector2<int>(x, y);
        floor.props.push_back(record);
    };
    // A record's tile is the upper left cell of its object. Five cells from 17 would reach 21 and
    // are cut at 19, while column 16 stays free; five cells from -3 end at 1, so (1, 1) is taken
    // and (2, 2) is not.
    add_record(Object_Custom, "wide", 17, 17);
    add_record(Object_Custom, "wide", -3, -3);
    add_record(Object_Item, "wide", 5, 5);
    // This one has no definition and lies off the map altogether. It has to be passed over without
    // a write outside the table.
    add_record(Object_Custom, "unknown", 30, 2);

    generator.mark_existing_records();
    EXPECT_EQ(generator.occupancy_size, Vector2<int>(20, 20));
    EXPECT_EQ(generator.occupancy[19][19], 1);
    EXPECT_EQ(generator.occupancy[16][17], 0);
    EXPECT_EQ(generator.occupancy[0][0], 1);
    EXPECT_EQ(generator.occupancy[1][1], 1);
    EXPECT_EQ(generator.occupancy[2][2], 0);
    EXPECT_EQ(generator.occupancy[5][5], 1); // items take one cell whatever their name
    EXPECT_EQ(generator.occupancy[6][5], 0);
}
} // namespace

// ---- Population: what is placed after the layout

namespace
{
// A generator working on a hand-drawn floor: every cell not a wall ('#') or empty ('-') belongs to room 0.
class FloorPopulationTest : public TestSupport::GenerationFixture
{
protected:
    // Gives the generator a drawn floor without running make_layout. The generator keeps pointers
    // to params and floor, so counts changed later still reach it, but the theme name is copied
    // here and has to be set before. All rows must be as long as the first.
    void attach(const std::vector<std::string>& rows)
    {
        params.size = Vector2<int>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        floor.size = params.size;
        floor.theme_name = params.theme_name;
        floor.grid.assign(params.size.x, params.size.y);
        for (int y = 0; y < params.size.y; ++y)
        {
            for (int x = 0; x < params.size.x; ++x)
            {
                FloorCell& cell = floor.grid[x][y];
                cell.type = tile_type_from_letter(rows[y][x]);
                // Only empty cells are left without a room; walls get room 0 just as the floor
                // cells do.
                cell.room = cell.type == Tile_Empty ? -1 : 0;
            }
        }
        generator.params = &params;
        generator.descriptor = &floor;
        // No entrance is known on a drawn floor, so room 0 is treated as an ordinary room instead
        // of being kept free as the entrance.
        generator.entrance_room = -1;
        // Comes last because the occupancy is built from the size, the pointers and the records
        // already on the floor. Records of an earlier case still in the list would block their
        // cells, hence clear_records before attach wherever a floor is drawn again.
        generator.mark_existing_records();
    }

    // The floor holds its records as plain pointers, so they are deleted before the list is
    // emptied. Pointers obtained from named() are dead afterwards.
    void clear_records()
    {
        for (DungeonProp* record : floor.props)
            delete record;
        floor.props.clear();
    }

    std::vector<const DungeonProp*> named(const std::string& name) const
    {
        std::vector<const DungeonProp*> found;
        for (const DungeonProp* record : floor.props)
        {
            if (record->name == name)
                found.push_back(record);
        }
        return found;
    }

    // The start of the line, the words "left out:" and the given text must all be found in one and
    // the same line. The text may be a part only: "of 3 stairs up" matches however many of the
    // three are missing.
    bool warned_left_out(const std::string& what) const
    {
        return std::any_of(logger.lines.begin(), logger.lines.end(), [&](const std::string& line) {
            return line.rfind("1:Floor ", 0) == 0 && line.find("left out:") != std::string::npos &&
                   line.find(what) != std::string::npos;
        });
    }

    // The generator points at the two members before it. Members are destroyed in reverse order,
    // so it goes first and never outlives what it points at.
    FloorGenParams params;
    FloorDescriptor floor;
    DungeonGenerator generator;
};

// A band two cells high with one three-high pocket: only (6, 2) has a free 3 x 3 square of floor around it, and
// only (5..7, 2) are open.
const std::vector<std::string> POCKET = {
    "############",
    "#..........#",
    "#..........#",
    "#####...####",
    "############",
};
} // namespace

TEST_F(FloorPopulationTest, CountedObjectsNeedAnOpenCellAndTheirSquareOrOnlyTheirCell)
{
    load_standard();
    params.type_counts[Object_TeleportPad] = 20;
    params.type_counts[Object_Shrine] = 20;
    attach(POCKET);
    // The order decides the outcome. The pads go first and the single one that fits blocks the
    // whole pocket; shrines placed first would have found room for themselves.
    generator.place_counted_objects(Object_TeleportPad, "teleport_pad");
    generator.place_counted_objects(Object_Shrine, "shrine");
    const auto pads = named("teleport_pad");
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0]->tile, Vector2<int>(6, 2));
    EXPECT_EQ(pads[0]->type, Object_TeleportPad);
    // The pad's square covers every open cell: no shrine is left a place.
    EXPECT_TRUE(named("shrine").empty());
    EXPECT_EQ(generator.left_out, (std::vector<std::string>{"19 of 20 teleport_pad", "20 of 20 shrine"}));

    struct Case
    {
        const char* name;
        const char* walkable;
        // A walkable shrine takes no more than its own cell, so three stand side by side in
        // columns 5 to 7. A solid one needs free floor all around, which only column 6 has.
        std::set<int> columns; // of row 2
    };
    const Case CASES[] = {{"a walkable shrine needs only its own open cell", "1", {5, 6, 7}},
                          {"a solid shrine needs a free 3 x 3 square", "0", {6}}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        load("", "", std::string("<objects><common><object name=\"shrine\" sheet=\"o\" type=\"shrine\" walkable=\"") +
                         c.walkable + "\"/></common></objects>",
             "");
        clear_records();
        attach(POCKET);
        // The count of 20 set at the top still applies through the generator's pointer to params.
        // Far more shrines are asked for than can fit, so the columns found are all the possible
        // ones and not a chance selection.
        generator.place_counted_objects(Object_Shrine, "shrine");
        std::set<int> columns;
        for (const DungeonProp* shrine : named("shrine"))
        {
            EXPECT_EQ(shrine->tile.y, 2);
            columns.insert(shrine->tile.x);
        }
        EXPECT_EQ(columns, c.columns);
    }
}

TEST_F(FloorPopulationTest, HazardCountIsHalvedBetweenSpikesAndTraps)
{
    load_standard();
    struct Case
    {
        int count;
        int at_most_each;
    };
    // The half is rounded toward zero: 7 gives 3 of each kind, 1 gives none, and -1 gives none as
    // well instead of a negative number.
    for (const Case c : {Case{7, 3}, Case{8, 4}, Case{1, 0}, Case{-1, 0}})
    {
        SCOPED_TRACE(c.count);
        FloorGenParams game = new_game_params(60);
        game.theme_name = "cave";
        game.type_counts[Object_Hazard] = c.count;
        FloorDescriptor made;
        made.theme_name = "cave";
        generator.generate_floor(made, game);
        const int spikes = TestSupport::count_named(made, "hazard_spikes");
        const int traps = TestSupport::count_named(made, "hazard_trap");
        EXPECT_LE(spikes, c.at_most_each);
        EXPECT_LE(traps, c.at_most_each);
        // For a count of 7 this accepts 3 to 6 hazards in all. Neither kind has to reach its half,
        // but together they must make up at least one half.
        EXPECT_GE(spikes + traps, c.at_most_each); // a 60 x 60 floor has room for them
    }
}

TEST_F(FloorPopulationTest, GoldPilesGrowWithTheFloorAndStopOnceTheSumIsReached)
{
    load_standard();
    struct Case
    {
        int floor_index;
        int total;
        int smallest;
        int largest;
    };
    // The range of a pile moves with the floor's depth: 5 to 60 gold on floor 0 and 8 to 75 on
    // floor 3.
    for (const Case c : {Case{0, 100, 5, 60}, Case{3, 500, 8, 75}})
    {
        SCOPED_TRACE(c.floor_index);
        FloorGenParams game = new_game_params(60);
        game.theme_name = "cave";
        game.floor_index = c.floor_index;
        game.gold = c.total;
        FloorDescriptor made;
        generator.generate_floor(made, game);
        std::vector<int> piles;
        for (const DungeonProp* record : made.props)
        {
            if (record->name != "gold")
                continue;
            EXPECT_EQ(record->type, Object_Item);
            int amount = 0;
            ASSERT_TRUE(record->get_int("amount", amount));
            EXPECT_GE(amount, c.smallest);
            EXPECT_LE(amount, c.largest);
            EXPECT_EQ(made.grid[record->tile.x][record->tile.y].type, Tile_Walkable);
            piles.push_back(amount);
        }
        ASSERT_FALSE(piles.empty());
        int sum = 0;
        for (const int amount : piles)
            sum += amount;
        EXPECT_GE(sum, c.total);
        // Records are stored in the order they were placed, so the last entry is the last pile.
        // For a total of 100, piles of 40, 50 and 30 are right: 90 was not enough, so a third pile
        // followed, and at 120 it stopped.
        EXPECT_LT(sum - piles.back(), c.total); // the last pile is whole, and no pile follows it
    }

    // A floor without any walkable cell uses its 2 x total tries and places nothing.
    params.gold = 100;
    // With nothing but walls, no try can succeed. place_gold has to come back because its tries
    // run out, not because the sum was reached.
    attach({"#####", "#####", "#####", "#####", "#####"});
    generator.place_gold();
    EXPECT_TRUE(floor.props.empty());
}

TEST_F(FloorPopulationTest, DecorationsStayWithinTheirShareOfTheRoomAndInTheirCorners)
{
    load_standard();
    params.theme_name = "cave";
    struct Case
    {
        const char* name;
        int inner_width;
        int inner_height;
        int most;
    };
    // 4n/49 decorations at most for a room of n cells: 12 cells give none, 13 one, 49 four.
    const Case CASES[] = {{"12 cells", 4, 3, 0}, {"13 cells", 13, 1, 1}, {"49 cells", 7, 7, 4}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // Starts from a solid block of wall one cell larger on every side, then opens the inner
        // rows. The closed ring gives the room the corners that web and moss need.
        std::vector<std::string> rows(c.inner_height + 2, std::string(c.inner_width + 2, '#'));
        for (int y = 1; y <= c.inner_height; ++y)
            rows[y] = "#" + std::string(c.inner_width, '.') + "#";
        int most_seen = 0;
        for (std::uint32_t seed = 1; seed <= 40; ++seed)
        {
            Orvane::random_set_seed(seed);
            clear_records();
            attach(rows);
            generator.place_decorations();
            // A single seed may place fewer than allowed. Taking the largest number over 40 seeds
            // shows that the limit is really reached, while the check below shows that no seed
            // exceeds it.
            most_seen = std::max(most_seen, static_cast<int>(floor.props.size()));
            ASSERT_LE(static_cast<int>(floor.props.size()), c.most);
            std::set<std::pair<int, int>> cells;
            for (const DungeonProp* record : floor.props)
            {
                const int x = record->tile.x;
                const int y = record->tile.y;
                EXPECT_EQ(record->type, Object_Decor);
                EXPECT_TRUE(cells.insert({x, y}).second) << "two decorations on one cell";
                const auto wall = [&](int cx, int cy) { return floor.grid[cx][cy].type == Tile_Wall; };
                if (record->name == "web")
                {
                    // A web sits in an upper left corner: wall to the left, above and diagonally
                    // between them, which in these rooms is the cell (1, 1). Moss needs the
                    // opposite corner, in the 7 x 7 room the cell (7, 7).
                    EXPECT_TRUE(wall(x - 1, y - 1) && wall(x, y - 1) && wall(x - 1, y)) << x << "," << y;
                }
                if (record->name == "moss")
                {
                    EXPECT_TRUE(wall(x + 1, y) && wall(x + 1, y + 1) && wall(x, y + 1)) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(most_seen, c.most);
    }
}

TEST_F(FloorPopulationTest, FloorItemsAreOfAllowedKindsOnFreeFloorOutsideTheEntrance)
{
    load_standard();
    FloorGenParams game = new_game_params(80);
    game.theme_name = "cave";
    game.room_quotas[Room_DungeonEntrance] = 1;
    FloorDescriptor made;
    generator.generate_floor(made, game);
    // The check on rooms further down compares with 0, which only means "outside the entrance" if
    // the entrance is in fact room 0.
    ASSERT_EQ(generator.entrance_room, 0);

    std::set<std::pair<int, int>> cells;
    int items = 0;
    for (const DungeonProp* record : made.props)
    {
        // Gold piles are item records as well, placed by a step of their own, so they have to be
        // told apart by name.
        if (record->type != Object_Item || record->name == "gold")
            continue;
        ++items;
        // Drinks never lie about, nor items two levels above the floor.
        EXPECT_TRUE(record->name == "sword" || record->name == "shield" || record->name == "ring") << record->name;
        const FloorCell& cell = made.grid[record->tile.x][record->tile.y];
        EXPECT_EQ(cell.type, Tile_Walkable);
        EXPECT_NE(cell.room, 0);
        EXPECT_TRUE(cells.insert({record->tile.x, record->tile.y}).second);
    }
    EXPECT_EQ(items, 15);
}

// One "Spawned" line per monster of the theme, in list order, with the number of its records (0 included).
TEST_F(FloorPopulationTest, MonstersAreLoggedByKindAndWeightsOfZeroPlaceNone)
{
    struct Case
    {
        const char* name;
        const char* monsters;
        std::vector<std::string> kinds; // in list order
        bool places;
        // Empty when there is no such kind; no record has an empty name, so the check then passes
        // for all of them.
        std::string never; // a kind of weight 0
    };
    const Case CASES[] = {
        {"three kinds", R"(<monster name="rat" prob="60"/><monster name="bat" prob="30"/><monster name="imp"/>)",
         {"rat", "bat", "imp"}, true, ""},
        {"every weight 0", R"(<monster name="rat" prob="0"/><monster name="bat" prob="0"/>)", {"rat", "bat"}, false,
         "rat"},
        {"only one kind can be drawn", R"(<monster name="rat" prob="0"/><monster name="bat" prob="5"/>)",
         {"rat", "bat"}, true, "rat"},
        {"an empty list", "", {}, false, ""},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        load(std::string("<floor name=\"cave\" sheet=\"t\">") + c.monsters + "</floor>", TestSupport::ITEMS,
             TestSupport::OBJECTS, TestSupport::ROOMS);
        logger.lines.clear();
        FloorGenParams game = new_game_params(60);
        game.theme_name = "cave";
        game.monster_count = 12;
        FloorDescriptor made;
        generator.generate_floor(made, game);
        int entities = 0;
        std::vector<std::string> expected;
        // The expected lines are built from the records of the finished floor, so the log must
        // agree with what was really placed, and a kind that was never drawn must still be
        // reported with 0.
        for (const std::string& kind : c.kinds)
            expected.push_back("2:Spawned " + kind + ":" + std::to_string(TestSupport::count_named(made, kind)));
        for (const DungeonProp* record : made.props)
        {
            if (record->type != Object_Entity)
                continue;
            ++entities;
            EXPECT_NE(record->name, c.never);
            // A monster is only placed where no neighbouring cell is anything but floor, so it
            // does not start against a wall or in a doorway.
            EXPECT_EQ(generator.count_non_floor_beside(record->tile.x, record->tile.y), 0);
        }
        EXPECT_EQ(entities > 0, c.places);
        EXPECT_LE(entities, 12);
        std::vector<std::string> spawned;
        for (const std::string& line : logger.lines)
        {
            if (line.rfind("2:Spawned ", 0) == 0)
                spawned.push_back(line);
        }
        EXPECT_EQ(spawned, expected);
    }

    // A theme without a list is an error, and the floor has no monsters.
    logger.lines.clear();
    FloorGenParams game = new_game_params(60);
    game.theme_name = "marsh";
    FloorDescriptor made;
    generator.generate_floor(made, game);
    EXPECT_TRUE(logger.has("0:No monsters found for floor number 0"));
}

TEST_F(FloorPopulationTest, TheGhostRecordCarriesItsClassStatsAbilitiesAndLoot)
{
    load_standard();
    Ability fireball;
    fireball.name = "fireball";
    GhostData ghost;
    ghost.hero_class = 1;
    ghost.level = 7;
    ghost.gold = 340;
    // Different values for the stats make a swapped or shifted pair visible in the comparison
    // below.
    for (int i = 0; i < GhostData::STAT_COUNT; ++i)
        ghost.stats[i] = 100 + i;
    ghost.abilities.push_back(&fireball);
    // One item each of three types. Only the drink may turn up in the record's loot: the sword and
    // the key from the inventory are missing from the expected keys, and the helmet arrives by way
    // of the equipment list.
    const std::pair<const char*, int> carried[] = {
        {"sword", ItemType_Equipment}, {"potion", ItemType_Drink}, {"key_item1", ItemType_Key}};
    for (const auto& [name, type] : carried)
    {
        ItemProp item;
        item.name = name;
        item.item_type = type;
        ghost.inventory.push_back(item);
    }
    ItemProp helmet;
    helmet.name = "helmet";
    // The property is added before the helmet goes into the list, because the list stores a copy.
    helmet.add("armor", "4");
    ghost.equipment.push_back(helmet);

    FloorGenParams game = new_game_params(60);
    game.theme_name = "cave";
    game.floor_index = 2;
    game.ghost = &ghost;
    FloorDescriptor made;
    generator.generate_floor(made, game);

    const DungeonProp* found = nullptr;
    for (const DungeonProp* record : made.props)
        found = record->name == "hero_ghost" ? record : found;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type, Object_Entity);
    // Keys and values are two parallel lists in which equal positions belong together. Comparing
    // both in full also catches an additional key or a changed order, not just a missing one.
    std::vector<std::string> expected_keys = {"class_type", "enemy_custom_visual", "gold", "level",
                                              "introduction_talk", "has_stat"};
    std::vector<std::string> expected_values = {"wizard", "hero_wizard", "340", "7", "HERO_GHOST_TALK", "1"};
    for (int i = 0; i < GhostData::STAT_COUNT; ++i)
    {
        expected_keys.push_back("stat" + std::to_string(i));
        expected_values.push_back(std::to_string(100 + i));
    }
    // Lists are written as a count followed by numbered entries. For the equipment, cle_0 is the
    // first piece, its props_count tells how many properties follow, and prop0 with value0 is the
    // first of them.
    const std::vector<std::pair<std::string, std::string>> tail = {
        {"abilities", "1"}, {"ability_0", "fireball"}, {"custom_loot", "1"}, {"custom_loot_item0", "potion"},
        {"custom_loot_equipment", "1"}, {"cle_0_name", "helmet"}, {"cle_0_props_count", "1"},
        {"cle_0_prop0", "armor"}, {"cle_0_value0", "4"}};
    for (const auto& [key, value] : tail)
    {
        expected_keys.push_back(key);
        expected_values.push_back(value);
    }
    EXPECT_EQ(found->keys, expected_keys);
    EXPECT_EQ(found->values, expected_values);
    EXPECT_TRUE(logger.has("2:Spawned Ghost on floor:2"));
}

// Content built to defeat every search: chances of 0, every object counted, corners no room has, no templates,
// and maps too small for rooms. Generation still ends quickly and names what it left out.
TEST_F(FloorPopulationTest, AdversarialContentEndsAndSaysWhatWasLeftOut)
{
    load(R"(<floor name="cave" sheet="t"><monster name="rat" prob="0"/>
  <decorations><decor image="bones" prob="0"/></decorations></floor>)",
         R"(<item name="sword" prob="0.001"/><item name="potion" type="drink" prob="1"/>)",
         R"(<objects><common><object name="chest" sheet="o" type="treasure_chest" prob="0"/>
  <object name="teleport_pad" sheet="o" type="teleport_pad"/></common></objects>)",
         "<rooms/>");
    for (const int size : {10, 20})
    {
        SCOPED_TRACE(size);
        // The number of warnings is checked for each size, so the line of the previous floor must
        // not be counted again.
        logger.lines.clear();
        FloorGenParams game = new_game_params(size);
        game.theme_name = "cave";
        game.up_stairs = 3;
        game.down_stairs = 3;
        game.monster_count = 40;
        game.gold = 5000;
        for (int& count : game.type_counts)
            count = 6;
        game.room_quotas[Room_DungeonEntrance] = 1;
        game.room_quotas[Room_Hidden] = 3;
        const auto started = std::chrono::steady_clock::now();
        FloorDescriptor made;
        generator.generate_floor(made, game);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // A loose limit that tells a search that ends from one that hardly does; it is no measure
        // of speed. The steady clock cannot jump when the system time is changed.
        EXPECT_LT(seconds, 10.0);
        for (const DungeonProp* record : made.props)
            EXPECT_TRUE(record->tile.x >= 0 && record->tile.y >= 0 && record->tile.x < size && record->tile.y < size);
        EXPECT_TRUE(warned_left_out("of 3 stairs down"));
        EXPECT_TRUE(warned_left_out("of 3 stairs up"));
        EXPECT_TRUE(warned_left_out("common objects"));
        EXPECT_TRUE(warned_left_out("teleport_pad"));
        const int warnings = static_cast<int>(std::count_if(
            logger.lines.begin(), logger.lines.end(),
            [](const std::string& line) { return line.find("left out:") != std::string::npos; }));
        // Everything that found no place is gathered into one line per floor, however many kinds
        // are missing.
        EXPECT_EQ(warnings, 1);
    }

    // A 30 x 30 map has floor: the draws that can never succeed there end as well.
    logger.lines.clear();
    FloorGenParams game = new_game_params(30);
    game.theme_name = "cave";
    game.monster_count = 5;
    game.random_items = 5;
    FloorDescriptor made;
    generator.generate_floor(made, game);
    EXPECT_TRUE(warned_left_out("monsters (every weight 0)"));
    EXPECT_TRUE(warned_left_out("floor items"));
    EXPECT_TRUE(warned_left_out("decorations"));
    EXPECT_EQ(TestSupport::count_named(made, "rat"), 0);
    EXPECT_EQ(TestSupport::count_named(made, "bones"), 0);
    EXPECT_EQ(TestSupport::count_named(made, "sword"), 0);

    // A corner decoration in a room that has no such corner (no walls at all) gives up its slots.
    load("<floor name=\"cave\" sheet=\"t\"><decorations><decor image=\"web\" prob=\"1\" type=\"top_left\"/>"
         "</decorations></floor>",
         "", "", "");
    // Must be set before attach, which copies the name onto the floor.
    params.theme_name = "cave";
    logger.lines.clear();
    bool gave_up = false;
    for (std::uint32_t seed = 1; seed <= 10; ++seed)
    {
        Orvane::random_set_seed(seed);
        // attach does not empty this list and the placing steps add to it, so it is cleared by
        // hand; otherwise one seed's entry would stand for all later ones.
        generator.left_out.clear();
        // The room has 7 x 9 = 63 cells, enough for up to 252 / 49 = 5 decorations, yet no wall
        // anywhere. Its first and last rows lie on the map's edge, so the search for corners also
        // meets cells with no neighbour on one side.
        attach(std::vector<std::string>(9, "-.......-"));
        generator.place_decorations();
        EXPECT_TRUE(floor.props.empty());
        gave_up = gave_up || !generator.left_out.empty();
    }
    // A seed may ask for no decoration at all and then has nothing to give up, so it is enough
    // that one of the ten reports it.
    EXPECT_TRUE(gave_up);
}

// A template with braziers and barrels standing against its walls, as the entrance and the shops have: no door or
// corridor opening is dug from a wall beside one of them, so the digging alone gives floors a hero can finish, and
// none has to be mended or made again.
TEST_F(FloorPopulationTest, NoDoorOrOpeningIsDugBesideATemplatesBlockingObject)
{
    load(TestSupport::FLOORS, TestSupport::ITEMS, R"(<objects><common>
  <object name="brazier" sheet="o" type="scenario" walkable="0"/>
  <object name="barrel" sheet="o" type="item_container" walkable="0"/>
  <object name="rug" sheet="o" type="scenario" walkable="1"/></common></objects>)",
         R"(<rooms><room name="hall" size_x="9" size_y="7" probability="1" type="regular">
    <data value="####d####"/><data value="#.......#"/><data value="#.......#"/><data value="#.......#"/>
    <data value="#.......#"/><data value="#.......#"/><data value="####d####"/>
    <object name="brazier" type="scenario" tx="1" ty="1"/><object name="brazier" type="scenario" tx="7" ty="1"/>
    <object name="barrel" type="item_container" tx="1" ty="3"/><object name="barrel" type="item_container" tx="7" ty="3"/>
    <object name="brazier" type="scenario" tx="1" ty="5"/><object name="rug" type="scenario" tx="7" ty="5"/>
  </room></rooms>)");
    FloorReachability reach;
    // Counts rugs whose eastern wall was opened. In the template the rug lies at (7, 5) next to
    // the wall cell (8, 5), which may be dug, while (8, 1) and (8, 3) beside a brazier and a
    // barrel may not.
    int rug_walls = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        Orvane::random_set_seed(seed);
        logger.lines.clear();
        FloorGenParams game = new_game_params(seed % 2 == 0 ? 60 : 80);
        game.theme_name = "cave";
        game.up_stairs = 1;
        FloorDescriptor made;
        made.theme_name = "cave";
        generator.generate_floor(made, game);
        // Generation logs this text when a floor cannot be completed as dug. Its absence shows
        // that the digging was right at once, which the finished floor alone would not reveal.
        EXPECT_TRUE(std::none_of(logger.lines.begin(), logger.lines.end(), [](const std::string& line)
                                 { return line.find("cannot be finished") != std::string::npos; }));

        Vector2<int> start;
        // Exploring needs a start, so a floor without one ends the test here. The faults found
        // afterwards are reported one by one without stopping, so a failing seed lists all of
        // them.
        ASSERT_TRUE(FloorReachability::start_of(made, start));
        reach.explore(made, start);
        for (const FloorReachability::Fault& fault : reach.faults())
            ADD_FAILURE() << FloorReachability::describe(fault);
        // A walkable object does not keep the digging off its wall.
        for (const DungeonProp* record : made.props)
        {
            if (record->name == "rug" && made.grid[record->tile.x + 1][record->tile.y].type != Tile_Wall)
                ++rug_walls;
        }
    }
    // Guards against a rule that is too strict: if the digging avoided walls beside any object,
    // the checks above would still pass, but no rug would ever have an opening next to it.
    EXPECT_GT(rug_walls, 0);
}
