#include "game/world/DungeonGenerator.h"

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/ObjectDefinition.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorReachability.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <span>
#include <string>
#include <utility>

namespace Murkhollow
{
namespace
{
constexpr int REGULAR_TEMPLATE_DRAWS = 50;
constexpr int ENTRANCE_TRIES = 10;
constexpr int FINAL_BOSS_TRIES = 10;
constexpr int START_ROOM_SIZE = 11;

// The database's own list, not a copy: the digging asks for it on most of its thousands of passes.
const std::vector<FloorRoomDescriptor*>& templates_of(int room_type)
{
    static const std::vector<FloorRoomDescriptor*> none;
    if (Database::instance == nullptr)
        return none;
    auto found = Database::instance->rooms_by_type.find(room_type);
    return found != Database::instance->rooms_by_type.end() ? found->second : none;
}

FloorRoomDescriptor* find_template(int room_type, const std::string& name)
{
    return Database::instance != nullptr ? Database::instance->find_room(room_type, name) : nullptr;
}

FloorRoomDescriptor* random_template(const std::vector<FloorRoomDescriptor*>& list)
{
    return list.empty() ? nullptr : list[Orvane::random_int(0, static_cast<int>(list.size()) - 1)];
}

// The direction a feature is dug in from a wall cell, given the columns before, at and after it: -1 unless the
// cell is a wall, not reserved, with no door beside it and floor on one of its four sides; else away from the
// first floor side in the order below (0, dug up), left (3, dug right), above (1, dug down), right (2, dug left).
inline int dig_direction(const FloorCell* before, const FloorCell* column, const FloorCell* after, int y)
{
    const FloorCell& cell = column[y];
    if (cell.type != Tile_Wall || cell.reserved != 0)
        return -1;
    const TileType below = column[y + 1].type;
    const TileType left = before[y].type;
    const TileType above = column[y - 1].type;
    const TileType right = after[y].type;
    if (below == Tile_Door || left == Tile_Door || above == Tile_Door || right == Tile_Door)
        return -1;
    if (below == Tile_Walkable)
        return 0;
    if (left == Tile_Walkable)
        return 3;
    if (above == Tile_Walkable)
        return 1;
    return right == Tile_Walkable ? 2 : -1;
}

// The step from a wall to the first cell of what is dug from it, by direction.
constexpr int STEP_X[4] = {0, 0, -1, 1};
constexpr int STEP_Y[4] = {-1, 1, 0, 0};

// Eight counts of the table of filled cells added at once: a box filled near the top left of the map grows most of
// the table, a run of its rows and then one number down the rest of each column.
constexpr int LANES = 8;
using Lanes = std::uint16_t __attribute__((vector_size(16)));

// `count` rounded up to whole vectors.
int whole_lanes(int count)
{
    return (count + LANES - 1) / LANES * LANES;
}

// Entries a column of a box's counts takes, whole vectors: its h + 1 counts, the last repeated past them.
int box_column_size(int h)
{
    return whole_lanes(h) + LANES;
}

// Adds `value` to `count` counts from `run`; count is a multiple of LANES.
void add_to_run(std::uint16_t* run, int count, std::uint16_t value)
{
    assert(count % LANES == 0 && "runs of the table are added in whole vectors");
    const Lanes add = Lanes{} + value;
    for (int i = 0; i < count; i += LANES)
    {
        Lanes lanes;
        std::memcpy(&lanes, run + i, sizeof(lanes));
        lanes += add;
        std::memcpy(run + i, &lanes, sizeof(lanes));
    }
}

// Adds values[i] to run[i] for `count` counts, a multiple of LANES.
void add_runs(std::uint16_t* run, const std::uint16_t* values, int count)
{
    assert(count % LANES == 0 && "runs of the table are added in whole vectors");
    for (int i = 0; i < count; i += LANES)
    {
        Lanes lanes;
        Lanes add;
        std::memcpy(&lanes, run + i, sizeof(lanes));
        std::memcpy(&add, values + i, sizeof(add));
        lanes += add;
        std::memcpy(run + i, &lanes, sizeof(lanes));
    }
}

// Writes factor * values[i] to run[i] for `count` counts, a multiple of LANES; run may be values.
void scale_run(std::uint16_t* run, const std::uint16_t* values, int count, int factor)
{
    assert(count % LANES == 0 && "runs of the table are scaled in whole vectors");
    const Lanes scale = Lanes{} + static_cast<std::uint16_t>(factor);
    for (int i = 0; i < count; i += LANES)
    {
        Lanes lanes;
        std::memcpy(&lanes, values + i, sizeof(lanes));
        lanes *= scale;
        std::memcpy(run + i, &lanes, sizeof(lanes));
    }
}

// Writes first, first + step, first + 2 * step ... to `count` counts from `run`, a vector at a time while it can;
// the counts wrap past 65535 as the table's do.
void write_progression(std::uint16_t* run, int count, int first, int step)
{
    Lanes value;
    for (int lane = 0; lane < LANES; ++lane)
        value[lane] = static_cast<std::uint16_t>(first + lane * step);
    const Lanes advance = Lanes{} + static_cast<std::uint16_t>(LANES * step);
    int i = 0;
    for (; i + LANES <= count; i += LANES)
    {
        std::memcpy(run + i, &value, sizeof(value));
        value += advance;
    }
    for (; i < count; ++i)
        run[i] = static_cast<std::uint16_t>(first + i * step);
}
} // namespace

DungeonGenerator::DungeonGenerator() = default;

DungeonGenerator::~DungeonGenerator() = default;

int DungeonGenerator::count_filled(int left, int top, int right, int bottom)
{
    assert(filled_column_size == descriptor->size.y + LANES && "make_layout makes the table of filled cells");
    assert(!(filled_stale_x < descriptor->size.x && filled_stale_y < descriptor->size.y) &&
           "the callers of the digging bring the table up to date first");
    const std::uint16_t* sums = filled_sums.data();
    const std::size_t rows = static_cast<std::size_t>(filled_column_size);
    const std::size_t far = static_cast<std::size_t>(right + 1) * rows;
    const std::size_t near = static_cast<std::size_t>(left) * rows;
    // Taken modulo 65536, as the entries wrap: exact, since the box holds fewer cells than that.
    return static_cast<std::uint16_t>(sums[far + bottom + 1] - sums[near + bottom + 1] - sums[far + top] +
                                      sums[near + top]);
}

void DungeonGenerator::generate_floor(FloorDescriptor& floor_descriptor, FloorGenParams& floor_params)
{
    // The layout and the population make a floor a hero can finish almost always. What they cannot promise is found
    // here: a one-floor dungeon's entrance and final room dug apart, stairs that close the one way past them, a final
    // room that would not fit. Nothing here draws but the floor made again, so the same seed still gives the same
    // floor.
    const FloorGenParams given = floor_params;
    const bool final_room_wanted = given.room_quotas[Room_FinalBoss] > 0;
    for (int attempt = 1;; ++attempt)
    {
        make_floor(floor_descriptor, floor_params);
        const std::string fault = first_fault(floor_descriptor, final_room_wanted);
        if (fault.empty())
        {
            report_floor();
            return;
        }
        // Parts the hero cannot get between are joined where the fewest walls part them; what that cannot mend
        // makes the floor again. Either is said, as information: the floor kept is sound.
        int opened = 0;
        for (int join = 0; join < MAX_JOINS; ++join)
        {
            const int cells = reachability.join_nearest(floor_descriptor);
            if (cells == 0)
                break;
            opened += cells;
            if (first_fault(floor_descriptor, final_room_wanted).empty())
            {
                Orvane::log_message(Orvane::LogLevel_Info,
                                    Orvane::format_string("Floor %i cannot be finished (%s); %i walls opened to join "
                                                          "its parts",
                                                          floor_params.floor_index, fault.c_str(), opened));
                report_floor();
                return;
            }
        }
        if (attempt == FLOOR_ATTEMPTS)
        {
            Orvane::log_message(Orvane::LogLevel_Error,
                                Orvane::format_string("Floor %i cannot be finished (%s) after %i attempts; kept so",
                                                      floor_params.floor_index, fault.c_str(), attempt));
            report_floor();
            return;
        }
        Orvane::log_message(Orvane::LogLevel_Info,
                            Orvane::format_string("Floor %i cannot be finished (%s); made again",
                                                  floor_params.floor_index, fault.c_str()));
        floor_params = given;
        for (DungeonProp* record : floor_descriptor.props)
            delete record;
        floor_descriptor.props.clear();
        floor_descriptor.stairs.clear();
    }
}

std::string DungeonGenerator::first_fault(const FloorDescriptor& floor_descriptor, bool final_room_wanted)
{
    Orvane::Vector2<int> start;
    if (!FloorReachability::start_of(floor_descriptor, start))
        return params->up_stairs > 0 ? "no stairs up to arrive by" : "";
    reachability.explore(floor_descriptor, start);
    for (const FloorReachability::Fault& fault : reachability.faults())
    {
        // Without stairs down the way on is the final room's goal. A final room that holds none is a fault of the
        // content, which making the floor again would not mend; a final room left out is not.
        if (fault.kind == FloorReachability::Fault_NoWayOn && params->down_stairs <= 0 &&
            (!final_room_wanted || final_room_placed))
            continue;
        return FloorReachability::describe(fault);
    }
    return "";
}

void DungeonGenerator::make_floor(FloorDescriptor& floor_descriptor, FloorGenParams& floor_params)
{
    final_room_placed = false;
    entrance_room = -1;
    room_count = 0;
    left_out.clear();
    floor_descriptor.size = floor_params.size;
    floor_descriptor.seed = Orvane::random_seed();

    make_layout(&floor_params, &floor_descriptor);
    mark_existing_records();

    place_stairs();
    place_decorations();
    place_counted_objects(Object_LooseTile, "loose_tile");
    place_counted_objects(Object_TeleportPad, "teleport_pad");
    place_counted_objects(Object_QuestStone, "quest_stone");
    place_counted_objects(Object_Shrine, "shrine");
    params->type_counts[Object_Hazard] /= 2;
    place_counted_objects(Object_Hazard, "hazard_spikes");
    place_counted_objects(Object_Hazard, "hazard_trap");
    place_random_items();
    place_monsters();
    if (params->ghost != nullptr)
        place_hero_ghost();
    place_common_objects();
    place_gold();
}

void DungeonGenerator::report_floor()
{
    if (!left_out.empty())
    {
        std::string list;
        for (const std::string& entry : left_out)
            list += (list.empty() ? "" : ", ") + entry;
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Floor %i has no room for everything; left out: %s",
                                                  params->floor_index, list.c_str()));
    }
    if (!Orvane::log_listened())
        return;
    Orvane::log_message(Orvane::LogLevel_Info, Orvane::format_string("%s %i", label_objects_made.c_str(),
                                                                     static_cast<int>(descriptor->props.size())));
    Orvane::log_message(Orvane::LogLevel_Info, Orvane::format_string("# rooms created %i", room_count));
}

