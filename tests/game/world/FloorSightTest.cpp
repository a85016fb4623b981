#include "game/world/Floor.h"
#include "engine/core/SFMT19937.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
class FloorSightTest : public FloorMapFixture
{
protected:
    // Which tiles have `flag` set, drawn over the map: '.' set, ',' clear, everything else copied.
    std::vector<std::string> drawn(bool TileContainer::*flag) const
    {
        std::vector<std::string> rows = map;
        for (size_t y = 0; y < rows.size(); ++y)
        {
            for (size_t x = 0; x < rows[y].size(); ++x)
            {
                char& mark = rows[y][x];
                if (mark == '.' || mark == ',')
                    mark = tile(static_cast<int>(x), static_cast<int>(y))->*flag ? '.' : ',';
            }
        }
        return rows;
    }

    // Builds `rows`, looks from '@' with the radius and compares the field of view with the drawing.
    void expect_view(const std::vector<std::string>& rows, int radius)
    {
        build(rows);
        floor->update_visibility(find('@'), radius);
        EXPECT_EQ(drawn(&TileContainer::in_view), rows);
        EXPECT_TRUE(tile(find('@'))->in_view);
    }
};

TEST_F(FloorSightTest, LineOfSightStopsAtWallsAndClosedDoorsBetweenTheEnds)
{
    build({
        "#########",
        "#@..#...#",
        "#.......#",
        "#...O.D.#",
        "#.......#",
        "#.......#",
        "#########",
    });
    struct Case
    {
        const char* what;
        Vector2<int> from;
        Vector2<int> to;
        int range;
        bool expected;
    };
    const Case CASES[] = {
        {"a wall at the end is seen", {1, 1}, {4, 1}, 9, true},
        {"a wall between blocks", {1, 1}, {6, 1}, 9, false},
        {"an open door between does not block", {1, 3}, {6, 3}, 9, true},
        {"a closed door at the end is seen", {1, 3}, {6, 3}, 9, true},
        {"a closed door between blocks", {1, 3}, {7, 3}, 9, false},
        {"a wall to itself", {4, 1}, {4, 1}, 0, true},
        {"3 and 4 away is exactly range 5", {1, 1}, {4, 5}, 5, true},
        {"4 and 4 away is beyond range 5", {1, 1}, {5, 5}, 5, false},
        {"straight down at the range", {1, 1}, {1, 5}, 4, true},
        {"straight down one beyond", {1, 1}, {1, 5}, 3, false},
        {"the target may stand outside the grid", {1, 1}, {-3, 1}, 9, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(floor->has_line_of_sight(c.from.x, c.from.y, c.to.x, c.to.y, c.range), c.expected);
    }
}

TEST_F(FloorSightTest, FieldOfViewIsTheDiscOfTheRadiusInSight)
{
    // A pillar casts its shadow; the tile just off the shadow's edge on the next row is hidden too, because the
    // line to it passes through the pillar.
    expect_view(
        {
            "#########",
            "#......,#",
            "#..@.#,,#",
            "#......,#",
            "#########",
        },
        5);
    // The disc: only tiles within the radius, the ones exactly at it included.
    expect_view(
        {
            "#######",
            "#,,.,,#",
            "#,...,#",
            "#..@..#",
            "#,...,#",
            "#,,.,,#",
            "#######",
        },
        2);
    // A closed door hides what lies behind it, an open one does not.
    expect_view({"#########", "#,,D.@..#", "#########"}, 9);
    expect_view({"#########", "#..O.@..#", "#########"}, 9);
}

TEST_F(FloorSightTest, NearTheEdgesOnlyTilesOfTheGridAreLookedAt)
{
    // No walls around: the loops must stop at the first and last column and row by themselves.
    expect_view({"@...", "....", "...."}, 10);
    expect_view({"....", "....", "...@"}, 10);
    expect_view({",.,,", ".@.,", ",.,,"}, 1);
}

TEST_F(FloorSightTest, ANewViewReplacesTheOldOneWholly)
{
    const std::vector<std::string> rows = {
        "##########", "#....#...#", "#........#", "#....#...#", "##########",
    };
    build(rows);
    floor->update_visibility(Vector2<int>(7, 2), 9);
    floor->update_visibility(Vector2<int>(1, 1), 3);
    const std::vector<std::string> moved = drawn(&TileContainer::in_view);
    build(rows);
    floor->update_visibility(Vector2<int>(1, 1), 3);
    EXPECT_EQ(moved, drawn(&TileContainer::in_view));
}

// The field of view is the disc of tiles a line of sight reaches, wherever the centre and whatever the radius: the
// walks merged into one tree per radius give exactly what one line per tile gives. Every tile of two scattered maps
// (one open, one crowded with walls and doors) is a centre, with radii on both sides of the largest tree's.
TEST_F(FloorSightTest, FieldOfViewAgreesWithLineOfSightOnScatteredMaps)
{
    constexpr int WIDTH = 31;
    constexpr int HEIGHT = 23;
    for (const char* scatter : {"......#.D.O-", "..##D.O-"})
    {
        SCOPED_TRACE(scatter);
        Orvane::SFMT19937 generator;
        generator.init_gen_rand(311);
        const size_t kinds = std::string(scatter).size();
        std::vector<std::string> rows(HEIGHT, std::string(WIDTH, '.'));
        for (std::string& row : rows)
            for (char& mark : row)
                mark = scatter[generator.gen_rand32() % kinds];
        build(rows);
        std::vector<std::vector<bool>> reached(WIDTH, std::vector<bool>(HEIGHT, false));
        for (const int radius : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 14, 24, 25, 30})
        {
            for (int cx = 0; cx < WIDTH; ++cx)
            {
                for (int cy = 0; cy < HEIGHT; ++cy)
                {
                    if (tile(cx, cy)->type == Tile_Wall)
                        continue;
                    floor->update_visibility(Vector2<int>(cx, cy), radius);
                    floor->explore_around(Vector2<int>(cx, cy));
                    for (int x = 0; x < WIDTH; ++x)
                    {
                        for (int y = 0; y < HEIGHT; ++y)
                        {
                            const int dx = x - cx;
                            const int dy = y - cy;
                            if (dx * dx + dy * dy <= 16 && floor->has_line_of_sight(cx, cy, x, y, 4))
                                reached[x][y] = true;
                            const bool expected =
                                dx * dx + dy * dy <= radius * radius && floor->has_line_of_sight(cx, cy, x, y, radius);
                            ASSERT_EQ(tile(x, y)->in_view, expected)
                                << "radius " << radius << " from " << cx << "," << cy << " to " << x << "," << y;
                        }
                    }
                }
            }
        }
        // No tile is in a room here, so exploring marks exactly the tiles in sight within 4 of some centre.
        for (int x = 0; x < WIDTH; ++x)
            for (int y = 0; y < HEIGHT; ++y)
                EXPECT_EQ(tile(x, y)->explored, reached[x][y]) << x << "," << y;
    }
}

