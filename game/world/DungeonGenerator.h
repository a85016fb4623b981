#pragma once
#include "engine/core/Vector2.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorGenParams.h"
#include "game/world/FloorReachability.h"
#include "game/world/ObjectType.h"
#include "game/world/TileType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvane
{
class RandomDraws;
}

namespace Murkhollow
{
class DungeonProp;
class FloorDescriptor;
class FloorRoomDescriptor;

// Digs one floor into a FloorDescriptor: a two-cell wall border, template rooms, rectangle rooms, corridors and
// doors, all drawn from the global random generator, so a fixed seed gives the same floor. Held by the Dungeon
// and reused floor after floor; it keeps no pointer past the floor it is making.
class DungeonGenerator
{
public:
    // Digging passes before the "at least 8 rooms" rule may restart them, and how often it may: a map too small or
    // too crowded for 8 rooms would otherwise restart for ever.
    static constexpr int DIG_PASSES = 3000;
    static constexpr int MIN_ROOMS = 8;
    static constexpr int MAX_DIG_RESTARTS = 4;
    static constexpr int ARENA_TRIES = 200;
    // The longest side of a map: the table of filled cells counts in 16 bits, which is exact for any box of
    // fewer than 65536 cells. A save holds floors of at most 127 x 127.
    static constexpr int MAX_MAP_SIDE = 255;
    // Bounds of the population's searches, which would otherwise never end on a floor with no fitting cell or
    // with content that can never be drawn (all chances 0). What runs out is left out and named in one warning.
    static constexpr int CELL_DRAWS_PER_CELL = 4;    // stairs and floor items: draws per map cell
    static constexpr int DECORATION_DRAWS = 1000;    // draws of a decoration kind for one slot
    static constexpr int DECORATION_CELL_DRAWS = 99; // cells tried for one decoration
    static constexpr int DECORATION_SLOT_RETRIES = 10;
    static constexpr int ENTRANCE_REDRAWS = 1000;  // free redraws of counted objects inside the entrance room
    static constexpr int ITEM_KIND_REDRAWS = 1000; // free redraws of an excluded item kind for one choice
    static constexpr int OBJECT_REDRAWS = 1000;    // free redraws of a counted or never-chosen common object
    // Floors made in all when the hero could not finish the ones before: one in a thousand or so is made twice.
    static constexpr int FLOOR_ATTEMPTS = 10;
    // Parts of one floor joined by opening walls before it is made again instead.
    static constexpr int MAX_JOINS = 20;

    DungeonGenerator();
    virtual ~DungeonGenerator();
    DungeonGenerator(const DungeonGenerator&) = delete;
    DungeonGenerator& operator=(const DungeonGenerator&) = delete;

    // The layout of one floor: walls, rooms, corridors, doors and their records. Without params the defaults
    // are used. Fills descriptor's grid, size, props, stairs and room_count.
    void make_layout(FloorGenParams* floor_params, FloorDescriptor* floor_descriptor);
    // The whole floor: the layout, then stairs, decorations, counted objects, floor items, monsters, the ghost,
    // common objects and gold, in that order. A floor on which the hero could not get from where it arrives to
    // every room, door and the way on is made again (logged), with the draws that follow.
    void generate_floor(FloorDescriptor& floor_descriptor, FloorGenParams& floor_params);
    // Makes the occupancy grid fit params->size (remade only when the size changed), clears it and marks the
    // cells of every record already in the descriptor; marks falling outside the map are dropped.
    void mark_existing_records();

    // The population; each works on params, descriptor and the occupancy grid.
    void place_stairs();
    void place_decorations();
    void place_counted_objects(ObjectType type, const char* name);
    void place_random_items();
    void place_monsters();
    void place_hero_ghost();
    void place_common_objects();
    void place_gold();