void DungeonGenerator::make_layout(FloorGenParams* floor_params, FloorDescriptor* floor_descriptor)
{
    if (floor_params == nullptr)
    {
        default_params = FloorGenParams();
        floor_params = &default_params;
    }
    params = floor_params;
    descriptor = floor_descriptor;
    if (params->max_objects < 1)
        params->max_objects = 10;
    if (params->size.x < 3)
        params->size.x = 3;
    if (params->size.y < 3)
        params->size.y = 3;
    params->size.x = std::min(params->size.x, MAX_MAP_SIDE);
    params->size.y = std::min(params->size.y, MAX_MAP_SIDE);
    // Formatted only for a listener: the lines of a floor cost a few percent of making it.
    for (const auto& line :
         {std::make_pair(&label_size_x, params->size.x), std::make_pair(&label_size_y, params->size.y),
          std::make_pair(&label_max_objects, params->max_objects)})
    {
        if (Orvane::log_listened())
            Orvane::log_message(Orvane::LogLevel_Info,
                                Orvane::format_string("%s %i", line.first->c_str(), line.second));
    }

    const int width = params->size.x;
    const int height = params->size.y;
    descriptor->size = params->size;
    // Every cell empty, then the border: two cells thick on every side.
    descriptor->grid.assign(width, height);
    for (int x = 0; x < width; ++x)
    {
        const std::span<FloorCell> column = descriptor->grid[x];
        if (x <= 1 || x >= width - 2)
        {
            for (FloorCell& cell : column)
                cell.type = Tile_Wall;
            continue;
        }
        for (int y : {0, 1, height - 2, height - 1})
            column[y].type = Tile_Wall;
    }
    // The table of filled cells, for the border alone: every cell of a box but those inside the border.
    filled_column_size = height + LANES;
    filled_sums.resize(static_cast<std::size_t>(width + 1) * filled_column_size);
    for (int x = 0; x <= width; ++x)
    {
        std::uint16_t* column = &filled_sums[static_cast<std::size_t>(x) * filled_column_size];
        const int inner_columns = std::max(0, std::min(x, width - 2) - 2);
        // The inner rows above y: none down to row 2, then one a row, then all of them.
        int y = 0;
        for (; y <= std::min(2, height); ++y)
            column[y] = static_cast<std::uint16_t>(x * y);
        const int middle = std::max(0, height - 1 - y);
        write_progression(column + y, middle, (x - inner_columns) * y + 2 * inner_columns, x - inner_columns);
        y += middle;
        write_progression(column + y, height + 1 - y, x * y - inner_columns * std::max(0, height - 4), x);
    }
    filled_stale_x = width;
    filled_stale_y = height;
    object_cells.assign(static_cast<std::size_t>(width) * height, 0);
    dug_wall = WallCell{-1, -1, -1};
    // The border has no floor beside it: only what is dug from here on can give diggable walls, and the changed
    // box gathers it for the digging's first refresh.
    changed_left = 0, changed_right = -1;
    plain_left = 0, plain_right = -1;

    room_count = 0;
    int placed = 0;
    int* quotas = params->room_quotas;

    FloorRoomDescriptor* entrance =
        quotas[Room_DungeonEntrance] > 0 ? find_template(Room_DungeonEntrance, "entrance") : nullptr;
    if (entrance != nullptr)
    {
        for (int i = 0; i < ENTRANCE_TRIES && placed == 0; ++i)
        {
            const int x = Orvane::random_int(1, width - 1);
            const int y = Orvane::random_int(1, height - 1);
            placed = place_template(x, y, *entrance, 1);
        }
        if (placed == 0)
            placed = place_template(width / 2, height / 2, *entrance, 1);
        if (placed == 1)
        {
            quotas[Room_DungeonEntrance] -= 1;
            entrance_room = 0;
        }
    }

    if (quotas[Room_Arena] > 0)
    {
        const std::vector<FloorRoomDescriptor*>& arenas = templates_of(Room_Arena);
        if (FloorRoomDescriptor* arena = random_template(arenas))
        {
            int result = 0;
            for (int i = 0; i < ARENA_TRIES && result == 0; ++i)
            {
                const int y = Orvane::random_int(20, height - 20);
                const int x = Orvane::random_int(20, width - 20);
                result = place_template(x, y, *arena, 1);
            }
            if (result == 1)
                quotas[Room_Arena] -= 1;
            else if (result == 0)
                Orvane::log_message(Orvane::LogLevel_Warning,
                                    Orvane::format_string("Arena %s did not fit on floor %i; it is left out",
                                                          arena->name.c_str(), params->floor_index));
        }
    }

    bool boss_attempted = false;
    bool boss_placed = false;
    if (quotas[Room_FinalBoss] > 0 && !templates_of(Room_FinalBoss).empty())
    {
        FloorRoomDescriptor* boss_room = nullptr;
        DungeonDefinition* dungeon =
            Database::instance != nullptr ? Database::instance->find_dungeon(params->location_name) : nullptr;
        if (dungeon != nullptr)
            boss_room = find_template(Room_FinalBoss, dungeon->final_room);
        else
            boss_room = random_template(templates_of(Room_FinalBoss));
        if (boss_room != nullptr)
        {
            boss_attempted = true;
            for (int i = 0; i < FINAL_BOSS_TRIES && !boss_placed; ++i)
            {
                const int y = Orvane::random_int(1, height - 1);
                const int x = Orvane::random_int(1, width - 1);
                const int result = place_template(x, y, *boss_room, 1);
                if (result != 0)
                {
                    boss_placed = true;
                    if (result == 1)
                        quotas[Room_FinalBoss] -= 1;
                }
            }
        }
    }

    if ((!boss_attempted && placed == 0) || (boss_attempted && !boss_placed))
    {
        make_room(width / 2, height / 2, START_ROOM_SIZE, START_ROOM_SIZE, 1);
        if (quotas[Room_DungeonEntrance] > 0)
            add_start_record();
    }

    dig();
    descriptor->room_count = room_count;
}

