// The population half of DungeonGenerator: everything placed after the layout, as cells (stairs) and records.
#include "game/world/DungeonGenerator.h"

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/FloorTheme.h"
#include "game/data/ItemDefinition.h"
#include "game/data/ObjectDefinition.h"
#include "game/rules/Ability.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GhostData.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>

namespace Murkhollow
{
namespace
{
constexpr int ITEM_KIND_LIMIT = 20;
// Repeated kinds and failed chances use up these attempts; excluded kinds are counted apart,
// against ITEM_KIND_REDRAWS.
constexpr int ITEM_KIND_ATTEMPTS = 100;
constexpr int GHOST_TRIES = 100;

std::string number(int value)
{
    return std::to_string(value);
}

// Money, food, drink, books, keys and quest items never lie about on a floor.
bool excluded_floor_item(int item_type)
{
    switch (item_type)
    {
    case ItemType_Money:
    case ItemType_Drink:
    case ItemType_Eat:
    case ItemType_Book:
    case ItemType_Key:
    case ItemType_Quest:
        return true;
    default:
        return false;
    }
}

// place_hero_ghost asks this twice, once to count the loot and once to write it, so both passes
// must use the same test or the count and the keys would disagree.
bool ghost_loot(int item_type)
{
    return item_type == ItemType_Regular || item_type == ItemType_Eat || item_type == ItemType_Drink ||
           item_type == ItemType_Treasure;
}
} // namespace

// Reads the grid without a bounds check, so the cell must lie on the map; cells from draw_cell do.
bool DungeonGenerator::outside_entrance(int x, int y) const
{
    return descriptor->grid[x][y].room != entrance_room;
}

bool DungeonGenerator::is_walkable(int x, int y) const
{
    return inside(x, y) && descriptor->grid[x][y].type == Tile_Walkable;
}

// Asks for the three wall cells that wrap round the given corner; a neighbour off the map counts
// as no wall. Corner 1 at (5, 5) needs walls at (4, 4), (5, 4) and (4, 5). Any value outside 1 to
// 4 fits everywhere. The cell itself is not looked at, so the caller must test that it is floor.
bool DungeonGenerator::fits_corner(int x, int y, int corner) const
{
    const auto wall = [&](int cx, int cy) { return inside(cx, cy) && descriptor->grid[cx][cy].type == Tile_Wall; };
    switch (corner)
    {
    case 1: // top left
        return wall(x - 1, y - 1) && wall(x, y - 1) && wall(x - 1, y);
    case 2: // top right
        return wall(x, y - 1) && wall(x + 1, y - 1) && wall(x + 1, y);
    case 3: // bottom left
        return wall(x - 1, y) && wall(x - 1, y + 1) && wall(x, y + 1);
    case 4: // bottom right
        return wall(x + 1, y) && wall(x + 1, y + 1) && wall(x, y + 1);
    default:
        return true;
    }
}

// Both bounds are inclusive and leave out the outermost ring: a width of 40 gives x from 1 to 38.
// All eight neighbours of a drawn cell are therefore on the map. Each side of the floor must be at
// least 3 for the range to hold a cell.
Orvane::Vector2<int> DungeonGenerator::draw_cell(Orvane::RandomDraws& draws) const
{
    const int x = draws.random_int(1, params->size.x - 2);
    const int y = draws.random_int(1, params->size.y - 2);
    return Orvane::Vector2<int>(x, y);
}

// Records the shortfall, not the number placed: 3 placed of 5 wanted is passed as 2 and 5 and
// reads "2 of 5". Nothing is recorded when nothing is missing.
void DungeonGenerator::note_left_out(int missing, int wanted, const std::string& what)
{
    if (missing > 0)
        left_out.push_back(Orvane::format_string("%i of %i %s", missing, wanted, what.c_str()));
}

// Places the stairs down first, then the stairs up, by drawing random cells until one fits. Each
// stair has its own budget of draws, so one that finds no cell does not stop the next from trying.
void DungeonGenerator::place_stairs()
{
    const int cell_draws = CELL_DRAWS_PER_CELL * params->size.x * params->size.y;
    Orvane::RandomDraws draws;
    for (const bool up : {false, true})
    {
        const int wanted = up ? params->up_stairs : params->down_stairs;
        int placed = 0;
        for (int stair = 0; stair < wanted; ++stair)
        {
            for (int draw = 0; draw < cell_draws; ++draw)
            {
                const Orvane::Vector2<int> cell = draw_cell(draws);
                if (!outside_entrance(cell.x, cell.y) || count_non_floor_around(cell.x, cell.y) != 0 ||
                    is_taken(cell.x, cell.y) || descriptor->grid[cell.x][cell.y].reserved != 0)
                    continue;
                // The new tile type keeps the cell from passing later tests for Tile_Walkable, and
                // the taken mark keeps it from passing is_taken; placements rely on one or both.
                set_cell(cell.x, cell.y, up ? Tile_StairsUp : Tile_StairsDown, -1);
                take_area(cell.x, cell.y, 1, 1);
                ++placed;
                break;
            }
        }
        note_left_out(wanted - placed, wanted, up ? "stairs up" : "stairs down");
    }
}

// Sorts the walkable cells into one list per room, then gives each room a random number of slots
// in proportion to its size and tries to fill each slot with a decoration that suits the walls
// around its cell.
void DungeonGenerator::place_decorations()
{
    if (Database::instance == nullptr)
        return;
    const std::vector<FloorDecoration*> decorations = Database::instance->decorations_for_theme(params->theme_name);
    if (decorations.empty())
        return;

    // Only the inner lists are emptied, so their memory is kept for reuse. The outer list is never
    // shrunk either; surplus rooms stay empty and are skipped below.
    for (std::vector<RoomCell>& cells : room_cells)
        cells.clear();
    if (static_cast<int>(room_cells.size()) < room_count)
        room_cells.resize(static_cast<std::size_t>(room_count));
    // Locals, as the pushes below could otherwise change any of them for all the compiler knows.
    const FloorCell* grid_cells = descriptor->grid.data();
    const std::size_t rows = static_cast<std::size_t>(descriptor->grid.height());
    const int width = params->size.x;
    const int height = params->size.y;
    std::vector<RoomCell>* lists = room_cells.data();
    int lists_count = static_cast<int>(room_cells.size());
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // The grid is stored column by column, so x is multiplied by the height: with 30 rows,
            // cell (2, 5) is at index 65.
            const FloorCell& cell = grid_cells[static_cast<std::size_t>(x) * rows + y];
            if (cell.type != Tile_Walkable || cell.room < 0)
                continue;
            // A room index may lie beyond room_count. Resizing can move the lists, so the pointer
            // and the count must be fetched again before the push.
            if (cell.room >= lists_count)
            {
                room_cells.resize(static_cast<std::size_t>(cell.room) + 1);
                lists = room_cells.data();
                lists_count = static_cast<int>(room_cells.size());
            }
            lists[cell.room].push_back(RoomCell{Orvane::Vector2<int>(x, y)});
        }
    }

    const int last = static_cast<int>(decorations.size()) - 1;
    Orvane::RandomDraws draws;
    int wanted_total = 0;
    int missing = 0;
    // Rooms in the order of their index; a room without floor cells draws nothing.
    for (std::vector<RoomCell>& cells : room_cells)
    {
        if (cells.empty())
            continue;
        const int n = static_cast<int>(cells.size());
        // Integer division sets the upper limit: 49 cells allow 0 to 4 slots, 13 cells allow 0 or
        // 1, and a room of 12 cells or fewer gets none.
        const int slots = draws.random_int(0, (4 * n) / 49);
        wanted_total += slots;
        for (int slot = 0; slot < slots; ++slot)
        {
            bool placed = false;
            // Each retry draws a new kind as well as new cells, so a kind whose corner fits
            // nowhere in the room does not use up the whole slot.
            for (int retry = 0; retry < DECORATION_SLOT_RETRIES && !placed; ++retry)
            {
                const FloorDecoration* chosen = nullptr;
                for (int draw = 0; draw < DECORATION_DRAWS && chosen == nullptr; ++draw)
                {
                    const FloorDecoration* candidate = decorations[draws.random_int(0, last)];
                    // The chance of a decoration is a percentage, so 25 becomes 0.25; items and
                    // common objects pass theirs on undivided.
                    if (draws.chance(static_cast<float>(candidate->prob) / 100.0f))
                        chosen = candidate;
                }
                if (chosen == nullptr)
                    break; // no kind passes its chance: retrying the slot would draw the same way
                for (int draw = 0; draw < DECORATION_CELL_DRAWS && !placed; ++draw)
                {
                    RoomCell& pick = cells[draws.random_int(0, n - 1)];
                    const int x = pick.tile.x;
                    const int y = pick.tile.y;
                    if (pick.used || descriptor->grid[x][y].type != Tile_Walkable || is_taken(x, y) ||
                        !fits_corner(x, y, chosen->corner))
                        continue;
                    DungeonProp* record = new DungeonProp(Object_Decor, chosen->name.c_str());
                    record->tile = pick.tile;
                    descriptor->props.push_back(record);
                    // No area is taken for a decoration, so this flag is what keeps two of them
                    // off one cell. It must be set through the reference into the room's list, not
                    // on a copy.
                    pick.used = true;
                    placed = true;
                }
            }
            if (!placed)
                ++missing;
        }
    }
    note_left_out(missing, wanted_total, "decorations");
}

