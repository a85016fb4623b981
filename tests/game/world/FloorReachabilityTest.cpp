/*
 * Explores floors drawn as text and compares what the hero can reach, and the faults reported for
 * the rest, with expected lists. A drawing becomes a floor descriptor with cells, rooms and prop
 * records; explore floods it from the start, and faults, is_reached and join_nearest are then
 * asked about that exploration. Hand-drawn floors pin down doors, keys and goals, while random
 * grids are compared with a simple search written out in the test. Room templates take a separate
 * route: template_faults gets a room directly, with no explore call before it.
 */
#include "game/world/FloorReachability.h"

#include "game/data/FloorRoomDescriptor.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ReachabilityTestSupport
{
using Murkhollow::DungeonProp;
using Murkhollow::FloorDescriptor;
using Murkhollow::FloorReachability;

// A floor drawn one character a cell:
//   '#' wall  '.' floor  '-' empty  'd' door  's' stairs down
//   'L' a door locked with the key "key_item1"   'k' that key lying on floor
//   'B' floor under an object nothing walks over  'G' floor with the item that wins the run
//   '@' floor where the hero arrives (a start record)
// Every floor cell belongs to room 0 left of the first door column and to room 1 right of it, so that a part cut
// off shows as a room nobody reaches.
void draw_reach_floor(FloorDescriptor& floor, const std::vector<std::string>& rows)
{
    using namespace Murkhollow;
    const int height = static_cast<int>(rows.size());
    // The first row sets the width for all, so a drawing needs at least one row and rows of equal
    // length.
    const int width = static_cast<int>(rows[0].size());
    floor.size = Orvane::Vector2<int>(width, height);
    floor.grid.assign(width, height);
    // Without a door the split stays at the width, which puts all cells that aren't empty in room
    // 0. The leftmost door must be known before any cell gets its room, hence this separate pass.
    // The door's own column already counts as room 1.
    int split = width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == 'd' || rows[y][x] == 'L')
                split = std::min(split, x);
    // Returns the new record so that the caller can add properties to it, as the locked door and
    // the start do.
    const auto add = [&](ObjectType type, const char* name, int x, int y) -> DungeonProp*
    {
        auto* record = new DungeonProp(type, name);
        record->tile = Orvane::Vector2<int>(x, y);
        floor.props.push_back(record);
        return record;
    };
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const char letter = rows[y][x];
            // The grid is indexed column first, the drawing row first.
            FloorCell& cell = floor.grid[x][y];
            cell.type = Tile_Walkable;
            cell.room = x < split ? 0 : 1;
            switch (letter)
            {
            case '#':
                cell.type = Tile_Wall;
                break;
            case '-':
                cell.type = Tile_Empty;
                cell.room = -1;
                break;
            case 'd':
                cell.type = Tile_Door;
                add(Object_Door, "door", x, y);
                break;
            case 'L':
            {
                cell.type = Tile_Door;
                DungeonProp* door = add(Object_Door, "door", x, y);
                // The lock is described by properties alone: one puzzle asking for one key, whose
                // name matches the item that 'k' puts down.
                door->add("locked", "1");
                door->add("puzzle", "1");
                door->add("puzzle_count", "1");
                door->add("key0", "key_item1");
                break;
            }
            case 's':
                cell.type = Tile_StairsDown;
                break;
            case 'k':
                add(Object_Item, "key_item1", x, y);
                break;
            case 'B':
                add(Object_Custom, "statue", x, y);
                break;
            case 'G':
                add(Object_Item, FloorReachability::GOAL_ITEM, x, y);
                break;
            case '@':
                // The start record shares its cell with the hero. Marked as walkable it doesn't
                // block that cell, unlike the statue, which has the same type but no such
                // property.
                add(Object_Custom, "DungeonStart", x, y)->add("can_be_walked", "true");
                break;
            default:
                break;
            }
        }
    }
}

std::vector<std::string> reach_faults(const FloorDescriptor& floor, FloorReachability& reach)
{
    Orvane::Vector2<int> start;
    // EXPECT is used because googletest's ASSERT macros can only be used in functions returning
    // void. On a floor without a start the helper would go on and explore from a default position.
    EXPECT_TRUE(FloorReachability::start_of(floor, start));
    reach.explore(floor, start);
    std::vector<std::string> lines;
    for (const FloorReachability::Fault& fault : reach.faults())
        lines.push_back(FloorReachability::describe(fault));
    return lines;
}
} // namespace ReachabilityTestSupport