void DungeonGenerator::add_start_record()
{
    DungeonProp* start = new DungeonProp(Object_Custom, "DungeonStart");
    start->tile = Orvane::Vector2<int>(params->size.x / 2 + 1, params->size.y / 2 + 2);
    start->add("image", "dungeon_entrance");
    start->add("sheet", "common_floor_objects");
    start->add("label", "Dungeon Entrance");
    start->add("description", "This is where your adventure started. You can't go back anymore!");
    start->add("can_be_walked", "true");
    descriptor->props.push_back(start);
    entrance_room = 0;
    params->room_quotas[Room_DungeonEntrance] -= 1;
}

void DungeonGenerator::dig()
{
    const int width = params->size.x;
    const int height = params->size.y;
    std::vector<std::pair<int, int>> quota_list;
    for (int type = 0; type < FloorGenParams::ROOM_TYPE_COUNT; ++type)
    {
        if (params->room_quotas[type] > 0)
            quota_list.emplace_back(type, params->room_quotas[type]);
    }

    // The shapes of every type's templates, in the order of their lists, worked out once: the passes try templates
    // thousands of times.
    template_shapes.clear();
    int shapes_begin[FloorGenParams::ROOM_TYPE_COUNT + 1];
    for (int type = 0; type < FloorGenParams::ROOM_TYPE_COUNT; ++type)
    {
        shapes_begin[type] = static_cast<int>(template_shapes.size());
        // Only regular templates and those of a quota are ever tried.
        if (type != Room_Regular && params->room_quotas[type] <= 0)
            continue;
        for (FloorRoomDescriptor* room : templates_of(type))
            template_shapes.push_back(shape_of(*room));
    }
    shapes_begin[FloorGenParams::ROOM_TYPE_COUNT] = static_cast<int>(template_shapes.size());

    // Only the listed walls have a slot: clearing theirs resets the table of a map of the same size, where filling
    // it whole cost as much as a hundred passes.
    if (wall_slot_height == height && wall_slot.size() == static_cast<std::size_t>(width) * height)
    {
        for (const WallCell& wall : wall_cells)
            wall_slot[static_cast<std::size_t>(wall.x) * height + wall.y] = -1;
    }
    else
    {
        wall_slot.assign(static_cast<std::size_t>(width) * height, -1);
        wall_slot_height = height;
    }
    wall_cells.clear();
    filled_up_to_date();

    // Kept in locals: the cells written on the way could be any int for all the compiler knows. So is the place in
    // the generator's block: about five draws a pass.
    Orvane::RandomDraws draws;
    TemplateShape* shapes = template_shapes.data();
    // A random template of the type, as a pick from its list; null, without a draw, when it has none. Always inline:
    // called out of line, it kept the place in the block in memory, stored after every draw of every pass.
    const auto random_shape = [&](int type) __attribute__((always_inline)) -> TemplateShape*
    {
        const int count = shapes_begin[type + 1] - shapes_begin[type];
        return count == 0 ? nullptr : &shapes[shapes_begin[type] + draws.random_int(0, count - 1)];
    };
    const int max_rooms = params->max_rooms;
    const int room_chance = params->room_chance;
    const Orvane::Vector2<int> min_room = params->min_room_size;
    const Orvane::Vector2<int> max_room = params->max_room_size;
    const int regular_first = shapes_begin[Room_Regular];
    const int regular_count = shapes_begin[Room_Regular + 1] - regular_first;
    bool quotas_left = !quota_list.empty();
    int restarts = 0;
    // Nothing was dug since the room count and the changed box were last looked at: on most passes nothing is, and
    // neither can have changed.
    bool settled = false;
    // The list of diggable walls, which only the refresh below changes.
    const WallCell* walls = nullptr;
    int wall_count = 0;
    for (int pass = 0; pass < DIG_PASSES; ++pass)
    {
        if (!settled && room_count >= max_rooms)
            break;
        if (pass > DIG_PASSES - 100 && room_count < MIN_ROOMS)
        {
            if (restarts == MAX_DIG_RESTARTS)
            {
                Orvane::log_message(Orvane::LogLevel_Warning,
                                    Orvane::format_string("Floor %i has only %i rooms; the map has no space for more",
                                                          params->floor_index, room_count));
                break;
            }
            ++restarts;
            pass = 0;
        }

        if (!settled)
        {
            if (changed_left <= changed_right)
            {
                refresh_walls(changed_left - 1, changed_top - 1, changed_right + 1, changed_bottom + 1);
                changed_left = 0, changed_right = -1;
            }
            walls = wall_cells.data();
            wall_count = static_cast<int>(wall_cells.size());
            settled = true;
        }
        // A uniform pick among the diggable walls: what drawing random cells until one is such a wall gives.
        if (wall_count == 0)
            continue;
        dug_wall = walls[draws.random_int(0, wall_count - 1)];
        // What is dug starts from the cell past the wall, in the wall's direction. Read from dug_wall where it is
        // used: held in locals, the wall's fields were stored aside on every pass for the few that dig.
        const int direction = dug_wall.direction;
        const auto start_of_feature = [&]() __attribute__((always_inline))
        { return Orvane::Vector2<int>(dug_wall.x + STEP_X[direction], dug_wall.y + STEP_Y[direction]); };

        if (draws.random_int(0, 100) > room_chance)
        {
            const Orvane::Vector2<int> from = start_of_feature();
            draws.store();
            const bool dug = make_corridor(from.x, from.y, params->corridor_max_length, direction);
            draws.load();
            if (dug)
            {
                const int x = dug_wall.x;
                const int y = dug_wall.y;
                descriptor->grid[x][y].type = Tile_Walkable;
                mark_changed(x, y, x, y);
                settled = false;
            }
            continue;
        }

        bool hidden = false;
        int result = 0;
        const int r = quotas_left ? draws.random_int(0, 100) : draws.random_int(0, 85);
        if (r > 85)
        {
            const int entry = draws.random_int(0, static_cast<int>(quota_list.size()) - 1);
            TemplateShape* shape = random_shape(quota_list[entry].first);
            if (shape == nullptr)
                continue;
            const Orvane::Vector2<int> from = start_of_feature();
            result = try_template(from.x, from.y, *shape, direction, draws);
            if (result == 0)
                continue;
            hidden = shape->hidden;
            if (shape->room->room_type == Room_DungeonEntrance)
                entrance_room = room_count - 1;
            quota_list[entry].second -= 1;
            if (quota_list[entry].second <= 0)
            {
                quota_list.erase(quota_list.begin() + entry);
                quotas_left = !quota_list.empty();
            }
        }
        else if (r > 45)
        {
            TemplateShape* chosen = nullptr;
            for (int draw = 0; draw < REGULAR_TEMPLATE_DRAWS && chosen == nullptr; ++draw)
            {
                if (regular_count == 0)
                    break;
                TemplateShape* candidate = &shapes[regular_first + draws.random_int(0, regular_count - 1)];
                if (draws.chance(candidate->probability))
                    chosen = candidate;
            }
            if (chosen == nullptr)
                continue;
            const Orvane::Vector2<int> from = start_of_feature();
            result = try_template(from.x, from.y, *chosen, direction, draws);
        }
        else
        {
            // The size is drawn first, as try_room draws it; the cell it starts from is read only then.
            const int w = draws.random_int(min_room.x, max_room.x);
            const int h = draws.random_int(min_room.y, max_room.y);
            const Orvane::Vector2<int> from = start_of_feature();
            result = try_room_of_size(from.x, from.y, w, h, direction) ? 1 : 0;
        }

        if (result != 0)
        {
            const int x = dug_wall.x;
            const int y = dug_wall.y;
            const int dx = STEP_X[direction];
            const int dy = STEP_Y[direction];
            descriptor->grid[x][y].type = Tile_Door;
            DungeonProp* door = new DungeonProp(Object_Door, "door");
            door->tile = Orvane::Vector2<int>(x, y);
            if (hidden)
            {
                draws.store();
                lock_door(*door);
                draws.load();
            }
            descriptor->props.push_back(door);
            descriptor->grid[x + dx][y + dy].type = Tile_Walkable;
            mark_changed(std::min(x, x + dx), std::min(y, y + dy), std::max(x, x + dx), std::max(y, y + dy));
            settled = false;
        }
    }
    dug_wall = WallCell{-1, -1, -1};
}