// Tries to place the number set for one object type, with five tries for each object wanted. A try
// is a cell outside the entrance room; cells inside it are redrawn under their own limit.
void DungeonGenerator::place_counted_objects(ObjectType type, const char* name)
{
    const int wanted = params->type_counts[type];
    // Both 0 and -1 end here, but they differ in place_common_objects: -1 leaves the type to its
    // random draws, while 0 counts as a set number and keeps the type out of them.
    if (5 * wanted <= 0)
        return;
    bool walkable = true;
    if (Database::instance != nullptr)
    {
        if (const ObjectDefinition* definition = Database::instance->find_object_def(name))
            walkable = definition->walkable;
    }
    // An object that blocks the way needs a free ring around it, and the teleport pad gets one
    // even if walkable. A name without a definition is treated as walkable.
    const bool square = !walkable || std::string(name) == "teleport_pad";

    int placed = 0;
    int redraws = 0;
    Orvane::RandomDraws draws;
    for (int tries = 0; placed < wanted && tries < 5 * wanted;)
    {
        const Orvane::Vector2<int> cell = draw_cell(draws);
        if (!outside_entrance(cell.x, cell.y))
        {
            // Free redraws, but a floor that is all entrance would never end.
            if (++redraws >= ENTRANCE_REDRAWS)
                break;
            continue;
        }
        ++tries;
        if (!floor_on_four_sides(cell.x, cell.y) || is_taken(cell.x, cell.y))
            continue;
        // For a square object at (10, 7) the area starts at (9, 6) and covers x 9 to 11 and y 6 to
        // 8. The same area is tested and then taken, so the rings of two such objects cannot
        // overlap.
        const int left = square ? cell.x - 1 : cell.x;
        const int top = square ? cell.y - 1 : cell.y;
        const int side = square ? 3 : 1;
        if (!is_area_free(occupancy.data(), left, top, side, side))
            continue;
        DungeonProp* record = new DungeonProp(type, name);
        record->tile = cell;
        descriptor->props.push_back(record);
        take_area(left, top, side, side);
        ++placed;
    }
    note_left_out(wanted - placed, wanted, name);
}

