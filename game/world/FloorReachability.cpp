#include "game/world/FloorReachability.h"

#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/ObjectDefinition.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Murkhollow
{
namespace
{
constexpr int STEPS[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr const char* CAN_BE_WALKED = "can_be_walked";
constexpr const char* LOCKED = "locked";
constexpr const char* PUZZLE_COUNT = "puzzle_count";
constexpr const char* KEY = "key%i";
constexpr const char* LOOT_ITEM_PREFIX = "custom_loot_item";

// The cells of a column of up to 128 rows, one a bit.
__extension__ typedef unsigned __int128 Column128;

// The index of the lowest and of the highest set bit of a column of cells, which is not 0.
int lowest_bit(std::uint64_t bits)
{
    return __builtin_ctzll(bits);
}

int highest_bit(std::uint64_t bits)
{
    return 63 - __builtin_clzll(bits);
}

int lowest_bit(Column128 bits)
{
    const auto low = static_cast<std::uint64_t>(bits);
    return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(bits >> 64));
}

int highest_bit(Column128 bits)
{
    const auto high = static_cast<std::uint64_t>(bits >> 64);
    return high != 0 ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(static_cast<std::uint64_t>(bits));
}

// The record is, or holds, the item that wins the run.
bool holds_goal(const DungeonProp& record)
{
    if (record.type == Object_Item)
        return record.name == FloorReachability::GOAL_ITEM;
    for (std::size_t i = 0; i < record.keys.size(); ++i)
    {
        if (record.keys[i].rfind(LOOT_ITEM_PREFIX, 0) == 0 && record.values[i] == FloorReachability::GOAL_ITEM)
            return true;
    }
    return false;
}

// The keys a locked door asks for; none when it is not locked.
std::vector<std::string> keys_of(const DungeonProp& door)
{
    std::vector<std::string> keys;
    int locked = 0;
    if (!door.get_int(LOCKED, locked) || locked == 0)
        return keys;
    int count = 0;
    door.get_int(PUZZLE_COUNT, count);
    for (int i = 0; i < count && i < static_cast<int>(door.keys.size()); ++i)
    {
        std::string key;
        if (door.get_string(Orvane::format_string(KEY, i).c_str(), key))
            keys.push_back(key);
    }
    return keys;
}
} // namespace

bool FloorReachability::blocks_walking(const DungeonProp& record, Orvane::Vector2<int>& footprint)
{
    footprint = Orvane::Vector2<int>(1, 1);
    switch (record.type)
    {
    case Object_Item:
    case Object_Entity:
    case Object_Door:
    case Object_Decor:
    case Object_LooseTile:
        return false;
    case Object_Custom:
    {
        std::string walkable;
        record.get_string(CAN_BE_WALKED, walkable);
        record.get_int("sx", footprint.x);
        record.get_int("sy", footprint.y);
        return walkable != "true";
    }
    default:
        break;
    }
    const ObjectDefinition* definition =
        Database::instance != nullptr ? Database::instance->find_object_def(record.name) : nullptr;
    if (definition == nullptr)
        return false;
    footprint = definition->tile_size;
    return !definition->walkable;
}

bool FloorReachability::start_of(const FloorDescriptor& stored, Orvane::Vector2<int>& out)
{
    for (const DungeonProp* record : stored.props)
    {
        if (record->name == Dungeon::START_RECORD_NAME)
        {
            out = record->tile;
            return true;
        }
    }
    for (const StairLink& stair : stored.stairs)
    {
        if (stair.is_up == 1)
        {
            out = stair.tile;
            return true;
        }
    }
    return false;
}

bool FloorReachability::is_blocked(int x, int y) const
{
    return inside(x, y) && blocked[at(x, y)] != 0;
}

bool FloorReachability::is_reached(int x, int y) const
{
    return inside(x, y) && reached_at(bit_of(x, y));
}

bool FloorReachability::is_open_floor(int x, int y) const
{
    return inside(x, y) && floor->grid[x][y].type == Tile_Walkable && blocked[at(x, y)] == 0;
}

bool FloorReachability::is_reached_beside(int x, int y) const
{
    // A record off the grid is never built; its neighbours are not asked for (x + 1 could overflow).
    if (!inside(x, y))
        return false;
    if (reached_at(bit_of(x, y)))
        return true;
    for (const auto& step : STEPS)
    {
        if (is_reached(x + step[0], y + step[1]))
            return true;
    }
    return false;
}

void FloorReachability::mark_blocking()
{
    for (const DungeonProp* record : floor->props)
    {
        Orvane::Vector2<int> footprint;
        if (!blocks_walking(*record, footprint))
            continue;
        // Held to the grid in 64 bits: a record or a definition from outside may hold any number.
        const int left = std::max(record->tile.x, 0);
        const int top = std::max(record->tile.y, 0);
        const int right =
            static_cast<int>(std::min<std::int64_t>(std::int64_t{record->tile.x} + std::max(footprint.x, 1), width));
        const int bottom =
            static_cast<int>(std::min<std::int64_t>(std::int64_t{record->tile.y} + std::max(footprint.y, 1), height));
        for (int x = left; x < right; ++x)
        {
            for (int y = top; y < bottom; ++y)
            {
                blocked[at(x, y)] = 1;
                const std::size_t bit = bit_of(x, y);
                open_floor[bit >> 6] &= ~(std::uint64_t{1} << (bit & 63));
            }
        }
    }
}

void FloorReachability::mark_locks()
{
    locks.clear();
    key_tiles.clear();
    lock_cells.clear();
    for (const DungeonProp* record : floor->props)
    {
        // A door with no pairs, as the digging makes all but a hidden room's, is not locked.
        if (record->type != Object_Door || record->keys.empty() || !inside(record->tile.x, record->tile.y))
            continue;
        std::vector<std::string> keys = keys_of(*record);
        if (keys.empty())
            continue;
        lock_cells.push_back(at(record->tile.x, record->tile.y));
        locks.push_back(std::move(keys));
    }
    if (locks.empty())
        return;
    for (const DungeonProp* record : floor->props)
    {
        if (record->type != Object_Item)
            continue;
        for (const std::vector<std::string>& keys : locks)
        {
            if (std::find(keys.begin(), keys.end(), record->name) != keys.end())
            {
                key_tiles[record->name].push_back(record->tile);
                break;
            }
        }
    }
}

bool FloorReachability::door_opens(std::size_t index) const
{
    // A floor has a few locked doors at most. The last record of a cell holds, as the records are read in order.
    std::size_t lock = lock_cells.size();
    while (lock > 0 && lock_cells[lock - 1] != index)
        --lock;
    if (lock == 0)
        return true;
    for (const std::string& key : locks[lock - 1])
    {
        const auto found = key_tiles.find(key);
        if (found == key_tiles.end())
            continue; // not on this floor: it comes from the run's loot
        if (std::none_of(found->second.begin(), found->second.end(),
                         [&](const Orvane::Vector2<int>& tile) { return is_reached(tile.x, tile.y); }))
            return false;
    }
    return true;
}

void FloorReachability::read_cells()
{
    column_words = (height + 63) / 64;
    const std::size_t words = static_cast<std::size_t>(width) * column_words;
    for (std::vector<std::uint64_t>* cells : {&reached, &open_floor, &door_cells, &stairs_down})
        cells->assign(words, 0);
    const FloorCell* const cells = floor->grid.data();
    const std::size_t rows = static_cast<std::size_t>(height);
    // In locals, which the writes cannot change for all the compiler knows.
    std::uint64_t* const floor_set = open_floor.data();
    std::uint64_t* const door_set = door_cells.data();
    std::uint64_t* const stairs_set = stairs_down.data();
    for (int x = 0; x < width; ++x)
    {
        const FloorCell* const column = cells + static_cast<std::size_t>(x) * rows;
        const std::size_t first_word = static_cast<std::size_t>(x) * column_words;
        std::size_t y = 0;
#if defined(__SSE2__)
        // Sixteen cells at a time, the last sixteen of the column again where its rows are not a multiple of 16: their
        // types, the first field of each, packed into sixteen bytes and compared at once. Packing saturates, so a type
        // outside a byte's range never reads as one of those asked for.
        static_assert(sizeof(FloorCell) == 16 && offsetof(FloorCell, type) == 0, "a cell's type leads its 16 bytes");
        const auto types_of_four = [](const FloorCell* four)
        {
            const __m128i* block = reinterpret_cast<const __m128i*>(four);
            const __m128i low = _mm_unpacklo_epi32(_mm_loadu_si128(block), _mm_loadu_si128(block + 1));
            const __m128i high = _mm_unpacklo_epi32(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3));
            return _mm_unpacklo_epi64(low, high);
        };
        while (y + 16 <= rows)
        {
            const FloorCell* const sixteen = column + y;
            const __m128i types =
                _mm_packs_epi16(_mm_packs_epi32(types_of_four(sixteen), types_of_four(sixteen + 4)),
                                _mm_packs_epi32(types_of_four(sixteen + 8), types_of_four(sixteen + 12)));
            const auto bits = [&](TileType type)
            {
                const __m128i same = _mm_cmpeq_epi8(types, _mm_set1_epi8(static_cast<char>(type)));
                return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(same))};
            };
            const std::uint64_t floor_bits = bits(Tile_Walkable);
            const std::uint64_t door_bits = bits(Tile_Door);
            const std::uint64_t stairs_bits = bits(Tile_StairsDown);
            // Those past the end of the word go in the next.
            const std::size_t word = first_word + (y >> 6);
            const int shift = static_cast<int>(y & 63);
            floor_set[word] |= floor_bits << shift;
            door_set[word] |= door_bits << shift;
            stairs_set[word] |= stairs_bits << shift;
            if (shift > 48)
            {
                floor_set[word + 1] |= floor_bits >> (64 - shift);
                door_set[word + 1] |= door_bits >> (64 - shift);
                stairs_set[word + 1] |= stairs_bits >> (64 - shift);
            }
            if (y + 16 == rows)
                y = rows;
            else
                y = std::min(y + 16, rows - 16);
        }
