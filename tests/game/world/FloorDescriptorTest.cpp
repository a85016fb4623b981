#include "game/world/FloorDescriptor.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
// Each cell tells where it stood: room = x * 100 + y.
FloorGrid numbered(int width, int height)
{
    FloorGrid grid;
    grid.assign(width, height);
    for (int x = 0; x < width; ++x)
    {
        for (int y = 0; y < height; ++y)
            grid[static_cast<size_t>(x)][static_cast<size_t>(y)].room = x * 100 + y;
    }
    return grid;
}
} // namespace

TEST(FloorGrid, ResizeKeepsTheCellsBothSidesHoldAndBlanksTheRest)
{
    struct Case
    {
        int width, height;
    };
    // Wider, narrower, taller, shorter, both, neither, and to nothing.
    const Case CASES[] = {{6, 3}, {2, 3}, {4, 5}, {4, 1}, {2, 7}, {4, 3}, {0, 0}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        FloorGrid grid = numbered(4, 3);
        grid.resize(c.width, c.height);
        ASSERT_EQ(grid.width(), c.width);
        ASSERT_EQ(grid.height(), c.height);
        ASSERT_EQ(grid.all().size(), static_cast<size_t>(c.width * c.height));
        for (int x = 0; x < c.width; ++x)
        {
            for (int y = 0; y < c.height; ++y)
            {
                const FloorCell& cell = grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
                const bool kept = x < 4 && y < 3;
                EXPECT_EQ(cell.room, kept ? x * 100 + y : -1) << x << ", " << y;
                EXPECT_EQ(cell.type, Tile_Empty);
                EXPECT_EQ(cell.frame, -1);
            }
        }
    }
}

TEST(FloorGrid, CopiesOwnTheirCells)
{
    const FloorGrid original = numbered(3, 2);
    FloorGrid copy(original);
    FloorGrid assigned = numbered(5, 5);
    assigned = original;
    copy[1][1].room = -7;
    assigned[2][0].room = -8;
    EXPECT_EQ(original[1][1].room, 101);
    EXPECT_EQ(original[2][0].room, 200);
    EXPECT_EQ(copy[2][0].room, 200);
    EXPECT_EQ(assigned[1][1].room, 101);
    EXPECT_EQ(assigned.width(), 3);
    EXPECT_EQ(assigned.height(), 2);

    FloorGrid moved(std::move(copy));
    EXPECT_EQ(moved[1][1].room, -7);
    EXPECT_EQ(copy.width(), 0);
    EXPECT_TRUE(copy.all().empty());
    copy = std::move(moved);
    EXPECT_EQ(copy[1][1].room, -7);
    EXPECT_EQ(moved.height(), 0);

    // A grid filled again at the same size takes the new fill everywhere.
    FloorCell wall;
    wall.type = Tile_Wall;
    copy.assign(3, 2, wall);
    for (const FloorCell& cell : copy.all())
        EXPECT_TRUE(cell.type == Tile_Wall && cell.room == -1);
}
