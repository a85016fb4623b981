// A stored floor as a damaged save could hand it over (cells of any type and frame, a grid shorter than its size,
// records of every kind anywhere with any keys) through the live floor: it builds every object the content knows,
// answers sight questions, stores itself and builds again from what it stored, without reading outside the grid.
#include "FuzzSupport.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/data/Database.h"
#include "game/data/EntityDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/ItemDefinition.h"
#include "game/data/ObjectDefinition.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <string>

namespace
{
using namespace Murkhollow;

// Turns the input into a stream of small numbers. The order of calls on it is the input's format:
// three header bytes, four per grid cell, then the records, so adding or moving a read changes
// what every later byte means.
class Reader
{
public:
    // Keeps the pointer without copying, so the bytes must outlive the reader.
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool more() const { return at < size; }
    // Past the end this yields 0 and does not advance, so a caller may start a cell or a record
    // near the end of the input and still complete it, the rest being zeros.
    int byte() { return at < size ? data[at++] : 0; }
    // Maps 0 to 255 onto -128 to 127; byte 255 becomes -1, which is how negative frames, rooms and
    // tiles arise.
    int signed_byte() { return static_cast<int8_t>(byte()); }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// The names the content below knows, and some it does not.
const char* const NAMES[] = {"rat",     "dragon",  "boss",   "enemy",   "hero_ghost", "wyvern", "gold",  "potion",
                             "pad",     "chest",   "barrel", "fountain", "shrine",    "stone",  "spikes", "statue",
                             "torch",   "bones",   "loose",  "sign",    "door",       "thing"};
// Keys the objects read from their records, with values of every shape.
const char* const KEYS[] = {"open",          "locked",        "puzzle",       "puzzle_count",   "key0",
                            "key1",          "key_item_count", "keyitem0",    "door_img",       "door_open",
                            "amount",        "enemy_custom_visual", "stats_name", "stats_equipment", "has_stat",
                            "stat5",         "stat16",        "current_hp",   "current_mana",   "scale_x",
                            "c_a",           "t_floor",       "t_tile_X",     "t_tile_Y",       "destroyed",
                            "trapped",       "gen_content",   "unlocked",     "trap_or_loot",   "delete_on_use",
                            "custom_loot",   "custom_loot_item0", "items",    "item0",          "item0_prop_count",
                            "item0_prop_0",  "is_locked",     "required_key", "contents",       "is_open",
                            "depleted",      "disabled",      "mode",         "damage_percent", "amount_damage",
                            "message_on_use", "can_be_disabled", "sheet",     "image",          "label",
                            "can_be_walked", "is_interactive", "cast_shadow", "z_on_ground",    "sx",
                            "sy",            "ib_stack_count"};
// Names, keys and values are picked by a byte modulo the table's length, so adding or removing an
// entry changes what existing inputs select.
const char* const VALUES[] = {"0", "1", "2", "-1", "3", "2147483647", "key:1", "x", "", "-2147483648", "99999",
                              "0.25", "dragon", "rat", "potion", "potion:5:3", "o", "TRUE", "true", "rare", "a;b"};

// Returns a heap object that the caller stores in the database's list. Each definition starts with
// the same sheet and image, both registered by start_content, and differs only in type, size and
// properties.
ObjectDefinition* object_definition(const char* name, int type, int columns, int rows,
                                    const std::vector<std::pair<const char*, const char*>>& properties)
{
    auto* definition = new ObjectDefinition();
    definition->name = name;
    definition->label = name;
    definition->sheet = "objects_fuzz";
    definition->image = "floor_0";
    definition->type = type;
    definition->tile_size = Orvane::Vector2<int>(columns, rows);
    for (const auto& [key, value] : properties)
    {
        // Names and values are parallel lists: entry i of one belongs to entry i of the other, so
        // they must grow together.
        definition->prop_names.push_back(key);
        definition->prop_values.push_back(value);
    }
    return definition;
}
// Builds the content once per process; later inputs reuse it. The resource manager and the
// database are static because they have to outlive this call.
void start_content()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    FuzzSupport::start_platform();
    static Orvane::ResourceManager resources;
    for (const char* sheet_name : {"tiles_fuzz", "liquid_water", "liquid_lava", "objects_fuzz"})
    {
        auto* sheet = new Orvane::SpriteSheet(sheet_name);
        // All four sheets get the same set of areas, so a lookup by any of these names succeeds
        // whichever sheet is asked.
        for (const char* area_name : {"floor_0", "floor_1", "top_empty", "top_single", "wall_side_1", "top_top_1",
                                      "stairs_down", "stairs_up", "door", "door_open", "single_cross"})
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = area_name;
            area->texture_name = "none";
            area->source = Orvane::Rectangle<float>(0.0f, 0.0f, 24.0f, 24.0f);
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
    }
    static Database database(Database::EMPTY);
    auto* theme = new FloorTheme();
    theme->name = "fuzz";
    theme->sheet = "tiles_fuzz";
    theme->n_floor_tiles = 2;
    theme->floor_tiles_prob = {0.5f};
    // One stats object is shared by pointer between the database's list and both monsters of the
    // theme, so it must live as long as they do.
    auto* boss_stats = new EntityStats();
    boss_stats->name = "regular_boss";
    boss_stats->stats[Stat_Hp] = 40;
    boss_stats->stats[Stat_Mana] = 5;
    database.entity_stats.push_back(boss_stats);
    // Each creature is added twice: as an entity the database can find by name, and as a monster
    // of the theme. The dragon is also listed as a boss below.
    for (const char* creature : {"rat", "dragon"})
    {
        auto* entity = new EntityDefinition();
        entity->name = creature;
        entity->label = creature;
        entity->kind = Creature_Enemy;
        database.entities.push_back(entity);
        FloorMonster monster;
        monster.name = creature;
        monster.stats = boss_stats;
        theme->monsters.push_back(monster);
    }
    database.bosses.push_back("dragon");
    database.floor_themes.push_back(theme);
    for (const auto& [item, kind] : {std::make_pair("gold", ItemType_Money), std::make_pair("potion", ItemType_Drink)})
    {
        auto* definition = new ItemDefinition();
        definition->name = item;
        definition->item_type = kind;
        definition->stackable = true;
        database.items.push_back(definition);
    }
    // Names match entries of NAMES, so records can reach them; others there, such as "wyvern" or
    // "thing", have no definition. The statue is the one object larger than a tile, so its
    // footprint can cross the grid's edge.
    database.objects = {
        object_definition("pad", Object_TeleportPad, 1, 1, {}),
        object_definition("chest", Object_TreasureChest, 1, 1, {{"closed_image", "floor_1"}, {"treasure_slots", "3"}}),
        object_definition("barrel", Object_ItemContainer, 1, 1, {{"broken_img", "floor_1"}, {"trap_or_loot", "1"}}),
        object_definition("fountain", Object_Fountain, 1, 1, {{"type", "mana"}, {"depleted_img", "floor_1"}}),
        object_definition("shrine", Object_Shrine, 1, 1, {}),
        object_definition("stone", Object_QuestStone, 1, 1, {{"disabled", "floor_1"}}),
        object_definition("spikes", Object_Hazard, 1, 1, {{"can_be_disabled", "1"}, {"cast_shadow", "0"}}),
        object_definition("statue", Object_Scenario, 2, 2, {}),
        object_definition("torch", Object_Scenario, 1, 1,
                          {{"light", "1"}, {"light_radius", "40"}, {"light_color", "1;2;3;4"}, {"light_anim", "500"},
                           {"light_radius_dif", "5"}}),
    };
    // The sheet exists but has no area called "bones", which gives the floor a decoration whose
    // image cannot be found.
    auto* bones = new FloorDecoration();
    bones->name = bones->image = "bones";
    bones->sheet = "objects_fuzz";
    database.decorations.push_back(bones);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    start_content();
    Reader in(data, size);
    auto* stored = new FloorDescriptor();
    // Sizes run from 0 to 23, so an empty floor is a valid case; byte 30 gives 6.
    const int width = in.byte() % 24;
    const int height = in.byte() % 24;
    // Bit 1 sets decorated, 2 picks the known theme, 4 halves the columns and 8 halves the rows. A
    // value of 6 means the known theme with half the columns.
    const int flags = in.byte();
    stored->size = Orvane::Vector2<int>(width, height);
    stored->decorated = (flags & 1) != 0;
    stored->theme_name = (flags & 2) != 0 ? "fuzz" : "unknown";
    // A damaged save may hold fewer columns, or shorter ones, than its size says.
    const int columns = (flags & 4) != 0 ? width / 2 : width;
    // The declared size stays as it was: width 10 with bit 4 set stores 5 columns while size.x
    // still says 10.
    stored->grid.assign(columns, (flags & 8) != 0 ? height / 2 : height);
    // Cells are filled before any record is read, so a large grid needs a long input: 23 by 23
    // uses 2116 bytes after the header.
    for (FloorCell& cell : stored->grid.all())
    {
        cell.type = static_cast<TileType>(in.byte() % 13);
        cell.frame = in.signed_byte();
        // The remainder keeps the sign, so rooms range from -3 to 3; -5 becomes -1.
        cell.room = in.signed_byte() % 4;
        cell.explored = static_cast<uint8_t>(in.byte() & 1);
    }
    // Each pass consumes at least one byte, so the loop ends with the input, and the cap of 64
    // bounds the work for long ones.
    while (in.more() && stored->props.size() < 64)
    {
        const int type = in.byte() % 15;
        // Values 0 to 13 are cast directly and 14 stands for the unknown type; byte 29 gives 14.
        auto* record = new DungeonProp(static_cast<ObjectType>(type == 14 ? Object_Unknown : type),
                                       NAMES[in.byte() % std::size(NAMES)]);
        // Coordinates span -128 to 127 while the map is at most 23 wide, so records can lie on
        // either side of it.
        record->tile = Orvane::Vector2<int>(in.signed_byte(), in.signed_byte());
        const int pairs = in.byte() % 4;
        // Keys are drawn independently, so one record can carry the same key more than once with
        // different values.
        for (int i = 0; i < pairs; ++i)
            record->add(KEYS[in.byte() % std::size(KEYS)], VALUES[in.byte() % std::size(VALUES)]);
        stored->props.push_back(record);
    }

    Dungeon dungeon;
    // The descriptor becomes floor 0, the index both loads below ask for.
    dungeon.floors.push_back(stored);
    {
        // The inner scope destroys the live floor while the dungeon and its descriptor still
        // exist.
        Floor floor;
        floor.load(0);
        const Orvane::Vector2<int> centre(width / 2, height / 2);
        // With halved columns the centre is the first one missing from the stored grid: width 10
        // leaves columns 0 to 4 and the centre is at 5. A zero dimension has no centre tile, so
        // the sight calls are skipped.
        if (width > 0 && height > 0)
        {
            floor.explore_around(centre);
            floor.update_visibility(centre, 6);
        }
        // Writes over the descriptor the floor was built from, so the second load reads the
        // floor's own output instead of the fuzzed input.
        floor.store_to_descriptor(stored);
        floor.load(0);
    }
    return 0;
}