#endif
        for (; y < rows; ++y)
        {
            const std::size_t word = first_word + (y >> 6);
            const std::uint64_t bit = std::uint64_t{1} << (y & 63);
            const TileType type = column[y].type;
            floor_set[word] |= type == Tile_Walkable ? bit : 0;
            door_set[word] |= type == Tile_Door ? bit : 0;
            stairs_set[word] |= type == Tile_StairsDown ? bit : 0;
        }
    }
}

template <typename Column>
void FloorReachability::spread_runs(const Orvane::Vector2<int>& start)
{
    static_assert(sizeof(Column) % sizeof(std::uint64_t) == 0, "a column is whole words");
    constexpr int BITS = static_cast<int>(sizeof(Column)) * 8;
    assert(column_words * 64 == BITS && "a column's cells fit one Column");
    const std::size_t words = open_floor.size();
    enterable.resize(words);
    for (std::size_t word = 0; word < words; ++word)
        enterable[word] = open_floor[word] | door_cells[word];
    // Each run is reached once and holds a cell at least: the list can never hold more runs than the map has cells.
    const std::size_t most_runs = static_cast<std::size_t>(width) * height + 1;
    if (runs.size() < most_runs)
        runs.resize(most_runs);
    // In locals, which the writes cannot change for all the compiler knows.
    const std::uint64_t* const cells = enterable.data();
    std::uint64_t* const reach_bits = reached.data();
    Run* const pending = runs.data();
    std::size_t count = 0;
    constexpr Column ONE = 1;
    constexpr Column ALL = ~Column{0};
    const auto column_of = [](const std::uint64_t* set, int x)
    {
        Column column;
        std::memcpy(&column, set + static_cast<std::ptrdiff_t>(x) * (BITS / 64), sizeof(column));
        return column;
    };
    // Reaches the enterable run of column x holding row y, and keeps it to spread from. Adding the row's bit to the
    // column carries through the cells below it to the first that cannot be entered; above it, the nearest such cell
    // ends the run. A column's bits past its last row are never set.
    const auto reach_run = [&](int x, int y)
    {
        const Column column = column_of(cells, x);
        const Column row = ONE << y;
        const Column below = ((column + row) ^ column) & column;
        const Column closed_above = ~column & (row - 1);
        const int top = closed_above != 0 ? highest_bit(closed_above) + 1 : 0;
        const Column run = below | ((row - 1) & (ALL << top));
        Column reached_column = column_of(reach_bits, x) | run;
        std::memcpy(reach_bits + static_cast<std::ptrdiff_t>(x) * (BITS / 64), &reached_column, sizeof(reached_column));
        pending[count++] = Run{x, top, highest_bit(below)};
    };
    // The start counts as reached whatever stands there; the runs it enters above and below are reached with it.
    reach(bit_of(start.x, start.y));
    int top = start.y;
    int bottom = start.y;
    if (start.y > 0 && has(enterable, bit_of(start.x, start.y - 1)))
        reach_run(start.x, start.y - 1), top = pending[--count].top;
    if (start.y < height - 1 && has(enterable, bit_of(start.x, start.y + 1)))
        reach_run(start.x, start.y + 1), bottom = pending[--count].bottom;
    pending[count++] = Run{start.x, top, bottom};
    // Each run taken is reached: the cells beside it that are still to reach start runs of their own.
    while (count > 0)
    {
        const Run run = pending[--count];
        const Column rows = (ALL << run.top) & (ALL >> (BITS - 1 - run.bottom));
        if (run.x > 0)
        {
            for (Column found = column_of(cells, run.x - 1) & ~column_of(reach_bits, run.x - 1) & rows; found != 0;
                 found &= ~column_of(reach_bits, run.x - 1))
                reach_run(run.x - 1, lowest_bit(found));
        }
        if (run.x < width - 1)
        {
            for (Column found = column_of(cells, run.x + 1) & ~column_of(reach_bits, run.x + 1) & rows; found != 0;
                 found &= ~column_of(reach_bits, run.x + 1))
                reach_run(run.x + 1, lowest_bit(found));
        }
    }
}