// Works in three stages: chooses up to ITEM_KIND_LIMIT different kinds, draws one of them by
// weight for each item wanted, then looks for a cell for each pick. The item's chance counts in
// all three stages.
void DungeonGenerator::place_random_items()
{
    if (Database::instance == nullptr || params->random_items <= 0)
        return;
    const std::vector<ItemDefinition*> candidates = Database::instance->item_defs_up_to_level(params->floor_index);
    if (candidates.empty())
        return;

    const int last = static_cast<int>(candidates.size()) - 1;
    const int choices = std::min(static_cast<int>(candidates.size()), ITEM_KIND_LIMIT);
    std::vector<ItemDefinition*> kinds;
    Orvane::RandomDraws draws;
    for (int choice = 0; choice < choices; ++choice)
    {
        int redraws = 0;
        // A choice may run out of attempts and add nothing, so there can be fewer kinds than
        // choices, or none at all.
        for (int attempts = 0; attempts < ITEM_KIND_ATTEMPTS;)
        {
            ItemDefinition* candidate = candidates[draws.random_int(0, last)];
            if (std::find(kinds.begin(), kinds.end(), candidate) != kinds.end())
            {
                // A repeat has to cost an attempt; otherwise the loop could not end once every
                // candidate that can pass is already chosen.
                ++attempts;
                continue;
            }
            if (excluded_floor_item(candidate->item_type))
            {
                // Free redraws, but a list of nothing but excluded kinds would never end.
                if (++redraws >= ITEM_KIND_REDRAWS)
                    break;
                continue;
            }
            if (draws.chance(candidate->prob))
            {
                kinds.push_back(candidate);
                break;
            }
            ++attempts;
        }
    }

    std::vector<int> weights;
    std::int64_t total = 0;
    for (const ItemDefinition* kind : kinds)
    {
        // A chance of 0.25 becomes the weight 25. The weights are saturated and summed in 64 bits,
        // so the total cannot overflow; negative ones add nothing to it.
        weights.push_back(Orvane::saturate_to_int(kind->prob * 100.0f));
        total += std::max(weights.back(), 0);
    }
    if (total <= 0)
    {
        note_left_out(params->random_items, params->random_items, "floor items (no kind to choose)");
        return;
    }
    std::vector<int> picks;
    // The picks are drawn by a function that is not handed the local draws, so their state is
    // stored before the call and loaded after it. Keep the pair around the call.
    draws.store();
    Orvane::random_weighted_picks(picks, params->random_items, weights.data(), static_cast<int>(weights.size()));
    draws.load();

    const int cell_draws = CELL_DRAWS_PER_CELL * params->size.x * params->size.y;
    int placed = 0;
    for (const int pick : picks)
    {
        const ItemDefinition* kind = kinds[pick];
        for (int draw = 0; draw < cell_draws; ++draw)
        {
            const Orvane::Vector2<int> cell = draw_cell(draws);
            // The chance is tested last, so it is drawn only for a cell that fits. An item of
            // chance 0.25 passes over three of four fitting cells on average and may use up its
            // draws.
            if (!outside_entrance(cell.x, cell.y) || descriptor->grid[cell.x][cell.y].type != Tile_Walkable ||
                is_taken(cell.x, cell.y) || !draws.chance(kind->prob))
                continue;
            DungeonProp* record = new DungeonProp(Object_Item, kind->name.c_str());
            record->tile = cell;
            descriptor->props.push_back(record);
            take_area(cell.x, cell.y, 1, 1);
            ++placed;
            break;
        }
    }
    note_left_out(params->random_items - placed, params->random_items, "floor items");
}

