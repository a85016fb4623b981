/*
 * Checks how a floor grid keeps, copies, moves and stamps its cells. numbered() fills a grid so
 * that each cell's room gives its old place, which lets the tests see after a resize, copy or move
 * whether a cell still holds the right value. The last test drives one grid through a list of
 * writes and keeps the stamps in a set, where a repeated one is refused.
 */
#include "game/world/FloorDescriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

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
                // Cells are stored column by column, so a new height moves every column after the
                // first: cell (1, 0) lies at index 3 with height 3 and at index 5 with height 5.
                // Resizing 4 x 3 to 2 x 7 keeps room 102 at (1, 2) and gives -1 at (1, 3).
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
    // One write into each of the two copies, at different cells, shows that neither shares cells
    // with the original or with the other.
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
    // A moved-from grid must report size zero, matching the cells it no longer has, and can be
    // assigned to again.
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

// A grid's stamp stays while nothing can have written its cells, and every way of writing them gives it one never
// seen before; moved cells take theirs along.
TEST(FloorGrid, EveryWriteGivesTheCellsANewStamp)
{
    using Write = std::function<void(FloorGrid&)>;
    // The writes run in this order on one grid, and each leaves its height at 2 with at least two
    // columns, which the reading checks at the top of the loop rely on.
    const std::pair<const char*, Write> WRITES[] = {
        {"a column", [](FloorGrid& grid) { grid[1][0].explored = 1; }},
        {"every cell", [](FloorGrid& grid) { grid.all()[0].reserved = 1; }},
        {"the block", [](FloorGrid& grid) { grid.data()[2].room = 9; }},
        {"a fill", [](FloorGrid& grid) { grid.assign(3, 2); }},
        {"cells with no values", [](FloorGrid& grid) { grid.assign_unset(3, 2); }},
        {"another size", [](FloorGrid& grid) { grid.resize(4, 2); }},
        {"a copy of another", [](FloorGrid& grid) { grid = numbered(3, 2); }},
        {"another's cells", [](FloorGrid& grid) { grid = FloorGrid(numbered(3, 2)); }},
    };
    std::set<std::uint64_t> seen;
    FloorGrid grid = numbered(3, 2);
    std::uint64_t stamp = grid.cells_stamp();
    seen.insert(stamp);
    for (const auto& [what, write] : WRITES)
    {
        SCOPED_TRACE(what);
        // Reading changes nothing.
        const FloorGrid& read = grid;
        // Index 3 is cell (1, 1): column 1 times height 2 plus row 1. Going through the const
        // reference picks the accessors that cannot write and so must not renew the stamp.
        EXPECT_EQ(read[1][1].room, read.data()[3].room);
        EXPECT_EQ(read.all().size(), static_cast<size_t>(read.width() * read.height()));
        EXPECT_EQ(grid.cells_stamp(), stamp);
        write(grid);
        stamp = grid.cells_stamp();
        EXPECT_TRUE(seen.insert(stamp).second) << "a stamp given before";
        EXPECT_EQ(grid.cells_stamp(), stamp);
    }
    const FloorGrid copy(grid);
    EXPECT_TRUE(seen.insert(copy.cells_stamp()).second) << "a copy's cells may change apart";
    FloorGrid moved(std::move(grid));
    EXPECT_EQ(moved.cells_stamp(), stamp);
    EXPECT_TRUE(seen.insert(grid.cells_stamp()).second) << "the grid moved from holds other cells";
}