void FloorReachability::spread_cells(std::vector<Orvane::Vector2<int>>& open)
{
    const FloorCell* const cells = floor->grid.data();
    const std::uint8_t* const block = blocked.data();
    const int last_x = width - 1;
    const int last_y = height - 1;
    // Open floor, or a door that opens. Locked doors wait until everything else is reached: their keys may lie there.
    const auto enters = [&](int x, int y)
    {
        if (reached_at(bit_of(x, y)))
            return false;
        const std::size_t index = at(x, y);
        const TileType type = cells[index].type;
        return type == Tile_Door ? door_opens(index) : (type == Tile_Walkable && block[index] == 0);
    };
    // Each cell of `open` is reached: the run of cells it enters up and down its column is reached with it, and the
    // first cell of each run it enters in the columns either side goes on `open`.
    while (!open.empty())
    {
        const Orvane::Vector2<int> cell = open.back();
        open.pop_back();
        int top = cell.y;
        while (top > 0 && enters(cell.x, top - 1))
            reach(bit_of(cell.x, --top));
        int bottom = cell.y;
        while (bottom < last_y && enters(cell.x, bottom + 1))
            reach(bit_of(cell.x, ++bottom));
        for (const int x : {cell.x - 1, cell.x + 1})
        {
            if (x < 0 || x > last_x)
                continue;
            bool in_run = false;
            for (int y = top; y <= bottom; ++y)
            {
                const bool entered = enters(x, y);
                if (entered && !in_run)
                {
                    reach(bit_of(x, y));
                    open.push_back(Orvane::Vector2<int>(x, y));
                }
                in_run = entered;
            }
        }
    }
}