// Draws all the monsters by weight first and then looks for cells, with five tries for each
// monster wanted. The two steps are separate, so a lack of room does not change which kinds were
// drawn.
void DungeonGenerator::place_monsters()
{
    std::vector<FloorMonster>* monsters =
        Database::instance != nullptr ? Database::instance->floor_monsters(params->theme_name) : nullptr;
    if (monsters == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("No monsters found for floor number %i", params->floor_index));
        return;
    }
    const int wanted = params->monster_count;
    std::vector<int> counters(monsters->size(), 0);
    std::vector<int> weights;
    std::int64_t total = 0;
    for (const FloorMonster& monster : *monsters)
    {
        weights.push_back(monster.prob);
        total += std::max(monster.prob, 0);
    }

    int placed = 0;
    if (wanted > 0 && total > 0)
    {
        std::vector<int> picks;
        // This call comes before the local draws are made, so it needs no store and load around it
        // as in place_random_items.
        Orvane::random_weighted_picks(picks, wanted, weights.data(), static_cast<int>(weights.size()));
        Orvane::RandomDraws draws;
        for (int tries = 0; tries < 5 * wanted && placed < wanted; ++tries)
        {
            const Orvane::Vector2<int> cell = draw_cell(draws);
            if (is_taken(cell.x, cell.y) || descriptor->grid[cell.x][cell.y].type != Tile_Walkable ||
                !outside_entrance(cell.x, cell.y) || !floor_on_four_sides(cell.x, cell.y))
                continue;
            // The index moves on only when a monster is placed, so an unsuitable cell does not
            // lose the pick; the next cell is tried for the same monster. When tries run out, the
            // picks at the end are the ones dropped.
            const int pick = picks[placed];
            DungeonProp* record = new DungeonProp(Object_Entity, (*monsters)[pick].name.c_str());
            record->tile = cell;
            descriptor->props.push_back(record);
            take_area(cell.x, cell.y, 1, 1);
            ++counters[pick];
            ++placed;
        }
    }
    if (wanted > 0 && !monsters->empty())
        note_left_out(wanted - placed, wanted, total > 0 ? "monsters" : "monsters (every weight 0)");

    // Asking whether the log is listened to in the loop condition saves formatting the lines when
    // nobody reads them. Kinds that were not placed are listed with 0.
    for (std::size_t i = 0; i < monsters->size() && Orvane::log_listened(); ++i)
        Orvane::log_message(Orvane::LogLevel_Info,
                            Orvane::format_string("Spawned %s:%i", (*monsters)[i].name.c_str(), counters[i]));
}