    // 1 when placed; 0 when refused; a template that would cross the map edge becomes a rectangle room instead,
    // whose success is returned.
    int place_template(int x, int y, FloorRoomDescriptor& room, int direction);
    bool make_room(int x, int y, int max_width, int max_height, int direction);
    bool make_corridor(int x, int y, int max_length, int direction);
    void set_cell(int x, int y, TileType type, int room);
    // 8 (or 4) minus the neighbours that are floor; cells outside the map count as not floor.
    int count_non_floor_around(int x, int y) const;
    int count_non_floor_beside(int x, int y) const;
    // count_non_floor_beside(x, y) == 0, looked at one side after the other: most cells drawn fail on the first.
    bool floor_on_four_sides(int x, int y) const;
    // The same for a cell off the outermost ring, given by its place in a grid of `rows` cells a column.
    static bool floor_on_four_sides(const FloorCell* cell, std::ptrdiff_t rows);
    bool is_area_free(std::uint8_t* const* grid, int x, int y, int w, int h) const;
    bool is_taken(int x, int y) const;
    void take_area(int x, int y, int w, int h);

    // Makes a door a puzzle door: "locked", "puzzle", "puzzle_count", then "key0" ...
    static void lock_door(DungeonProp& door);
    // Locks a treasure chest with chance 0.2.
    static void lock_chest(DungeonProp& chest);
    // A template's doorway on side 0 (top row) or 1 (bottom row), in template coordinates; the last doorway of
    // the row wins. Side doorways are not supported: sides 2 and 3 have none. The points are worked out on the
    // first call and kept in the template's entry_points.
    static bool get_entry_point(FloorRoomDescriptor& room, int side, Orvane::Vector2<int>& out);

    FloorGenParams* params = nullptr;      // not owned
    FloorDescriptor* descriptor = nullptr; // not owned
    int room_count = 0;                    // also the index given to the next room
    int entrance_room = -1;                // -1 when the floor has none
    std::string label_size_x = "X size of dungeon: ";
    std::string label_size_y = "Y size of dungeon: ";
    std::string label_max_objects = "max # of objects: ";
    std::string label_objects_made = "# of objects made: ";
    std::vector<std::uint8_t*> occupancy;      // occupancy[x] points at column x of occupancy_cells
    std::vector<std::uint8_t> occupancy_cells; // 1 = taken by an object
    Orvane::Vector2<int> occupancy_size = Orvane::Vector2<int>(0, 0);
    // What the population of the current floor could not place, for its one warning.
    std::vector<std::string> left_out;

private:
    bool inside(int x, int y) const;
    // count_non_floor_beside on the outermost ring, where neighbours fall off the map.
    int count_non_floor_beside_edge(int x, int y) const;
    bool outside_entrance(int x, int y) const;
    bool is_walkable(int x, int y) const;
    bool fits_corner(int x, int y, int corner) const;
    // x = random_int(1, width-2), then y = random_int(1, height-2). Inline in the population's loops, as the digging's
    // draws are: a call made each of its thousands of draws go through memory.
    [[gnu::always_inline]] inline Orvane::Vector2<int> draw_cell(Orvane::RandomDraws& draws) const;
    void note_left_out(int missing, int wanted, const std::string& what);
    // One attempt at the whole floor.
    void make_floor(FloorDescriptor& floor_descriptor, FloorGenParams& floor_params);
    // The lines of the floor kept: what it left out, how many records and rooms it has.
    void report_floor();
    // What keeps a hero from finishing the floor, described; "" when nothing does.
    std::string first_fault(const FloorDescriptor& floor_descriptor, bool final_room_wanted);
    void dig();
    void add_start_record();
    // Records that the cells of the box changed; the digging then re-checks them and their neighbours.
    void mark_changed(int left, int top, int right, int bottom);
    void refresh_walls(int left, int top, int right, int bottom);
    // set_cell without keeping the table of filled cells up to date: for callers that fill a whole box at once.
    void write_cell(int x, int y, TileType type, int room);
    // The cells of the box (inside the map, corners included) that are not Tile_Empty, from a table brought up to
    // date. Inline, like try_room.
    [[gnu::always_inline]] inline int count_filled(int left, int top, int right, int bottom);
    // place_template and make_room, inline in the digging (defined in its file, the only one to call them); what
    // places is apart.
    // What the digging reads of a template on each try, in one place.
    struct TemplateShape
    {
        FloorRoomDescriptor* room = nullptr;
        float probability = 0.0f;
        int w = 0;
        int h = 0;
        int entry_x[2] = {-1, -1}; // the doorway's column on the top row and on the bottom row; -1 when none
        // Whether a hero can walk in through that doorway: the doorway cell free of blocking objects and open floor
        // inward of it. A template placed through a side without it could never be entered. Worked out when the
        // template would first be built through that side, as most templates a floor lists never are: -1 until then.
        std::int8_t entry_open[2] = {-1, -1};
        bool hidden = false;
    };
    static TemplateShape shape_of(FloorRoomDescriptor& room);
    [[gnu::always_inline]] inline int try_template(int x, int y, TemplateShape& shape, int direction,
                                                   Orvane::RandomDraws& draws);
    [[gnu::always_inline]] inline bool try_room(int x, int y, Orvane::Vector2<int> min_size, int max_width,
                                                int max_height, int direction,
                                                Orvane::RandomDraws& draws);
    // try_room once its size is drawn.
    [[gnu::always_inline]] inline bool try_room_of_size(int x, int y, int w, int h, int direction);
    // Copies the template whose box from `origin` is free, with its records.
    void copy_template(const FloorRoomDescriptor& room, const Orvane::Vector2<int>& origin);
    // Digs the rectangle room whose box is free: walls on its edge, floor inside.
    void build_room(int left, int top, int w, int h);
    // Brings the table up to date from the stale corner.
    void refresh_filled();
    // refresh_filled when the table is stale. The digging and its public entries call it first: nothing they do
    // makes the table stale again, so each of their thousands of counts need not ask.
    void filled_up_to_date();
    static void find_entry_points(FloorRoomDescriptor& room);
    // Every cell of the box, empty before, is filled now.
    void fill_box(int left, int top, int right, int bottom);
    // The box of w x h cells from (left, top), empty before, is filled as filled_box says.
    void add_filled_box(int left, int top, int w, int h);
    // Cells from (left, top) toward the far corner may have been filled or emptied: the table is brought up to
    // date from there at the next count.
    void mark_filled(int left, int top);