void FloorReachability::explore(const FloorDescriptor& stored, const Orvane::Vector2<int>& start)
{
    floor = &stored;
    width = stored.grid.width();
    height = stored.grid.height();
    blocked.assign(static_cast<std::size_t>(width) * height, 0);
    read_cells();
    mark_blocking();
    mark_locks();
    if (!inside(start.x, start.y))
        return;
    // Only a key lying on this floor can keep a locked door shut: the keys of the others come from the run's loot.
    // Columns of up to 128 cells, which every floor the game makes has, are spread a run at a time.
    if (key_tiles.empty() && height <= 64)
    {
        spread_runs<std::uint64_t>(start);
        return;
    }
    if (key_tiles.empty() && height <= 128)
    {
        spread_runs<Column128>(start);
        return;
    }
    reach(bit_of(start.x, start.y));
    std::vector<Orvane::Vector2<int>>& open = frontier;
    open.assign(1, start);
    // A door whose key lay behind another locked door opens only once that part is reached: spread again until
    // no locked door beside the reached part opens any more.
    for (bool grown = true; grown;)
    {
        spread_cells(open);
        grown = false;
        if (key_tiles.empty())
            break;
        for (int x = 0; x < width; ++x)
        {
            for (int y = 0; y < height; ++y)
            {
                if (!reached_at(bit_of(x, y)) && stored.grid[x][y].type == Tile_Door && is_reached_beside(x, y) &&
                    door_opens(at(x, y)))
                {
                    reach(bit_of(x, y));
                    open.push_back(Orvane::Vector2<int>(x, y));
                    grown = true;
                }
            }
        }
    }
}