// Writes the ghost's data into one record as text keys and values, with lists stored as a count
// followed by numbered entries. It reads params->ghost without a test, so call it only when a
// ghost is set.
void DungeonGenerator::place_hero_ghost()
{
    const GhostData& ghost = *params->ghost;
    Orvane::Vector2<int> cell;
    bool found = false;
    Orvane::RandomDraws draws;
    for (int tries = 0; tries < GHOST_TRIES && !found; ++tries)
    {
        cell = draw_cell(draws);
        found = !is_taken(cell.x, cell.y) && descriptor->grid[cell.x][cell.y].type == Tile_Walkable &&
                outside_entrance(cell.x, cell.y) && floor_on_four_sides(cell.x, cell.y);
    }
    if (!found)
    {
        left_out.push_back("the hero ghost");
        return;
    }

    // The record is created only once a cell is found, so the early return above has nothing to
    // release.
    DungeonProp* record = new DungeonProp(Object_Entity, "hero_ghost");
    const std::string class_name = hero_class_name(ghost.hero_class);
    record->add("class_type", class_name.c_str());
    record->add("enemy_custom_visual", ("hero_" + class_name).c_str());
    record->add("gold", number(ghost.gold).c_str());
    record->add("level", number(ghost.level).c_str());
    record->add("introduction_talk", "HERO_GHOST_TALK");
    record->add("has_stat", "1");
    for (int i = 0; i < GhostData::STAT_COUNT; ++i)
        record->add(Orvane::format_string("stat%i", i).c_str(), number(ghost.stats[i]).c_str());

    if (!ghost.abilities.empty())
    {
        record->add("abilities", number(static_cast<int>(ghost.abilities.size())).c_str());
        for (std::size_t i = 0; i < ghost.abilities.size(); ++i)
        {
            // A null ability still gets its numbered key, so the entries match the count written
            // above.
            const std::string ability = ghost.abilities[i] != nullptr ? ghost.abilities[i]->name : "";
            record->add(Orvane::format_string("ability_%i", static_cast<int>(i)).c_str(), ability.c_str());
        }
    }
    if (!ghost.inventory.empty())
    {
        const auto is_loot = [](const ItemProp& item) { return ghost_loot(item.item_type); };
        const int loot = static_cast<int>(std::count_if(ghost.inventory.begin(), ghost.inventory.end(), is_loot));
        // Holds the number of loot items, not the size of the inventory, and may be 0. A regular
        // item, a key and a drink give a count of 2 with entries 0 and 1, as the index below moves
        // on only for loot.
        record->add("custom_loot", number(loot).c_str());
        int index = 0;
        for (const ItemProp& item : ghost.inventory)
        {
            if (ghost_loot(item.item_type))
                record->add(Orvane::format_string("custom_loot_item%i", index++).c_str(), item.name.c_str());
        }
    }
    if (!ghost.equipment.empty())
    {
        record->add("custom_loot_equipment", number(static_cast<int>(ghost.equipment.size())).c_str());
        for (std::size_t i = 0; i < ghost.equipment.size(); ++i)
        {
            const ItemProp& piece = ghost.equipment[i];
            // The first piece is stored under cle_0_name and cle_0_props_count, and its first
            // property under cle_0_prop0 and cle_0_value0.
            const std::string prefix = "cle_" + number(static_cast<int>(i));
            record->add((prefix + "_name").c_str(), piece.name.c_str());
            record->add((prefix + "_props_count").c_str(), number(static_cast<int>(piece.keys.size())).c_str());
            for (std::size_t j = 0; j < piece.keys.size(); ++j)
            {
                const int n = static_cast<int>(j);
                record->add(Orvane::format_string("%s_prop%i", prefix.c_str(), n).c_str(), piece.keys[j].c_str());
                // The loop runs over the keys alone, so each piece must hold at least as many
                // values as keys.
                record->add(Orvane::format_string("%s_value%i", prefix.c_str(), n).c_str(), piece.values[j].c_str());
            }
        }
    }

    record->tile = cell;
    descriptor->props.push_back(record);
    take_area(cell.x, cell.y, 1, 1);
    Orvane::log_message(Orvane::LogLevel_Info, Orvane::format_string("Spawned Ghost on floor:%i", params->floor_index));
}

