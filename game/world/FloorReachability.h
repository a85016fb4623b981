#pragma once
#include "engine/core/Vector2.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Murkhollow
{
class DungeonProp;
class FloorDescriptor;
class FloorRoomDescriptor;

// What a hero can get to on a stored floor from one tile, in four-way steps: over floor cells that no blocking
// object takes, through closed doors (opening is never refused), and through a locked door once every key it asks
// for is in hand. A key is in hand when a record of it lies in the part already reached, or when none lies anywhere
// on the floor: such keys come from the loot of the run, not from this floor. Stairs and objects are reached from
// a reached cell beside them.
//
// The floor generator checks every floor it makes with it; the tests and the content checker use it too. It keeps
// its grids from one floor to the next.
class FloorReachability
{
public:
    // The item whose record is the goal of a floor without stairs down: picking it up wins the run.
    static constexpr const char* GOAL_ITEM = "lantern_of_all_light";

    enum FaultKind
    {
        Fault_DoorSide,   // a door without an open floor cell on both sides
        Fault_Door,       // a door nobody can get to
        Fault_Room,       // a room or corridor none of whose floor cells can be reached
        Fault_StairsDown, // stairs down nobody can get to
        Fault_Goal,       // the goal's record cannot be reached
        Fault_NoWayOn,    // neither stairs down nor the goal's record on the floor
    };
    struct Fault
    {
        FaultKind kind;
        Orvane::Vector2<int> tile; // the door, stairs or record; for a room, its first floor cell in row order
        int room = -1;
    };

    // False for what creatures walk over or through: items, creatures (they move or can be fought), doors,
    // decorations, and objects whose definition says walkable; a custom object only with "can_be_walked" = "true".
    // A record whose object the database does not know is never built, so it blocks nothing. footprint is set to
    // the cells the object takes from its tile.
    static bool blocks_walking(const DungeonProp& record, Orvane::Vector2<int>& footprint);

    // Where the hero arrives on the floor: the dungeon's start record, else the first stairs up (those the hero
    // comes down by). False when the floor has neither.
    static bool start_of(const FloorDescriptor& floor, Orvane::Vector2<int>& out);

    // Marks the blocking objects of the floor's records, then explores from start (which counts as reached
    // whatever stands there).
    void explore(const FloorDescriptor& floor, const Orvane::Vector2<int>& start);

    bool is_blocked(int x, int y) const;
    bool is_reached(int x, int y) const;
    // A cell a hero may stand on: Tile_Walkable and no blocking object on it.
    bool is_open_floor(int x, int y) const;
    // The cell is reached, or one of its four neighbours is.
    bool is_reached_beside(int x, int y) const;

    // What the last exploration leaves out: doors without an open floor cell on both sides, then doors, rooms,
    // stairs down and the goal that cannot be reached, or a floor with no way on at all.
    std::vector<Fault> faults() const;
    static std::string describe(const Fault& fault);

    // Joins the reached part of the last exploration to the nearest open floor cell of a room it does not reach:
    // the fewest wall and empty cells between them (never the map's two-cell border, a hidden room's cells or a
    // blocking object) become floor. Returns how many; 0 when nothing can be joined. Explore again after it.
    int join_nearest(FloorDescriptor& stored);

    // The faults of a room template as the generator would attach it: a doorway (the last 'd' of the top or the
    // bottom row) with a blocking object on it or no open floor cell inward of it, and open floor cells or blocking
    // objects that cannot be reached from a doorway. One line each; empty when it is sound.
    std::vector<std::string> template_faults(const FloorRoomDescriptor& room);

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::size_t at(int x, int y) const { return static_cast<std::size_t>(x) * height + y; }
    // The sets of cells below hold a bit a cell, a column's cells in the bits of its own words: a column's run of cells
    // is a run of bits, so the spreading reaches a run with a few word operations where it took a test a cell, and
    // the columns either side of a run hold their cells beside it at the same places of their words.
    std::size_t bit_of(int x, int y) const { return static_cast<std::size_t>(x) * column_words * 64 + y; }
    static bool has(const std::vector<std::uint64_t>& cells, std::size_t bit)
    {
        return (cells[bit >> 6] >> (bit & 63) & 1) != 0;
    }
    bool reached_at(std::size_t bit) const { return has(reached, bit); }
    void reach(std::size_t bit) { reached[bit >> 6] |= std::uint64_t{1} << (bit & 63); }
    // Reads the grid's floor, door and stairs-down cells into their sets and clears the others; every exploration and
    // template check starts with it.
    void read_cells();
    void mark_blocking();
    // The locked doors and the cells of the item records that may be their keys.
    void mark_locks();
    // With no key on the floor every door opens: the reached part is the run of enterable cells around start and
    // every run beside a reached one, whatever order they are met in. A Column holds a column's cells, 64 or 128.
    template <typename Column>
    void spread_runs(const Orvane::Vector2<int>& start);
    // Cell by cell, for a floor with keys on it: a locked door opens only once its keys are reached, so the order
    // the cells are met in decides what the spreading enters.
    void spread_cells(std::vector<Orvane::Vector2<int>>& open);
    bool door_opens(std::size_t index) const;

    const FloorDescriptor* floor = nullptr; // the floor of the last exploration; not owned
    int width = 0;
    int height = 0;
    int column_words = 0; // words a column's cells take in the sets of cells
    std::vector<std::uint8_t> blocked;
    std::vector<std::uint64_t> reached;
    std::vector<std::uint64_t> open_floor;  // Tile_Walkable with no blocking object
    std::vector<std::uint64_t> door_cells;  // Tile_Door
    std::vector<std::uint64_t> stairs_down; // Tile_StairsDown
    std::vector<std::uint64_t> enterable;   // spread_runs': open floor and doors
    std::vector<int> came_from;             // join_nearest's search: the cell each was entered from; -1 not entered
    std::vector<std::size_t> lock_cells;    // the cell of each locked door, at(x, y)
    std::vector<std::vector<std::string>> locks;                        // the keys each locked door asks for
    std::map<std::string, std::vector<Orvane::Vector2<int>>> key_tiles; // item records by name, while locks exist
    std::vector<Orvane::Vector2<int>> frontier;                         // spread_cells' cells still to spread from
    struct Run
    {
        int x;
        int top;
        int bottom;
    };
    std::vector<Run> runs; // spread_runs' reached runs whose sides are still to look at
    struct RoomState
    {
        Orvane::Vector2<int> first = Orvane::Vector2<int>(-1, -1);
        bool reached = false;
    };
    mutable std::vector<RoomState> room_states; // faults' rooms by index, kept from one floor to the next
};
} // namespace Murkhollow