std::vector<FloorReachability::Fault> FloorReachability::faults() const
{
    std::vector<Fault> found;
    if (floor == nullptr)
        return found;
    // The faults are listed kind by kind, each kind in the grid's order, column by column.
    const auto each_cell = [&](const std::vector<std::uint64_t>& cells, const auto& visit)
    {
        for (std::size_t word = 0; word < cells.size(); ++word)
        {
            for (std::uint64_t bits = cells[word]; bits != 0; bits &= bits - 1)
            {
                visit(static_cast<int>(word / static_cast<std::size_t>(column_words)),
                      static_cast<int>(word % static_cast<std::size_t>(column_words)) * 64 + __builtin_ctzll(bits));
            }
        }
    };
    std::vector<Fault> unreached_doors;
    each_cell(door_cells,
              [&](int x, int y)
              {
                  const bool across = is_open_floor(x, y - 1) && is_open_floor(x, y + 1);
                  const bool along = is_open_floor(x - 1, y) && is_open_floor(x + 1, y);
                  if (!across && !along)
                      found.push_back(Fault{Fault_DoorSide, Orvane::Vector2<int>(x, y)});
                  if (!is_reached_beside(x, y))
                      unreached_doors.push_back(Fault{Fault_Door, Orvane::Vector2<int>(x, y)});
              });
    std::vector<Fault> unreached_stairs;
    bool any_stairs_down = false;
    each_cell(stairs_down,
              [&](int x, int y)
              {
                  any_stairs_down = true;
                  if (!is_reached_beside(x, y))
                      unreached_stairs.push_back(Fault{Fault_StairsDown, Orvane::Vector2<int>(x, y)});
              });
    // Rooms by index: whether any of their open floor cells is reached, and the first of them in row order. Where
    // every open floor cell is reached, as on nearly every floor made, no room can be left out.
    room_states.clear();
    bool all_floor_reached = true;
    for (std::size_t word = 0; word < open_floor.size() && all_floor_reached; ++word)
        all_floor_reached = (open_floor[word] & ~reached[word]) == 0;
    for (int x = 0; x < width && !all_floor_reached; ++x)
    {
        const FloorCell* cells = floor->grid.data() + at(x, 0);
        for (int y = 0; y < height; ++y)
        {
            const FloorCell& cell = cells[y];
            if (cell.room < 0 || !has(open_floor, bit_of(x, y)))
                continue;
            if (cell.room >= static_cast<int>(room_states.size()))
                room_states.resize(static_cast<std::size_t>(cell.room) + 1);
            RoomState& state = room_states[static_cast<std::size_t>(cell.room)];
            // Columns go left to right: a later cell comes first in row order only from a higher row.
            if (state.first.x < 0 || y < state.first.y)
                state.first = Orvane::Vector2<int>(x, y);
            state.reached = state.reached || reached_at(bit_of(x, y));
        }
    }
    found.insert(found.end(), unreached_doors.begin(), unreached_doors.end());
    for (std::size_t room = 0; room < room_states.size(); ++room)
    {
        if (room_states[room].first.x >= 0 && !room_states[room].reached)
            found.push_back(Fault{Fault_Room, room_states[room].first, static_cast<int>(room)});
    }
    found.insert(found.end(), unreached_stairs.begin(), unreached_stairs.end());
    if (any_stairs_down)
        return found;
    bool goal = false;
    for (const DungeonProp* record : floor->props)
    {
        if (!holds_goal(*record))
            continue;
        goal = true;
        if (!is_reached_beside(record->tile.x, record->tile.y))
            found.push_back(Fault{Fault_Goal, record->tile});
    }
    if (!goal)
        found.push_back(Fault{Fault_NoWayOn, Orvane::Vector2<int>(-1, -1)});
    return found;
}