// Here max_objects limits the cells drawn, not the objects placed: an unsuitable cell, a failed
// chance or a blocked area each cost an attempt, so the floor usually ends up with fewer.
void DungeonGenerator::place_common_objects()
{
    if (Database::instance == nullptr || params->max_objects <= 0)
        return;
    const std::vector<ObjectDefinition*> candidates = Database::instance->object_defs_for_group(descriptor->theme_name);
    if (candidates.empty())
        return;
    // A type outside the table has no number set for it and so is not counted; the range test must
    // come first, as it guards the index.
    const auto counted = [&](const ObjectDefinition* definition)
    {
        return definition->type >= 0 && definition->type < FloorGenParams::OBJECT_TYPE_COUNT &&
               params->type_counts[definition->type] != -1;
    };
    const auto drawable = [&](const ObjectDefinition* definition)
    { return !counted(definition) && definition->prob != 0.0f; };
    // Every candidate counted or never chosen: the redraws below would never end.
    if (std::none_of(candidates.begin(), candidates.end(), drawable))
    {
        left_out.push_back("common objects (every candidate counted or of chance 0)");
        return;
    }

    const int last = static_cast<int>(candidates.size()) - 1;
    // A drawn cell lies off the outermost ring of a map the grid and the occupancy were both made for, so its four
    // neighbours and its own mark are read straight, without the bounds checks of floor_on_four_sides and
    // is_taken: this loop draws a cell a thousand times and more a floor.
    assert(descriptor->grid.width() == params->size.x && descriptor->grid.height() == params->size.y &&
           occupancy_size.x == params->size.x && occupancy_size.y == params->size.y &&
           "make_layout and mark_existing_records fit both to the floor's size");
    const std::ptrdiff_t rows = descriptor->grid.height();
    const FloorCell* cells = descriptor->grid.data();
    const std::uint8_t* taken = occupancy_cells.data();
    const auto open_and_free = [&](const Orvane::Vector2<int>& at) __attribute__((always_inline))
    {
        // The grid and the occupancy share this column-by-column index. With 30 rows, cell (4, 7)
        // is 127, and its neighbours are 97 and 157 across, 126 and 128 along the column.
        const std::ptrdiff_t index = at.x * rows + at.y;
        return floor_on_four_sides(cells + index, rows) && taken[index] == 0;
    };
    Orvane::RandomDraws draws;
    for (int attempts = 0; attempts < params->max_objects;)
    {
        const Orvane::Vector2<int> cell = draw_cell(draws);
        if (!open_and_free(cell))
        {
            ++attempts;
            continue;
        }
        const ObjectDefinition* chosen = nullptr;
        // Counted kinds and those of chance 0 are drawn again, up to a limit, as one drawable
        // candidate among many may take long to hit. If none turns up, the attempt is spent.
        for (int redraw = 0; redraw < OBJECT_REDRAWS && chosen == nullptr; ++redraw)
        {
            const ObjectDefinition* candidate = candidates[draws.random_int(0, last)];
            if (drawable(candidate))
                chosen = candidate;
        }
        ++attempts;
        if (chosen == nullptr || !draws.chance(chosen->prob))
            continue;
        const int sx = chosen->tile_size.x;
        const int sy = chosen->tile_size.y;
        // A blocking object needs a ring of one cell around its whole size: one of 2 by 1 at (10,
        // 7) takes 4 by 3 cells from (9, 6). A walkable one takes just its own tiles.
        const int left = chosen->walkable ? cell.x : cell.x - 1;
        const int top = chosen->walkable ? cell.y : cell.y - 1;
        const int w = chosen->walkable ? sx : sx + 2;
        const int h = chosen->walkable ? sy : sy + 2;
        if (!is_area_free(occupancy.data(), left, top, w, h))
            continue;
        DungeonProp* record = new DungeonProp(static_cast<ObjectType>(chosen->type), chosen->name.c_str());
        record->tile = cell;
        if (record->type == Object_TreasureChest)
        {
            // lock_chest is not handed the local draws either, so it gets the same store and load
            // around it.
            draws.store();
            lock_chest(*record);
            draws.load();
        }
        descriptor->props.push_back(record);
        take_area(left, top, w, h);
    }
}

