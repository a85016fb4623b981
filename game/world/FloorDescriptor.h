#pragma once
#include "engine/core/Vector2.h"
#include "game/world/TileType.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace Murkhollow
{
class DungeonFloor;
class DungeonProp;

// One cell of a stored floor. The save game carries these fields.
struct FloorCell
{
    TileType type = Tile_Empty;
    std::int32_t frame = -1;        // chosen decoration frame of the tile sheet; -1 none
    std::int32_t room = -1;         // room or corridor the cell belongs to, walls included; -1 none
    std::uint8_t explored = 0;      // copied from the live tile when the floor is stored
    std::uint8_t reserved = 0;      // hidden-room cell: no room is dug from it and no stairs go on it
    std::uint8_t room_revealed = 0; // copied from the live tile when the floor is stored
};

// The cells of a stored floor in one block, column by column, so that a new floor costs one allocation and
// grid[x][y] reads a cell as it would in a vector of columns. The column spans are unchecked: callers that read
// outside data check x against size() and y against height() first.
class FloorGrid
{
public:
    FloorGrid() = default;
    FloorGrid(const FloorGrid& other);
    FloorGrid& operator=(const FloorGrid& other);
    // A grid moved from is empty.
    FloorGrid(FloorGrid&& other) noexcept;
    FloorGrid& operator=(FloorGrid&& other) noexcept;

    // width x height copies of fill; a negative side counts as 0.
    void assign(int width, int height, const FloorCell& fill = FloorCell());
    // width x height cells with no values yet, for a reader that writes every cell before any is read: a loaded
    // floor's cells are decoded straight into place rather than filled first and then written over.
    void assign_unset(int width, int height);
    // Keeps the cells inside both the old and the new sides; the others are blank.
    void resize(int width, int height);

    // Columns.
    std::size_t size() const { return static_cast<std::size_t>(columns); }
    int width() const { return columns; }
    int height() const { return rows; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }

    std::span<FloorCell> operator[](std::size_t x)
    {
        stamp = 0;
        return std::span<FloorCell>(cells.get() + x * static_cast<std::size_t>(rows), static_cast<std::size_t>(rows));
    }
    std::span<const FloorCell> operator[](std::size_t x) const
    {
        return std::span<const FloorCell>(cells.get() + x * static_cast<std::size_t>(rows),
                                          static_cast<std::size_t>(rows));
    }

    // Every cell, column after column: cell (x, y) is at x * height() + y.
    std::span<FloorCell> all()
    {
        stamp = 0;
        return std::span<FloorCell>(cells.get(), count());
    }
    std::span<const FloorCell> all() const { return std::span<const FloorCell>(cells.get(), count()); }
    FloorCell* data()
    {
        stamp = 0;
        return cells.get();
    }
    const FloorCell* data() const { return cells.get(); }

    // A number for the cells as they are: it stays while nothing can have written them, and cells that may differ
    // never share one. Every access that can write the cells (the non-const ones above, and giving the grid new
    // cells) forgets it, and the next call takes a number never given before in this program. The save keeps the
    // bytes it wrote for a number, so that a floor nobody played on since is written again as it was. A writer
    // must not keep a span or pointer from before a save to write through after it.
    std::uint64_t cells_stamp() const;

private:
    // The block is raw memory: a FloorCell is an aggregate of plain fields, which it holds as it is written. A
    // floor's block given back is kept for the next grid of its size (FloorDescriptor.cpp, SpareBlocks).
    struct ReleaseBlock
    {
        ReleaseBlock() noexcept : cell_count(0) {}
        explicit ReleaseBlock(std::size_t cells) noexcept : cell_count(cells) {}
        void operator()(FloorCell* block) const;
        std::size_t cell_count;
    };
    using Block = std::unique_ptr<FloorCell[], ReleaseBlock>;

    static Block allocate(std::size_t count);
    std::size_t count() const { return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows); }

    Block cells;
    int columns = 0;
    int rows = 0;
    mutable std::uint64_t stamp = 0; // 0 while none is given
};

// One stairs cell of a stored floor and where it leads.
struct StairLink
{
    StairLink() = default;
    // An unlinked stairs cell.
    StairLink(const Orvane::Vector2<int>& stairs_tile, bool up)
        : tile(stairs_tile), arrival(stairs_tile), is_up(up ? 1 : 0)
    {
    }

    Orvane::Vector2<int> tile;
    // The cell on the linked floor where the stairs lead; equal to tile until linked.
    Orvane::Vector2<int> arrival;
    std::int32_t linked_floor = -1; // -1 while unlinked
    std::int32_t is_up = 0;         // 1 for Tile_StairsUp, 0 for stairs down
};

// The stored form of one floor (and, through FloorRoomDescriptor, of a room template): its cells, the records of
// everything on it, its stairs and a few flags. Only the floor the hero is on is alive; it is built from its
// descriptor and written back into it. Owns the records of `props` and deletes them when it goes.
class FloorDescriptor
{
public:
    FloorDescriptor();
    virtual ~FloorDescriptor();
    FloorDescriptor(const FloorDescriptor&) = delete;
    FloorDescriptor& operator=(const FloorDescriptor&) = delete;

    std::string get_floor_name() const;

    // Empty for dungeon floors; a room template's name for room templates.
    std::string name;
    // grid[x][y]: size.x columns of size.y cells (a damaged save may hold fewer until the floor is shown).
    FloorGrid grid;
    // Owned.
    std::vector<DungeonProp*> props;
    Orvane::Vector2<int> size = Orvane::Vector2<int>(0, 0);
    // Every stairs cell, in the order they were made.
    std::vector<StairLink> stairs;
    // The random generator's seed number when the floor was generated.
    std::int32_t seed = 0;
    // Decoration frames of the cells have been chosen (by the floor's autotiling).
    bool decorated = false;
    // Rooms and corridors the generator made.
    std::int32_t room_count = 0;
    // The hero has entered the floor, so its new-floor banner is not shown again.
    bool discovered = false;
    // 0 = first floor of the dungeon.
    std::int32_t floor_number = 0;
    // The FloorTheme: tile sheet, monsters and decorations.
    std::string theme_name;
    // The dungeon definition's entry for this floor; looked up at generation, not saved, not owned.
    DungeonFloor* floor_entry = nullptr;
};
} // namespace Murkhollow