bool DungeonGenerator::build_refused() const
{
    // The floor cell that made the wall diggable is where a hero would step through it from.
    const int direction = dug_wall.direction;
    return direction >= 0 && holds_blocking_object(dug_wall.x - STEP_X[direction], dug_wall.y - STEP_Y[direction]);
}

bool DungeonGenerator::holds_blocking_object(int x, int y) const
{
    return inside(x, y) && object_cells[static_cast<std::size_t>(x) * descriptor->size.y + y] != 0;
}

void DungeonGenerator::mark_changed(int left, int top, int right, int bottom)
{
    if (left <= plain_right && right >= plain_left && top <= plain_bottom && bottom >= plain_top)
        plain_left = 0, plain_right = -1;
    if (changed_left > changed_right)
    {
        changed_left = left, changed_top = top, changed_right = right, changed_bottom = bottom;
        return;
    }
    changed_left = std::min(changed_left, left);
    changed_top = std::min(changed_top, top);
    changed_right = std::max(changed_right, right);
    changed_bottom = std::max(changed_bottom, bottom);
}

void DungeonGenerator::refresh_walls(int left, int top, int right, int bottom)
{
    // Walls are picked from inside the outermost ring, as random_int(1, size-2) would draw them.
    const int height = params->size.y;
    left = std::max(left, 1);
    top = std::max(top, 1);
    right = std::min(right, params->size.x - 2);
    bottom = std::min(bottom, height - 2);
    const FloorCell* cells = descriptor->grid.data();
    const std::size_t rows = static_cast<std::size_t>(descriptor->grid.height());
    for (int x = left; x <= right; ++x)
    {
        const FloorCell* column = cells + static_cast<std::size_t>(x) * rows;
        const FloorCell* before = column - rows;
        const FloorCell* after = column + rows;
        int* slots = &wall_slot[static_cast<std::size_t>(x) * height];
        const auto refresh_rows = [&](int first, int last) __attribute__((always_inline))
        {
            for (int y = first; y <= last; ++y)
            {
                const int direction = dig_direction(before, column, after, y);
                int& slot = slots[y];
                if (direction >= 0)
                {
                    // A wall already listed keeps its place: the order of the list is part of what the draws pick.
                    if (slot < 0)
                    {
                        slot = static_cast<int>(wall_cells.size());
                        wall_cells.push_back(WallCell{x, y, direction});
                    }
                    else
                    {
                        wall_cells[static_cast<std::size_t>(slot)].direction = direction;
                    }
                }
                else if (slot >= 0)
                {
                    const WallCell last_wall = wall_cells.back();
                    wall_cells[static_cast<std::size_t>(slot)] = last_wall;
                    wall_slot[static_cast<std::size_t>(last_wall.x) * height + last_wall.y] = slot;
                    wall_cells.pop_back();
                    slot = -1;
                }
            }
        };
        // Over a room's plain floor only the rows above and below it can change.
        if (x >= plain_left && x <= plain_right)
        {
            refresh_rows(top, std::min(bottom, plain_top - 1));
            refresh_rows(std::max(top, plain_bottom + 1), bottom);
        }
        else
        {
            refresh_rows(top, bottom);
        }
    }
    plain_left = 0, plain_right = -1;
}