// Drops piles of random size until their sum reaches the set amount or the tries run out. The last
// pile is not cut down, so the sum may exceed the amount by less than one pile.
void DungeonGenerator::place_gold()
{
    const int total = params->gold;
    if (total <= 0)
        return;
    const int level = params->floor_index;
    // The total comes from a setting that may hold any number: the piles are drawn at most as often as the floor's
    // other placements draw cells, so a huge setting still ends at once.
    const std::int64_t allowed =
        std::min<std::int64_t>(2 * static_cast<std::int64_t>(total),
                               static_cast<std::int64_t>(CELL_DRAWS_PER_CELL) * params->size.x * params->size.y);
    std::int64_t sum = 0;
    Orvane::RandomDraws draws;
    for (std::int64_t tries = 0; tries < allowed && sum < total; ++tries)
    {
        // The lower bound is 2 here, not the 1 of draw_cell, so each side must be at least 4. The
        // entrance room is not ruled out, so gold may lie there.
        const int x = draws.random_int(2, params->size.x - 2);
        const int y = draws.random_int(2, params->size.y - 2);
        if (is_taken(x, y) || descriptor->grid[x][y].type != Tile_Walkable)
            continue;
        // Piles grow with the floor: on level 1 they hold 6 to 65, on level 10 they hold 15 to
        // 110.
        const int amount = draws.random_int(level + 5, (level + 12) * 5);
        DungeonProp* record = new DungeonProp(Object_Item, "gold");
        record->add("amount", number(amount).c_str());
        record->tile = Orvane::Vector2<int>(x, y);
        descriptor->props.push_back(record);
        take_area(x, y, 1, 1);
        sum += amount;
    }
}
} // namespace Murkhollow