TEST_F(FloorSightTest, FromAWallNothingIsInView)
{
    build({
        "#####",
        "#...#",
        "#####",
    });
    floor->update_visibility(Vector2<int>(2, 1), 3);
    ASSERT_TRUE(tile(1, 1)->in_view);
    floor->update_visibility(Vector2<int>(0, 1), 3);
    for (auto& column : floor->tiles)
        for (Tile* t : column)
            EXPECT_FALSE(t->in_view);
}

TEST_F(FloorSightTest, TheHerosRoomIsRevealedOnceAndACorridorRevealsNothing)
{
    build(
        {
            "##########",
            "#....#...#",
            "#.@......#",
            "#....#...#",
            "##########",
        },
        {
            "0000000000",
            "0000011111",
            "000000-111",
            "0000011111",
            "0000011111",
        });
    floor->update_visibility(Vector2<int>(6, 2), 4);
    for (auto& column : floor->tiles)
        for (Tile* t : column)
            EXPECT_FALSE(t->room_revealed);

    floor->update_visibility(find('@'), 3);
    for (const Vector2<int>& cell : floor->room_tiles[0])
        EXPECT_TRUE(tile(cell)->room_revealed);
    EXPECT_FALSE(tile(8, 2)->room_revealed);

    // Once the centre is revealed the room is not walked again.
    tile(1, 1)->room_revealed = false;
    floor->update_visibility(find('@'), 3);
    EXPECT_FALSE(tile(1, 1)->room_revealed);
}

TEST_F(FloorSightTest, ACorridorTileIsExploredAloneAndARoomTileExploresItsRoom)
{
    build(
        {
            "#########",
            "#...#...#",
            "#.......#",
            "#...#...#",
            "#########",
        },
        {
            "000002222",
            "000002222",
            "0000-2222",
            "000002222",
            "000002222",
        });
    floor->explore_tile(4, 2);
    EXPECT_EQ(drawn(&TileContainer::explored), (std::vector<std::string>{
                                                   "#########",
                                                   "#,,,#,,,#",
                                                   "#,,,.,,,#",
                                                   "#,,,#,,,#",
                                                   "#########",
                                               }));
    floor->explore_tile(2, 2);
    EXPECT_EQ(drawn(&TileContainer::explored), (std::vector<std::string>{
                                                   "#########",
                                                   "#...#,,,#",
                                                   "#....,,,#",
                                                   "#...#,,,#",
                                                   "#########",
                                               }));
    // Room 2 has no list on this floor: nothing changes.
    floor->room_tiles.erase(2);
    floor->explore_tile(6, 2);
    EXPECT_FALSE(tile(6, 2)->explored);
}

TEST_F(FloorSightTest, ExploringAroundKeepsToRadiusFourAndTakesInWholeRooms)
{
    std::vector<std::string> rows(13, std::string(13, '.'));
    rows[6][6] = '@';
    build(rows);
    floor->explore_around(find('@'));
    for (int x = 0; x < 13; ++x)
    {
        for (int y = 0; y < 13; ++y)
        {
            const int dx = x - 6;
            const int dy = y - 6;
            EXPECT_EQ(tile(x, y)->explored, dx * dx + dy * dy <= 16) << x << "," << y;
        }
    }

    // A room tile within reach explores the room, far tiles included; what a wall hides stays unexplored.
    build(
        {
            "############",
            "#@.#.......#",
            "#..........#",
            "#..#.......#",
            "############",
        },
        {
            "------------",
            "----11111111",
            "----11111111",
            "----11111111",
            "------------",
        });
    floor->explore_around(find('@'));
    EXPECT_TRUE(tile(10, 3)->explored);
    EXPECT_TRUE(tile(3, 1)->explored);
    EXPECT_FALSE(tile(0, 4)->explored);
    EXPECT_FALSE(tile(5, 4)->explored);
}
} // namespace