    // Whether the template's doorway on that side leads onto open floor.
    static bool entry_is_open(const FloorRoomDescriptor& room, int side, int entry_x);
    // The cell holds an object a template placed that nothing can walk over.
    bool holds_blocking_object(int x, int y) const;

    FloorGenParams default_params;
    FloorReachability reachability; // kept from floor to floor, as its grids are
    // A final-boss template was copied onto the floor being made: a rectangle room may stand in for it where it
    // would cross the map's edge.
    bool final_room_placed = false;
    // Cells taken by the blocking objects of the templates placed on this floor (x * height + y): a door or an
    // opening dug from the wall beside one could never be passed.
    std::vector<std::uint8_t> object_cells;
    // While the digging tries a feature from a wall (dug_wall, below): whether a blocking object takes the floor cell
    // beside the wall, where a hero would step through it from. The feature is then tried as always, with the same
    // draws, and refused only where it would be built. A floor that was sound draws the same; only the floors this
    // would have cut in two change. Looked at only there: most tries are refused before.
    bool build_refused() const;
    // The floor cells of each room, by room index, in row order, for the decorations: kept from floor to floor so
    // that collecting them does not allocate.
    struct RoomCell
    {
        Orvane::Vector2<int> tile;
        bool used = false;
    };
    std::vector<std::vector<RoomCell>> room_cells;
    // The diggable walls, kept up to date while digging so that a pass picks one with a single draw: on a
    // crowded map most random cells are not such walls, and trying cells at random was most of a floor's time.
    // Sixteen bytes, so that a pick indexes the list with a shift.
    struct alignas(16) WallCell
    {
        int x;
        int y;
        int direction; // as make_room's: where what is dug from the wall goes
    };
    std::vector<WallCell> wall_cells;
    // The wall the digging tries a feature from, kept as picked: the cell it is dug from is worked out only where a
    // feature would be built. Direction -1 outside the digging.
    WallCell dug_wall = WallCell{-1, -1, -1};
    std::vector<TemplateShape> template_shapes; // of the floor being dug, kept so that making them does not allocate
    std::vector<int> wall_slot; // each cell's index in wall_cells, at x * height + y; -1 when it is not there
    int wall_slot_height = 0;   // the map height wall_slot was laid out for
    int changed_left = 0;       // the changed box; empty while changed_left > changed_right
    int changed_top = 0;
    int changed_right = -1;
    int changed_bottom = -1;
    // The floor inside the last room built, if nothing changed there since: it was empty before the room (its box
    // was), holds no wall, and so has no cell the next refresh of the walls could list or drop. Empty while
    // plain_left > plain_right.
    int plain_left = 0;
    int plain_top = 0;
    int plain_right = -1;
    int plain_bottom = -1;
    // A summed-area table of the cells that are not Tile_Empty: entry x * filled_column_size + y counts them in
    // columns 0 .. x-1 and rows 0 .. y-1. Most room and template attempts fail because their box overlaps what is dug,
    // and four reads answer that where a scan of the box cost up to its whole area. Entries past the stale corner
    // (both x and y beyond it) are out of date until the next count brings them up to date.
    // Entries are kept modulo 65536, so that a vector adds eight of them: the difference of four is still exact.
    std::vector<std::uint16_t> filled_sums;
    // Entries a column of the table takes: the map height plus one, and seven more that whole vectors may write
    // past its last row and nothing reads.
    int filled_column_size = 0;
    int filled_stale_x = 0; // the stale corner; the table is current while it lies past the map
    int filled_stale_y = 0;
    // A box just filled, for add_filled_box: entry k * column size + j counts its filled cells in its columns
    // before k and its rows before j, for j up to h; the column's rows past h repeat the count of j = h.
    std::vector<std::uint16_t> filled_box;
};

// Inline: the population asks these for most cells it draws, thousands of times a floor.
inline bool DungeonGenerator::inside(int x, int y) const
{
    // A negative coordinate is a large unsigned one: one test a side. The map's sides are never negative.
    return descriptor != nullptr && static_cast<unsigned>(x) < static_cast<unsigned>(descriptor->size.x) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(descriptor->size.y);
}

inline bool DungeonGenerator::is_taken(int x, int y) const
{
    return !inside(x, y) || x >= occupancy_size.x || y >= occupancy_size.y || occupancy[x][y] != 0;
}

inline int DungeonGenerator::count_non_floor_beside(int x, int y) const
{
    // Off the outermost ring, the common case (the population draws its cells there), every neighbour is on the map.
    if (x > 0 && y > 0 && x < descriptor->size.x - 1 && y < descriptor->size.y - 1)
    {
        const std::size_t rows = static_cast<std::size_t>(descriptor->grid.height());
        const FloorCell* cell = descriptor->grid.data() + static_cast<std::size_t>(x) * rows + y;
        return 4 - (cell[-1].type == Tile_Walkable) - (cell[1].type == Tile_Walkable) -
               (cell[-static_cast<std::ptrdiff_t>(rows)].type == Tile_Walkable) - (cell[rows].type == Tile_Walkable);
    }
    return count_non_floor_beside_edge(x, y);
}

inline bool DungeonGenerator::floor_on_four_sides(int x, int y) const
{
    if (x > 0 && y > 0 && x < descriptor->size.x - 1 && y < descriptor->size.y - 1)
    {
        const std::ptrdiff_t rows = descriptor->grid.height();
        return floor_on_four_sides(descriptor->grid.data() + x * rows + y, rows);
    }
    return count_non_floor_beside_edge(x, y) == 0;
}

inline bool DungeonGenerator::floor_on_four_sides(const FloorCell* cell, std::ptrdiff_t rows)
{
    return cell[-1].type == Tile_Walkable && cell[1].type == Tile_Walkable && cell[-rows].type == Tile_Walkable &&
           cell[rows].type == Tile_Walkable;
}
} // namespace Murkhollow