void DungeonGenerator::filled_up_to_date()
{
    if (filled_stale_x < descriptor->size.x && filled_stale_y < descriptor->size.y)
        refresh_filled();
}

void DungeonGenerator::refresh_filled()
{
    // Column by column from the stale corner: each entry is the one to its left plus the column's cells so far.
    const int width = descriptor->size.x;
    const int height = descriptor->size.y;
    std::uint16_t* sums = filled_sums.data();
    const int rows = filled_column_size;
    for (int x = filled_stale_x; x < width; ++x)
    {
        const std::span<const FloorCell> column = std::as_const(descriptor->grid)[x];
        std::uint16_t* previous = sums + static_cast<std::size_t>(x) * rows;
        std::uint16_t* current = previous + rows;
        int in_column = current[filled_stale_y] - previous[filled_stale_y];
        for (int y = filled_stale_y; y < height; ++y)
        {
            in_column += column[y].type != Tile_Empty ? 1 : 0;
            current[y + 1] = static_cast<std::uint16_t>(previous[y + 1] + in_column);
        }
    }
    filled_stale_x = width;
    filled_stale_y = height;
}

void DungeonGenerator::fill_box(int left, int top, int right, int bottom)
{
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    const int column_size = box_column_size(h);
    filled_box.resize(static_cast<std::size_t>(w + 1) * column_size);
    // Column k of a full box is k times column 1, which counts one cell a row down to row h.
    std::uint16_t* one_column = &filled_box[static_cast<std::size_t>(column_size)];
    for (int j = 0; j < column_size; ++j)
        one_column[j] = static_cast<std::uint16_t>(std::min(j, h));
    for (int k = 0; k <= w; ++k)
        scale_run(&filled_box[static_cast<std::size_t>(k) * column_size], one_column, column_size, k);
    add_filled_box(left, top, w, h);
}