std::string FloorReachability::describe(const Fault& fault)
{
    const int x = fault.tile.x;
    const int y = fault.tile.y;
    switch (fault.kind)
    {
    case Fault_DoorSide:
        return Orvane::format_string("door at %i,%i has no open floor on both sides", x, y);
    case Fault_Door:
        return Orvane::format_string("door at %i,%i cannot be reached", x, y);
    case Fault_Room:
        return Orvane::format_string("room %i (floor at %i,%i) cannot be reached", fault.room, x, y);
    case Fault_StairsDown:
        return Orvane::format_string("stairs down at %i,%i cannot be reached", x, y);
    case Fault_Goal:
        return Orvane::format_string("the goal at %i,%i cannot be reached", x, y);
    case Fault_NoWayOn:
        return "no stairs down and no goal";
    }
    return "";
}

int FloorReachability::join_nearest(FloorDescriptor& stored)
{
    if (floor != &stored || width < 5 || height < 5)
        return 0;
    // Breadth first from every reached floor cell at once, through the cells that may be dug: the first unreached
    // open floor cell met is the nearest, and the path back holds the fewest cells to open.
    const int none = -1;
    const int source = -2;
    came_from.assign(static_cast<std::size_t>(width) * height, none);
    std::vector<int> queue;
    for (int x = 0; x < width; ++x)
    {
        for (int y = 0; y < height; ++y)
        {
            if (reached_at(bit_of(x, y)) && is_open_floor(x, y))
            {
                came_from[at(x, y)] = source;
                queue.push_back(static_cast<int>(at(x, y)));
            }
        }
    }
    // What is joined is a room nobody reaches; a lone cell that objects close in, in a room that is reached, is
    // no place to dig to.
    std::vector<std::uint8_t> room_reached;
    for (int x = 0; x < width; ++x)
    {
        for (int y = 0; y < height; ++y)
        {
            const int room = stored.grid[x][y].room;
            if (room < 0 || !reached_at(bit_of(x, y)))
                continue;
            if (room >= static_cast<int>(room_reached.size()))
                room_reached.resize(static_cast<std::size_t>(room) + 1, 0);
            room_reached[static_cast<std::size_t>(room)] = 1;
        }
    }
    const auto unreached_room = [&](int x, int y)
    {
        const int room = stored.grid[x][y].room;
        return room >= 0 &&
               (room >= static_cast<int>(room_reached.size()) || room_reached[static_cast<std::size_t>(room)] == 0);
    };
    const auto diggable = [&](int x, int y)
    {
        const FloorCell& cell = stored.grid[x][y];
        return x >= 2 && y >= 2 && x < width - 2 && y < height - 2 && blocked[at(x, y)] == 0 && cell.reserved == 0 &&
               (cell.type == Tile_Wall || cell.type == Tile_Empty);
    };
    for (std::size_t next = 0; next < queue.size(); ++next)
    {
        const int index = queue[next];
        const int cx = index / height;
        const int cy = index % height;
        for (const auto& step : STEPS)
        {
            const int x = cx + step[0];
            const int y = cy + step[1];
            if (!inside(x, y) || came_from[at(x, y)] != none)
                continue;
            if (is_open_floor(x, y) && !reached_at(bit_of(x, y)) && unreached_room(x, y))
            {
                if (came_from[static_cast<std::size_t>(index)] == source)
                    return 0; // already side by side: nothing to open would join them
                int opened = 0;
                for (int cell = index; came_from[static_cast<std::size_t>(cell)] != source;
                     cell = came_from[static_cast<std::size_t>(cell)])
                {
                    stored.grid[cell / height][cell % height].type = Tile_Walkable;
                    ++opened;
                }
                return opened;
            }
            if (!diggable(x, y))
                continue;
            came_from[at(x, y)] = index;
            queue.push_back(static_cast<int>(at(x, y)));
        }
    }
    return 0;
}