TEST(FloorReachabilityTest, FindsWhatTheHeroCannotGetTo)
{
    using namespace ReachabilityTestSupport;
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> faults;
    };
    // Lists are compared in order: doors, then rooms, then stairs or goal. A room is reported
    // once, by one open floor cell in it: behind the statue at 4,1 that is 5,1. With the stairs
    // walled in, the floor at 5,1 is cut off as well, but room 0 is reached elsewhere, so just the
    // stairs are named.
    const Case CASES[] = {
        {"a closed door opens: both rooms and the stairs are reached", {"#######", "#@.d.s#", "#######"}, {}},
        {"an object behind a door: the door has no floor on that side and the room behind is cut off",
         {"########", "#@.dB.s#", "########"},
         {"door at 3,1 has no open floor on both sides", "room 1 (floor at 5,1) cannot be reached",
          "stairs down at 6,1 cannot be reached"}},
        {"a door in a wall run has its way through across the wall, not along it",
         {"#####", "#@..#", "##d##", "#..s#", "#####"},
         {}},
        {"the key of a locked door lies behind it: the door stays shut",
         {"#######", "#@.Lks#", "#######"},
         {"room 1 (floor at 4,1) cannot be reached", "stairs down at 5,1 cannot be reached"}},
        {"the key lies in the part already reached: the door opens", {"########", "#@k.L.s#", "########"}, {}},
        {"no key lies on the floor: it comes from the run's loot, and the door opens",
         {"#######", "#@.L.s#", "#######"},
         {}},
        {"stairs walled in by objects cannot be reached",
         {"#######", "#@..B.#", "#...Bs#", "#....B#", "#######"},
         {"stairs down at 5,2 cannot be reached"}},
        {"without stairs down the goal is the way on", {"######", "#@..G#", "######"}, {}},
        {"a goal closed in counts as unreached",
         {"#######", "#@.#.G#", "#######"},
         {"the goal at 5,1 cannot be reached"}},
        {"neither stairs down nor a goal", {"#####", "#@..#", "#####"}, {"no stairs down and no goal"}},
    };
    // One explorer serves all cases, so anything left over from an earlier floor would show up as
    // a wrong fault in a later one.
    FloorReachability reach;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        FloorDescriptor floor;
        draw_reach_floor(floor, c.rows);
        EXPECT_EQ(reach_faults(floor, reach), c.faults);
    }
}

// Random grids of walls, floor, doors and blocking objects, open up to their edges, some one cell wide or tall, the
// last ones mostly floor, with columns and runs longer than the 64 cells a word of the reached set holds: the cells
// reached are exactly those a plain four-way search from the start gets to, whatever shapes the runs take.
TEST(FloorReachabilityTest, ReachesWhatAFourWaySearchReachesOnAnyGrid)
{
    using namespace ReachabilityTestSupport;
    // The standard fixes the output of mt19937 for a given seed, and the remainders are taken by
    // hand instead of through a distribution, so the same grids come up with every standard
    // library.
    std::mt19937 random(83);
    // Repeated letters act as weights: of the nine, four are floor, two wall, and door, blocking
    // object and empty have one each. The size less one leaves out the terminating zero.
    const char LETTERS[] = "....#d#B-";
    FloorReachability reach;
    for (int grid = 0; grid < 330; ++grid)
    {
        const int width = 1 + static_cast<int>(random() % 24);
        // Grids from 300 on may be up to 200 cells tall, enough for a column to spread over four
        // 64-cell words. Their letters are floor 31 times out of 32, so that long unbroken runs
        // occur.
        const int height = 1 + static_cast<int>(random() % (grid < 300 ? 24 : 200));
        std::vector<std::string> rows(height, std::string(width, '.'));
        for (std::string& row : rows)
        {
            for (char& letter : row)
                letter = grid >= 300 && random() % 32 != 0 ? '.' : LETTERS[random() % (sizeof(LETTERS) - 1)];
        }
        const int start_x = static_cast<int>(random() % width);
        const int start_y = static_cast<int>(random() % height);
        // Written after the random fill, so the start is open whatever letter was drawn there.
        rows[start_y][start_x] = '@';
        SCOPED_TRACE(::testing::Message() << "grid " << grid << ", " << width << " x " << height);
        FloorDescriptor floor;
        draw_reach_floor(floor, rows);
        reach.explore(floor, Orvane::Vector2<int>(start_x, start_y));

        std::vector<std::vector<bool>> expected(width, std::vector<bool>(height, false));
        std::vector<Orvane::Vector2<int>> open{Orvane::Vector2<int>(start_x, start_y)};
        // Cells are marked when they are put on the list, not when taken off, so no cell is queued
        // twice. The list is used as a stack; the order of visits doesn't change which cells are
        // reached.
        expected[start_x][start_y] = true;
        while (!open.empty())
        {
            const Orvane::Vector2<int> cell = open.back();
            open.pop_back();
            for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0}})
            {
                const int x = cell.x + dx;
                const int y = cell.y + dy;
                // The bounds come first because both arrays are indexed right after them.
                if (x < 0 || y < 0 || x >= width || y >= height || expected[x][y])
                    continue;
                // Of the letters used here, floor, doors and the start let the search through;
                // walls, empty cells and blocking objects stop it.
                if (rows[y][x] != '.' && rows[y][x] != 'd' && rows[y][x] != '@')
                    continue;
                expected[x][y] = true;
                open.push_back(Orvane::Vector2<int>(x, y));
            }
        }
        for (int x = 0; x < width; ++x)
        {
            // ASSERT ends the test at the first differing cell, since one wrong run would
            // otherwise flood the output with its neighbours.
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(reach.is_reached(x, y), expected[x][y]) << "at " << x << "," << y;
        }
    }
}