void DungeonGenerator::add_filled_box(int left, int top, int w, int h)
{
    const int width = descriptor->size.x;
    const int height = descriptor->size.y;
    if (filled_stale_x < width && filled_stale_y < height)
    {
        mark_filled(left, top);
        return;
    }
    // Entry (x, y) counts the cells left of column x and above row y: it grows by the part of the box there. Past
    // the box's last row that part no longer changes down the column, and past its last column not at all. Both
    // runs are added in whole vectors: the box's counts go on with their total down to the end of the last
    // vector, and a column of the table has room past its last row for what the last vector writes there.
    const int column_size = box_column_size(h);
    const int box_rows = whole_lanes(h);
    for (int x = left + 1; x <= width; ++x)
    {
        std::uint16_t* column = &filled_sums[static_cast<std::size_t>(x) * filled_column_size];
        const std::uint16_t* counts = &filled_box[static_cast<std::size_t>(std::min(x - left, w)) * column_size];
        add_runs(column + top + 1, counts + 1, box_rows);
        const int below = height - top - box_rows;
        if (below > 0)
            add_to_run(column + top + box_rows + 1, whole_lanes(below), counts[h]);
    }
}

void DungeonGenerator::mark_filled(int left, int top)
{
    filled_stale_x = std::min(filled_stale_x, std::max(left, 0));
    filled_stale_y = std::min(filled_stale_y, std::max(top, 0));
}

bool DungeonGenerator::get_entry_point(FloorRoomDescriptor& room, int side, Orvane::Vector2<int>& out)
{
    // Computed once per template into its working list (four sides, (-1, -1) for none): the digging tries
    // templates thousands of times a floor.
    if (room.entry_points.size() != 4)
        find_entry_points(room);
    if (side < 0 || side > 3 || room.entry_points[side].x < 0)
        return false;
    out = room.entry_points[side];
    return true;
}

void DungeonGenerator::find_entry_points(FloorRoomDescriptor& room)
{
    room.entry_points.assign(4, Orvane::Vector2<int>(-1, -1));
    const int width = static_cast<int>(room.grid.size());
    for (int row_side = 0; row_side < 2; ++row_side)
    {
        const int row = row_side == 0 ? 0 : room.size.y - 1;
        for (int i = 0; i < width && row >= 0; ++i)
        {
            if (row < static_cast<int>(room.grid[i].size()) && room.grid[i][row].type == Tile_Door)
                room.entry_points[row_side] = Orvane::Vector2<int>(i, row);
        }
    }
}

int DungeonGenerator::place_template(int x, int y, FloorRoomDescriptor& room, int direction)
{
    filled_up_to_date();
    Orvane::RandomDraws draws;
    TemplateShape shape = shape_of(room);
    return try_template(x, y, shape, direction, draws);
}

DungeonGenerator::TemplateShape DungeonGenerator::shape_of(FloorRoomDescriptor& room)
{
    TemplateShape shape;
    shape.room = &room;
    shape.probability = room.probability;
    shape.w = room.size.x;
    shape.h = room.size.y;
    shape.hidden = room.room_type == Room_Hidden;
    // A template without cells, or with fewer columns than its width, is never placed: it keeps no doorway.
    if (shape.w > 0 && shape.h > 0 && static_cast<int>(room.grid.size()) >= shape.w)
    {
        if (room.entry_points.size() != 4)
            find_entry_points(room);
        shape.entry_x[0] = room.entry_points[0].x;
        shape.entry_x[1] = room.entry_points[1].x;
    }
    return shape;
}

bool DungeonGenerator::entry_is_open(const FloorRoomDescriptor& room, int side, int entry_x)
{
    const int h = room.size.y;
    if (entry_x < 0 || h < 2)
        return false;
    const int doorway = side == 0 ? 0 : h - 1;
    const int inward = side == 0 ? 1 : h - 2;
    if (!room.grid.contains(entry_x, inward) || room.grid[entry_x][inward].type != Tile_Walkable)
        return false;
    for (const DungeonProp* record : room.props)
    {
        Orvane::Vector2<int> footprint;
        if (!FloorReachability::blocks_walking(*record, footprint))
            continue;
        const Orvane::Vector2<int>& tile = record->tile;
        for (const int y : {doorway, inward})
        {
            if (entry_x >= tile.x && entry_x < std::int64_t{tile.x} + std::max(footprint.x, 1) && y >= tile.y &&
                y < std::int64_t{tile.y} + std::max(footprint.y, 1))
                return false;
        }
    }
    return true;
}

// Inline into the digging, which tries a template or a room on most of its passes and sees most of them refused:
// what refuses them is kept short, and what places them is not inlined.
int DungeonGenerator::try_template(int x, int y, TemplateShape& shape, int direction, Orvane::RandomDraws& draws)
{
    if (shape.hidden && inside(x, y) && descriptor->grid[x][y].reserved != 0)
        return 0;
    // Direction 1 attaches the template by its top doorway, any other by its bottom one.
    const int entry_x = shape.entry_x[direction == 1 ? 0 : 1];
    if (entry_x < 0)
        return 0;
    const int w = shape.w;
    const int h = shape.h;
    const Orvane::Vector2<int> origin(x - entry_x, direction == 1 ? y : y - h + 1);
    // The box is looked at row by row: the first cell outside the map turns the template into a rectangle room,
    // unless a cell before it in that order is not empty. Rows below the map come after every row on it; columns
    // past the right edge are met at the end of the first row.
    const int width = descriptor->size.x;
    const int height = descriptor->size.y;
    if (!inside(origin.x, origin.y))
        return try_room(x, y, params->min_room_size, params->max_room_size.x, params->max_room_size.y, direction,
                        draws)
                   ? 1
                   : 0;
    const int right = origin.x + w - 1;
    const int bottom = origin.y + h - 1;
    if (right >= width)
    {
        if (count_filled(origin.x, origin.y, width - 1, origin.y) != 0)
            return 0;
        return try_room(x, y, params->min_room_size, params->max_room_size.x, params->max_room_size.y, direction,
                        draws)
                   ? 1
                   : 0;
    }
    if (count_filled(origin.x, origin.y, right, std::min(bottom, height - 1)) != 0)
        return 0;
    if (bottom >= height)
        return try_room(x, y, params->min_room_size, params->max_room_size.x, params->max_room_size.y, direction,
                        draws)
                   ? 1
                   : 0;
    // Only now, where it would be built: everything before drew as it always did.
    if (build_refused())
        return 0;
    const int side = direction == 1 ? 0 : 1;
    if (shape.entry_open[side] < 0)
        shape.entry_open[side] = entry_is_open(*shape.room, side, entry_x) ? 1 : 0;
    if (shape.entry_open[side] == 0)
        return 0;
    // Chests in the template draw whether they are locked.
    draws.store();
    copy_template(*shape.room, origin);
    draws.load();
    return 1;
}