std::vector<std::string> FloorReachability::template_faults(const FloorRoomDescriptor& room)
{
    std::vector<std::string> found;
    floor = &room;
    width = room.grid.width();
    height = room.grid.height();
    blocked.assign(static_cast<std::size_t>(width) * height, 0);
    read_cells();
    mark_blocking();
    mark_locks();

    // The generator opens the doorway cell and walks in from it: from the top row downward, from the bottom row
    // upward. The last doorway of a row is the one it uses.
    std::vector<Orvane::Vector2<int>> open;
    for (int side = 0; side < std::min(height, 2); ++side)
    {
        const int row = side == 0 ? 0 : height - 1;
        int doorway = -1;
        for (int x = 0; x < width; ++x)
        {
            if (room.grid[x][row].type == Tile_Door)
                doorway = x;
        }
        if (doorway < 0)
            continue;
        const int inward = row == 0 ? 1 : row - 1;
        if (blocked[at(doorway, row)] != 0)
            found.push_back(Orvane::format_string("the doorway at %i,%i has a blocking object on it", doorway, row));
        else if (!is_open_floor(doorway, inward))
            found.push_back(Orvane::format_string("the doorway at %i,%i has %s behind it at %i,%i", doorway, row,
                                                  is_blocked(doorway, inward) ? "a blocking object" : "no floor",
                                                  doorway, inward));
        else if (!reached_at(bit_of(doorway, inward)))
        {
            reach(bit_of(doorway, inward));
            open.push_back(Orvane::Vector2<int>(doorway, inward));
        }
    }
    if (open.empty())
        return found;
    // Cell by cell, as a template is small and checked once.
    spread_cells(open);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (is_open_floor(x, y) && !reached_at(bit_of(x, y)))
            {
                found.push_back(Orvane::format_string(
                    "its objects cut its inside in two: the floor at %i,%i cannot be reached from its doorway", x, y));
                return found;
            }
        }
    }
    for (const DungeonProp* record : room.props)
    {
        Orvane::Vector2<int> footprint;
        if (blocks_walking(*record, footprint) && !is_reached_beside(record->tile.x, record->tile.y))
            found.push_back(Orvane::format_string("%s at %i,%i cannot be reached from its doorway",
                                                  record->name.c_str(), record->tile.x, record->tile.y));
    }
    return found;
}
} // namespace Murkhollow