// Two parts no door joins, as a one-floor dungeon's entrance and final room were: the fewest walls between them
// are opened, never those of the two-cell border.
TEST(FloorReachabilityTest, JoiningOpensTheFewestWallsBetweenTwoParts)
{
    using namespace ReachabilityTestSupport;
    FloorDescriptor floor;
    const std::vector<std::string> rows = {
        "##########",
        "##########",
        "##@...####",
        "##....####",
        "######.s##",
        "######..##",
        "##########",
        "##########",
    };
    draw_reach_floor(floor, rows);
    // The far part is another room of the floor.
    for (int x = 6; x <= 7; ++x)
        for (int y = 4; y <= 5; ++y)
            floor.grid[x][y].room = 1;
    FloorReachability reach;
    EXPECT_EQ(reach_faults(floor, reach), (std::vector<std::string>{"room 1 (floor at 6,4) cannot be reached",
                                                                    "stairs down at 7,4 cannot be reached"}));
    // The corners that touch are (5,3) and (6,4), and either wall named here borders both. The
    // return value is the number of walls opened. The floor itself is changed, so it has to be
    // explored again before its faults mean anything.
    EXPECT_EQ(reach.join_nearest(floor), 1); // (5,4) or (6,3): the two parts touch corner to corner
    EXPECT_EQ(reach_faults(floor, reach), std::vector<std::string>{});

    // Parts that only the border would join stay apart.
    FloorDescriptor apart;
    // Opening (2,1) alone would join the parts, but on a map three rows high every cell lies
    // within two cells of an edge. Nothing may be opened, and the count is 0.
    draw_reach_floor(apart, {"#######", "#@#.s.#", "#######"});
    EXPECT_EQ(reach_faults(apart, reach), std::vector<std::string>{"stairs down at 4,1 cannot be reached"});
    EXPECT_EQ(reach.join_nearest(apart), 0);
}

TEST(FloorReachabilityTest, TemplatesAreCheckedFromTheirDoorways)
{
    using namespace ReachabilityTestSupport;
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::pair<int, int>> objects; // blocking objects
        std::vector<std::string> faults;
    };
    // In the sound room the object at (1,1) stands beside the way in from (2,0), not in it. In the
    // last case the four objects form a block in the corner: (2,1) and (2,2) can be reached from
    // the right, while (1,1) and (1,2) have just walls and other objects around them and are
    // reported.
    const Case CASES[] = {
        {"sound", {"##d##", "#...#", "#...#", "##d##"}, {{1, 1}}, {}},
        {"an object right behind the top doorway",
         {"##d##", "#...#", "#...#", "#####"},
         {{2, 1}},
         {"the doorway at 2,0 has a blocking object behind it at 2,1"}},
        {"an object on the bottom doorway itself",
         {"##d##", "#...#", "#...#", "##d##"},
         {{2, 3}},
         {"the doorway at 2,3 has a blocking object on it"}},
        {"a wall behind the doorway",
         {"#d###", "##..#", "#...#", "#####"},
         {},
         {"the doorway at 1,0 has no floor behind it at 1,1"}},
        {"objects cut the inside in two",
         {"##d##", "#...#", "#...#", "#...#"},
         {{1, 2}, {2, 2}, {3, 2}},
         {"its objects cut its inside in two: the floor at 1,3 cannot be reached from its doorway"}},
        {"an object walled in by others",
         {"###d###", "#.....#", "#.....#", "#######"},
         {{1, 1}, {1, 2}, {2, 2}, {2, 1}},
         {"statue at 1,1 cannot be reached from its doorway", "statue at 1,2 cannot be reached from its doorway"}},
    };
    FloorReachability reach;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Murkhollow::FloorRoomDescriptor room;
        const int height = static_cast<int>(c.rows.size());
        const int width = static_cast<int>(c.rows[0].size());
        room.size = Orvane::Vector2<int>(width, height);
        room.grid.assign(width, height);
        // Templates are converted by the game's own letter table instead of draw_reach_floor, and
        // get no rooms or start record, because the check begins at the doorways.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                room.grid[x][y].type = Murkhollow::tile_type_from_letter(c.rows[y][x]);
        for (const auto& [x, y] : c.objects)
        {
            // The record has no can_be_walked property, so it blocks its cell like the statue in
            // the floor drawings.
            auto* record = new DungeonProp(Murkhollow::Object_Custom, "statue");
            record->tile = Orvane::Vector2<int>(x, y);
            room.props.push_back(record);
        }
        EXPECT_EQ(reach.template_faults(room), c.faults);
    }
}