void DungeonGenerator::copy_template(const FloorRoomDescriptor& room, const Orvane::Vector2<int>& origin)
{
    // try_template placed the whole box on the map. The table of filled cells is counted as the cells are written:
    // the template may leave some of them empty.
    const int w = room.size.x;
    const int h = room.size.y;
    const bool hidden = room.room_type == Room_Hidden;
    final_room_placed = final_room_placed || room.room_type == Room_FinalBoss;
    const int column_size = box_column_size(h);
    filled_box.assign(static_cast<std::size_t>(w + 1) * column_size, 0);
    for (int i = 0; i < w; ++i)
    {
        const std::span<const FloorCell> source = std::as_const(room.grid)[i];
        const int source_rows = static_cast<int>(source.size());
        FloorCell* column = descriptor->grid[origin.x + i].data() + origin.y;
        const std::uint16_t* before = &filled_box[static_cast<std::size_t>(i) * column_size];
        std::uint16_t* counts = &filled_box[static_cast<std::size_t>(i + 1) * column_size];
        int in_column = 0;
        for (int j = 0; j < h; ++j)
        {
            TileType type = j < source_rows ? source[j].type : Tile_Wall;
            if (type == Tile_Door)
                type = Tile_Wall;
            FloorCell& cell = column[j];
            cell.type = type;
            cell.room = room_count;
            if (hidden)
                cell.reserved = 1;
            if (type == Tile_StairsDown || type == Tile_StairsUp)
                descriptor->stairs.emplace_back(Orvane::Vector2<int>(origin.x + i, origin.y + j),
                                                type == Tile_StairsUp);
            in_column += type != Tile_Empty ? 1 : 0;
            counts[j + 1] = static_cast<std::uint16_t>(before[j + 1] + in_column);
        }
        std::fill(counts + h + 1, counts + column_size, counts[h]);
    }
    mark_changed(origin.x, origin.y, origin.x + w - 1, origin.y + h - 1);
    add_filled_box(origin.x, origin.y, w, h);
    for (const DungeonProp* record : room.props)
    {
        std::string only_on;
        if (record->get_string("restrict_to_floor", only_on) && only_on != descriptor->theme_name)
            continue;
        DungeonProp* copy = record->clone();
        copy->tile = Orvane::Vector2<int>(record->tile.x + origin.x, record->tile.y + origin.y);
        if (copy->type == Object_TreasureChest)
            lock_chest(*copy);
        descriptor->props.push_back(copy);
        Orvane::Vector2<int> footprint;
        if (!FloorReachability::blocks_walking(*copy, footprint))
            continue;
        const int height = descriptor->size.y;
        // A template placed without make_layout (the tests place them on grids of their own).
        if (object_cells.size() != static_cast<std::size_t>(descriptor->size.x) * height)
            object_cells.assign(static_cast<std::size_t>(descriptor->size.x) * height, 0);
        // In 64 bits: a record or a definition from outside may hold any number.
        const int right = static_cast<int>(
            std::min<std::int64_t>(std::int64_t{copy->tile.x} + std::max(footprint.x, 1), descriptor->size.x));
        const int bottom =
            static_cast<int>(std::min<std::int64_t>(std::int64_t{copy->tile.y} + std::max(footprint.y, 1), height));
        for (int x = std::max(copy->tile.x, 0); x < right; ++x)
        {
            for (int y = std::max(copy->tile.y, 0); y < bottom; ++y)
                object_cells[static_cast<std::size_t>(x) * height + y] = 1;
        }
    }
    room_count += 1;
}

bool DungeonGenerator::make_room(int x, int y, int max_width, int max_height, int direction)
{
    filled_up_to_date();
    Orvane::RandomDraws draws;
    return try_room(x, y, params->min_room_size, max_width, max_height, direction, draws);
}

bool DungeonGenerator::try_room(int x, int y, Orvane::Vector2<int> min_size, int max_width, int max_height, int direction,
                                 Orvane::RandomDraws& draws)
{
    const int w = draws.random_int(min_size.x, max_width);
    const int h = draws.random_int(min_size.y, max_height);
    return try_room_of_size(x, y, w, h, direction);
}

bool DungeonGenerator::try_room_of_size(int x, int y, int w, int h, int direction)
{
    if (w <= 0 || h <= 0)
        return false;
    int left = 0;
    int top = 0;
    switch (direction)
    {
    case 1:
        left = x - w / 2, top = y;
        break;
    case 2:
        left = x - w + 1, top = y - h / 2;
        break;
    case 3:
        left = x, top = y - h / 2;
        break;
    default:
        left = x - w / 2, top = y - h + 1;
        break;
    }
    // The box on the map (w and h are positive, so its two corners tell) and empty.
    const int right = left + w - 1;
    const int bottom = top + h - 1;
    if (left < 0 || top < 0 || right >= descriptor->size.x || bottom >= descriptor->size.y ||
        count_filled(left, top, right, bottom) != 0 || build_refused())
        return false;
    build_room(left, top, w, h);
    return true;
}

