#include "game/world/DungeonGenerator.h"

#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/ObjectDefinition.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    FloorRoomDescriptor* room = new FloorRoomDescriptor();
    room->name = name;
    room->room_type = type;
    room->probability = 1.0f;
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    room->size = Vector2<int>(width, height);
    room->grid.assign(width, std::vector<FloorCell>(height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            room->grid[x][y].type = tile_type_from_letter(rows[y][x]);
    }
    return room;
}

const std::vector<std::string> TWO_DOOR_ROOM = {
    "###d###",
    "#.....#",
    "#.....#",
    "#.....#",
    "###d###",
};

bool walkable_kind(TileType type)
{
    return type == Tile_Walkable || type == Tile_Door || type == Tile_StairsUp || type == Tile_StairsDown;
}

// Counts the walkable, door and stairs cells that a flood from (x, y) over those cells reaches.
int flood_count(const FloorDescriptor& floor, int x, int y)
{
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
            if (nx < 0 || ny < 0 || nx >= floor.size.x || ny >= floor.size.y || seen[nx][ny] != 0 ||
                !walkable_kind(floor.grid[nx][ny].type))
                continue;
            seen[nx][ny] = 1;
            open.push_back(Vector2<int>(nx, ny));
        }
    }
    return count;
}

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

class DungeonGeneratorTest : public TestSupport::PlatformFixture
{
protected:
    DungeonGeneratorTest() { Orvane::random_set_seed(1234); }

    void add_template(FloorRoomDescriptor* room) { database.rooms_by_type[room->room_type].push_back(room); }

    FloorGenParams new_game_params(int size)
    {
        FloorGenParams params;
        params.size = Vector2<int>(size, size);
        params.min_room_size = Vector2<int>(9, 9);
        params.max_room_size = Vector2<int>(16, 16);
        params.max_objects = 650;
        params.random_items = 15;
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
    params.max_rooms = 0;
    FloorDescriptor floor;
    generator.make_layout(&params, &floor);

    ASSERT_EQ(floor.room_count, 1);
    for (int x = 0; x < 60; ++x)
    {
        for (int y = 0; y < 60; ++y)
        {
            const bool in_room = x >= 25 && x <= 35 && y >= 30 && y <= 40;
            const bool room_edge = in_room && (x == 25 || x == 35 || y == 30 || y == 40);
            const bool border = x < 2 || y < 2 || x > 57 || y > 57;
            const FloorCell& cell = floor.grid[x][y];
            EXPECT_EQ(cell.room, in_room ? 0 : -1) << x << "," << y;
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
    params.room_quotas[Room_DungeonEntrance] = 1;
    FloorDescriptor floor;
    generator.make_layout(&params, &floor);

    ASSERT_EQ(floor.props.size(), 1u);
    const DungeonProp& start = *floor.props[0];
    EXPECT_EQ(start.name, "DungeonStart");
    EXPECT_EQ(start.type, Object_Custom);
    EXPECT_EQ(start.tile, Vector2<int>(21, 22));
    EXPECT_EQ(start.keys, (std::vector<std::string>{"image", "sheet", "label", "description", "can_be_walked"}));
    EXPECT_EQ(start.values[4], "true");
    EXPECT_EQ(generator.entrance_room, 0);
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
                        ASSERT_TRUE(x >= 2 && y >= 2 && x < size - 2 && y < size - 2) << x << "," << y;
                    }
                    if (walkable_kind(cell.type))
                    {
                        ++walkable;
                        some_floor = Vector2<int>(x, y);
                    }
                }
            }
            ASSERT_EQ(static_cast<int>(rooms.size()), floor.room_count);
            ASSERT_EQ(*rooms.rbegin(), floor.room_count - 1);
            for (const DungeonProp* record : floor.props)
                ASSERT_TRUE(record->tile.x >= 0 && record->tile.y >= 0 && record->tile.x < size &&
                            record->tile.y < size);
            ASSERT_EQ(flood_count(floor, some_floor.x, some_floor.y), walkable);
        }
    }
}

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
        EXPECT_GE(floor.size.x, 3);
        EXPECT_EQ(static_cast<int>(floor.grid.size()), floor.size.x);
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
        generator.make_layout(&params, &floor);
        std::unique_ptr<FloorRoomDescriptor> room(template_from_rows("t", Room_Regular, test.rows));
        const int rooms_before = generator.room_count;
        EXPECT_EQ(generator.place_template(6, 10, *room, test.direction), test.expected);
        EXPECT_EQ(generator.room_count, rooms_before + test.expected);
        if (test.expected == 1)
        {
            // The doorway lands on (6, 10) and is copied as wall: the digging opens it as the door.
            EXPECT_EQ(floor.grid[6][10].type, Tile_Wall);
            EXPECT_EQ(floor.grid[6][test.direction == 1 ? 11 : 9].type, Tile_Walkable);
        }
    }
}

TEST_F(DungeonGeneratorTest, TemplateCrossingTheEdgeBecomesARectangleRoom)
{
    FloorGenParams params;
    params.size = Vector2<int>(60, 60);
    params.min_room_size = Vector2<int>(8, 8);
    params.max_room_size = Vector2<int>(8, 8);
    params.max_rooms = 0;
    FloorDescriptor floor;
    generator.make_layout(&params, &floor);
    std::vector<std::string> rows(30, "#...#");
    rows.back() = "##d##";
    std::unique_ptr<FloorRoomDescriptor> tall(template_from_rows("tall", Room_Regular, rows));
    tall->props.push_back(new DungeonProp(Object_Decor, "statue"));

    const std::size_t records_before = floor.props.size();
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
            if (door->keys.empty())
                continue;
            bool opens_on_reserved = false;
            for (const auto& offset : {Vector2<int>(0, 1), Vector2<int>(0, -1), Vector2<int>(1, 0), Vector2<int>(-1, 0)})
                opens_on_reserved =
                    opens_on_reserved || dug.grid[door->tile.x + offset.x][door->tile.y + offset.y].reserved != 0;
            EXPECT_TRUE(opens_on_reserved);
            ++locked_doors;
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
    EXPECT_GT(locked_doors, 0);
}

TEST_F(DungeonGeneratorTest, OccupancyMarksAreClippedToTheMap)
{
    FloorGenParams params;
    params.size = Vector2<int>(20, 20);
    params.max_rooms = 0;
    FloorDescriptor floor;
    generator.make_layout(&params, &floor);
    ObjectDefinition* wide = new ObjectDefinition();
    wide->name = "wide";
    wide->tile_size = Vector2<int>(5, 5);
    database.objects.push_back(wide);
    const auto add_record = [&](ObjectType type, const char* name, int x, int y) {
        DungeonProp* record = new DungeonProp(type, name);
        record->tile = Vector2<int>(x, y);
        floor.props.push_back(record);
    };
    add_record(Object_Custom, "wide", 17, 17);
    add_record(Object_Custom, "wide", -3, -3);
    add_record(Object_Item, "wide", 5, 5);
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
