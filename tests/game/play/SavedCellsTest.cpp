#include "SavedCellCases.h"
#include "game/play/SavedCells.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Every case in turn, row after row; each frame set to bytes no cell of the file holds, so that a frame read in
// place of a type, a room or a flag would show.
FloorGrid make_grid(int width, int height)
{
    FloorGrid grid;
    grid.assign(width, height);
    size_t next = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            FloorCell& cell = grid[x][y];
            TestSupport::CELL_CASES[next++ % std::size(TestSupport::CELL_CASES)].apply_to(cell);
            cell.frame = 0x7b7b7b7b;
        }
    }
    return grid;
}

std::vector<uint8_t> expected_bytes(int width, int height)
{
    std::vector<uint8_t> bytes;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < cells; ++i)
    {
        const auto cell = TestSupport::CELL_CASES[i % std::size(TestSupport::CELL_CASES)].saved_bytes();
        bytes.insert(bytes.end(), cell.begin(), cell.end());
    }
    return bytes;
}
} // namespace

// Both ways of writing the cells give the file's bytes, on sizes around the wide loop's eight rows and the last
// column's own stores, and write nothing past the block.
TEST(SavedCellsTest, EveryWayWritesEachCellsFiveBytesRowAfterRow)
{
    using Encoder = void (*)(const FloorCell*, int, int, uint8_t*);
    const struct
    {
        const char* name;
        Encoder encode;
    } encoders[] = {{"widest", encode_saved_cells}, {"plain", encode_saved_cells_plain}};
    const int SIZES[][2] = {{1, 1}, {1, 9}, {2, 8}, {5, 6}, {5, 11}, {7, 16}, {3, 17}, {110, 110}, {9, 1}};
    constexpr uint8_t GUARD = 0xa5;
    constexpr size_t GUARD_BYTES = 16;
    for (const auto& encoder : encoders)
    {
        for (const auto& size : SIZES)
        {
            SCOPED_TRACE(std::string(encoder.name) + " " + std::to_string(size[0]) + " x " + std::to_string(size[1]));
            const FloorGrid grid = make_grid(size[0], size[1]);
            const std::vector<uint8_t> expected = expected_bytes(size[0], size[1]);
            std::vector<uint8_t> block(expected.size() + GUARD_BYTES, GUARD);
            encoder.encode(grid.data(), size[0], size[1], block.data());
            const auto end_of_cells = block.begin() + static_cast<std::ptrdiff_t>(expected.size());
            EXPECT_EQ(std::vector<uint8_t>(block.begin(), end_of_cells), expected);
            EXPECT_EQ(std::vector<uint8_t>(end_of_cells, block.end()), std::vector<uint8_t>(GUARD_BYTES, GUARD));
        }
    }
}

// Both ways of reading a block write every byte of every cell, whatever the grid held, from any bytes at all (a
// damaged file's letters, flags and rooms), and read nothing past the block: it ends where its memory does, for
// the sanitizer build to see.
TEST(SavedCellsTest, EveryWayReadsEveryCellFromAnyBytes)
{
    using Decoder = void (*)(const uint8_t*, int, int, FloorGrid&);
    const struct
    {
        const char* name;
        Decoder decode;
    } decoders[] = {{"widest", decode_saved_cells}, {"plain", decode_saved_cells_plain}};
    const int SIZES[][2] = {{1, 1}, {1, 2}, {2, 1}, {1, 9}, {2, 8}, {5, 6}, {5, 11}, {7, 16}, {3, 17}, {110, 110}};
    const std::array<TileType, 256>& types = tile_types_by_letter();
    std::mt19937 random(2026);
    for (const auto& size : SIZES)
    {
        const int width = size[0];
        const int height = size[1];
        std::vector<uint8_t> block(static_cast<size_t>(width) * static_cast<size_t>(height) * SAVED_CELL_BYTES);
        for (size_t i = 0; i < block.size(); ++i)
        {
            // Flags mostly '0' and '1', as files hold them, and any byte now and then.
            const bool flag = i % SAVED_CELL_BYTES >= 1 && i % SAVED_CELL_BYTES <= 3;
            const uint32_t draw = random();
            block[i] = static_cast<uint8_t>(flag && draw % 4 != 0 ? (draw % 2 != 0 ? '1' : '0') : draw >> 8);
        }
        for (const auto& decoder : decoders)
        {
            SCOPED_TRACE(std::string(decoder.name) + " " + std::to_string(width) + " x " + std::to_string(height));
            FloorCell stale;
            std::memset(static_cast<void*>(&stale), 0x7b, sizeof(stale));
            FloorGrid grid;
            grid.assign(width, height, stale);
            decoder.decode(block.data(), width, height, grid);
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    const uint8_t* bytes = block.data() + (static_cast<size_t>(y) * width + x) * SAVED_CELL_BYTES;
                    // The cell's sixteen bytes: type, no frame, room, the three flags and a padding byte of 0.
                    const int32_t fields[3] = {types[bytes[0]], -1, static_cast<int8_t>(bytes[4])};
                    uint8_t expected[sizeof(FloorCell)] = {};
                    std::memcpy(expected, fields, sizeof(fields));
                    for (int flag = 0; flag < 3; ++flag)
                        expected[12 + flag] = bytes[1 + flag] == '1' ? 1 : 0;
                    ASSERT_EQ(std::memcmp(&grid[x][y], expected, sizeof(expected)), 0)
                        << "cell " << x << ", " << y << ": type " << grid[x][y].type << " room " << grid[x][y].room;
                }
            }
        }
    }
}

// A grid written again gives the bytes of its cells as they are now: the same bytes when nothing changed, the
// change when a cell did, and the right bytes for grids whose kept bytes made room for others.
TEST(SavedCellsTest, KeptCellsAreWrittenOnlyWhileTheGridIsUnchanged)
{
    const auto written = [](const FloorGrid& grid)
    {
        std::vector<uint8_t> block(static_cast<size_t>(grid.width()) * static_cast<size_t>(grid.height()) *
                                   SAVED_CELL_BYTES);
        write_saved_cells(grid, block.data());
        return block;
    };
    const auto encoded = [](const FloorGrid& grid)
    {
        std::vector<uint8_t> block(static_cast<size_t>(grid.width()) * static_cast<size_t>(grid.height()) *
                                   SAVED_CELL_BYTES);
        encode_saved_cells_plain(grid.data(), grid.width(), grid.height(), block.data());
        return block;
    };
    // Grids of 600 KB of saved cells each: more than the kept bytes hold in all.
    constexpr int SIDE = 350;
    constexpr size_t GRIDS = KEPT_CELL_BYTES / (SIDE * SIDE * SAVED_CELL_BYTES) + 3;
    std::vector<FloorGrid> grids;
    for (size_t i = 0; i < GRIDS; ++i)
    {
        grids.push_back(make_grid(SIDE, SIDE));
        grids.back()[i][i].room = static_cast<int32_t>(i);
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < GRIDS; ++i)
        {
            SCOPED_TRACE("pass " + std::to_string(pass) + ", grid " + std::to_string(i));
            EXPECT_EQ(written(grids[i]), encoded(grids[i]));
            EXPECT_EQ(written(grids[i]), encoded(grids[i])) << "written again unchanged";
        }
    }
    FloorGrid& changed = grids.back();
    const std::vector<uint8_t> before = written(changed);
    changed[3][4].explored = changed[3][4].explored == 0 ? 1 : 0;
    const std::vector<uint8_t> after = written(changed);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, encoded(changed));
}