void DungeonGenerator::build_room(int left, int top, int w, int h)
{
    // Column by column: the first and the last are wall, every other one is floor between a wall at each end.
    // The room is read into a local, which the cells' writes cannot change for all the compiler knows.
    const int room = room_count;
    const int right = left + w - 1;
    const int bottom = top + h - 1;
    for (int i = left; i <= right; ++i)
    {
        FloorCell* column = descriptor->grid[i].data();
        const TileType middle = i == left || i == right ? Tile_Wall : Tile_Walkable;
        for (int j = top; j <= bottom; ++j)
        {
            column[j].type = middle;
            column[j].room = room;
        }
        column[top].type = Tile_Wall;
        column[bottom].type = Tile_Wall;
    }
    mark_changed(left, top, right, bottom);
    if (w > 2 && h > 2)
        plain_left = left + 1, plain_top = top + 1, plain_right = right - 1, plain_bottom = bottom - 1;
    fill_box(left, top, right, bottom);
    room_count += 1;
}

bool DungeonGenerator::make_corridor(int x, int y, int max_length, int direction)
{
    const int length = Orvane::random_int(params->corridor_min_length, max_length);
    int dx = 0;
    int dy = -1;
    if (direction == 1)
        dx = 0, dy = 1;
    else if (direction == 2)
        dx = -1, dy = 0;
    else if (direction == 3)
        dx = 1, dy = 0;
    for (int k = 0; k < length; ++k)
    {
        const int cx = x + dx * k;
        const int cy = y + dy * k;
        if (!inside(cx, cy) || descriptor->grid[cx][cy].type != Tile_Empty)
            return false;
    }
    if (length <= 0 || build_refused())
        return false;
    for (int k = 0; k < length; ++k)
        write_cell(x + dx * k, y + dy * k, Tile_Walkable, room_count);
    const int end_x = x + dx * (length - 1);
    const int end_y = y + dy * (length - 1);
    fill_box(std::min(x, end_x), std::min(y, end_y), std::max(x, end_x), std::max(y, end_y));
    room_count += 1;
    return true;
}

void DungeonGenerator::set_cell(int x, int y, TileType type, int room)
{
    if (inside(x, y) && (descriptor->grid[x][y].type == Tile_Empty) != (type == Tile_Empty))
        mark_filled(x, y);
    write_cell(x, y, type, room);
}

void DungeonGenerator::write_cell(int x, int y, TileType type, int room)
{
    if (!inside(x, y))
        return;
    FloorCell& cell = descriptor->grid[x][y];
    cell.type = type;
    mark_changed(x, y, x, y);
    if (room != -1)
        cell.room = room;
    if (type == Tile_StairsDown || type == Tile_StairsUp)
        descriptor->stairs.emplace_back(Orvane::Vector2<int>(x, y), type == Tile_StairsUp);
}

int DungeonGenerator::count_non_floor_around(int x, int y) const
{
    int floor = 0;
    for (int dx = -1; dx <= 1; ++dx)
    {
        for (int dy = -1; dy <= 1; ++dy)
        {
            if ((dx != 0 || dy != 0) && inside(x + dx, y + dy) &&
                descriptor->grid[x + dx][y + dy].type == Tile_Walkable)
                ++floor;
        }
    }
    return 8 - floor;
}

int DungeonGenerator::count_non_floor_beside_edge(int x, int y) const
{
    static const int OFFSETS[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    int floor = 0;
    for (const auto& offset : OFFSETS)
    {
        if (inside(x + offset[0], y + offset[1]) &&
            descriptor->grid[x + offset[0]][y + offset[1]].type == Tile_Walkable)
            ++floor;
    }
    return 4 - floor;
}

bool DungeonGenerator::is_area_free(std::uint8_t* const* grid, int x, int y, int w, int h) const
{
    for (int i = x; i < x + w; ++i)
    {
        for (int j = y; j < y + h; ++j)
        {
            if (!inside(i, j) || grid[i][j] != 0 || descriptor->grid[i][j].type != Tile_Walkable)
                return false;
        }
    }
    return true;
}

void DungeonGenerator::take_area(int x, int y, int w, int h)
{
    // Template records may lie outside their template and footprints may reach past the edge: clip the marks.
    for (int i = x < 0 ? 0 : x; i < x + w && i < occupancy_size.x; ++i)
    {
        for (int j = y < 0 ? 0 : y; j < y + h && j < occupancy_size.y; ++j)
            occupancy[i][j] = 1;
    }
}

void DungeonGenerator::mark_existing_records()
{
    if (params->size.x != occupancy_size.x || params->size.y != occupancy_size.y)
    {
        occupancy_size = params->size;
        occupancy_cells.assign(static_cast<std::size_t>(occupancy_size.x) * occupancy_size.y, 0);
        occupancy.resize(occupancy_size.x);
        for (int x = 0; x < occupancy_size.x; ++x)
            occupancy[x] = occupancy_cells.data() + static_cast<std::size_t>(x) * occupancy_size.y;
    }
    std::fill(occupancy_cells.begin(), occupancy_cells.end(), 0);
    for (const DungeonProp* record : descriptor->props)
    {
        Orvane::Vector2<int> footprint(1, 1);
        if (record->type != Object_Item && Database::instance != nullptr)
        {
            if (const ObjectDefinition* definition = Database::instance->find_object_def(record->name))
                footprint = definition->tile_size;
        }
        take_area(record->tile.x, record->tile.y, footprint.x, footprint.y);
    }
}

void DungeonGenerator::lock_door(DungeonProp& door)
{
    door.add("locked", "1");
    door.add("puzzle", "1");
    const int count = Orvane::random_int(1, 2);
    door.add("puzzle_count", std::to_string(count).c_str());
    for (int k = 0; k < count; ++k)
    {
        const std::string key = "key_item" + std::to_string(Orvane::random_int(1, 5));
        door.add(("key" + std::to_string(k)).c_str(), key.c_str());
    }
}

void DungeonGenerator::lock_chest(DungeonProp& chest)
{
    if (!Orvane::random_chance(0.2f))
        return;
    // Both pairs in one growth of each list: a template's chest is a copy whose lists are just big enough.
    chest.keys.reserve(chest.keys.size() + 2);
    chest.values.reserve(chest.values.size() + 2);
    chest.add("required_key", ("key_item" + std::to_string(Orvane::random_int(1, 5))).c_str());
    chest.add("is_locked", "1");
}
} // namespace Murkhollow
