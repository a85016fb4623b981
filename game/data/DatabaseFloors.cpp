/*
 * Builds floor themes, dungeons and room templates from two XML files and stores them in the
 * database's tables. load_floors indexes the creature records, reads the themes, whose monsters
 * are linked to stats and equipment through that index, and then the dungeons, whose floors point
 * at those themes. The creature records therefore have to be loaded before the floors. load_rooms
 * turns each room into a grid of cells and a list of props, filed under its type. Sizes and tile
 * numbers that would cost too much are clamped or refused on the way in.
 */
#include "game/data/Database.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/DatabaseFiles.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/FloorTheme.h"
#include "game/world/DungeonProp.h"
#include "game/world/ObjectType.h"
#include "game/world/TileType.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>

// The readers of the dungeon floors file (themes and dungeons) and of the room templates.

namespace Murkhollow
{
using namespace DatabaseFiles;

namespace
{
// Files under the resource root.
constexpr const char* FLOORS_FILE = "database/dungeon_floors.xml";
constexpr const char* ROOMS_FILE = "database/dungeon_rooms_db.xml";

// The tile numbers of a theme.
constexpr const char* ATTRIBUTE_FLOOR_TILES = "n_floor_tiles";
constexpr const char* ATTRIBUTE_WALL_SIDES = "n_wall_side";
constexpr const char* ATTRIBUTE_WALL_TOPS = "n_wall_top";
constexpr const char* ATTRIBUTE_FLOOR_WEIGHTS = "floor_tiles_prob";

// Stands in when a monster names no stats record or an unknown one.
constexpr const char* FALLBACK_MONSTER_STATS = "enemy_dif_01";
constexpr int MAX_ROOM_SIZE = 512; // wider than any floor the generator makes

// The leading number of the text, as a stream reads it; 0 when it starts with none.
float stream_number(const char* text)
{
    // plain_float takes the common case; a text such as " 2.5", which it refuses for the leading
    // space, goes to the stream, which skips the space.
    float plain = 0.0f;
    if (plain_float(text, &plain))
        return plain;
    std::istringstream stream(text);
    float value = 0.0f;
    // A failed read may still store a value, such as the largest float on overflow, so 0 is
    // returned outright.
    if (!(stream >> value))
        return 0.0f;
    return value;
}

// A chance as a whole percentage, truncated toward zero as single-precision arithmetic gives it. Values no
// percentage can hold (not a number, or beyond any sensible range) are cut to the range instead of overflowing.
std::int32_t percent_of(float chance)
{
    // 0.125 gives 12.5, which the cast below cuts to 12.
    const float percent = chance * 100.0f;
    // Only NaN differs from itself, and casting it to an integer is undefined.
    if (!(percent == percent))
        return 0;
    // Within the range of a 32-bit integer, so the cast that follows is defined.
    constexpr float LIMIT = 1.0e9f;
    return static_cast<std::int32_t>(std::clamp(percent, -LIMIT, LIMIT));
}

// The keys are views, so the index does not own the names: whatever holds them must outlive it. An
// unknown name gives null.
template <typename Record>
Record* find_in(const std::unordered_map<std::string_view, Record*>& index, std::string_view name)
{
    const auto found = index.find(name);
    return found != index.end() ? found->second : nullptr;
}

std::int32_t decoration_corner_from_name(const char* name)
{
    // The position in this list is the answer, so "bottom_left" gives 3. The order must stay that
    // of the corner values; an unknown name falls back to Corner_All.
    const char* const NAMES[] = {"all", "top_left", "top_right", "bottom_left", "bottom_right"};
    for (std::int32_t corner = 0; corner < static_cast<std::int32_t>(std::size(NAMES)); ++corner)
    {
        if (std::strcmp(name, NAMES[corner]) == 0)
            return corner;
    }
    return Corner_All;
}
// Holds the tile numbers of a theme to what a floor build can afford: 1 to MAX_TILE_VARIANTS variants of each kind
// and weights of 0 to MAX_TILE_WEIGHT (NaN weighs 0), at most one weight per possible floor variant. Returns what it
// changed, "" when nothing.
std::string hold_tile_numbers(FloorTheme& theme)
{
    std::string held;
    auto note = [&held](const std::string& what)
    {
        if (!held.empty())
            held += "; ";
        held += what;
    };
    // Pairs each attribute name, for the message, with a pointer into the theme, so that the loop
    // changes the theme itself.
    const std::pair<const char*, std::int32_t*> counts[] = {{ATTRIBUTE_FLOOR_TILES, &theme.n_floor_tiles},
                                                            {ATTRIBUTE_WALL_SIDES, &theme.n_wall_side},
                                                            {ATTRIBUTE_WALL_TOPS, &theme.n_wall_top}};
    for (const auto& [attribute, count] : counts)
    {
        const std::int32_t kept = std::clamp(*count, 1, MAX_TILE_VARIANTS);
        // The note is made before the old count is overwritten, as it shows both.
        if (kept != *count)
            note(Orvane::format_string("%s %i held to %i", attribute, *count, kept));
        *count = kept;
    }
    std::vector<float>& weights = theme.floor_tiles_prob;
    // Cut before the weights are checked, so that the count of changed weights covers just those
    // kept.
    if (weights.size() > static_cast<size_t>(MAX_TILE_VARIANTS))
    {
        note(Orvane::format_string("%s lists %i weights, the first %i kept", ATTRIBUTE_FLOOR_WEIGHTS,
                                   static_cast<int>(std::min<size_t>(weights.size(), INT32_MAX)), MAX_TILE_VARIANTS));
        weights.resize(static_cast<size_t>(MAX_TILE_VARIANTS));
    }
    int outside = 0;
    for (float& weight : weights)
    {
        // NaN fails both comparisons and so goes on to the assignment below, where it is not above
        // the maximum and becomes 0. A weight of -2 takes the same way.
        if (weight >= 0.0f && weight <= MAX_TILE_WEIGHT)
            continue;
        weight = weight > MAX_TILE_WEIGHT ? MAX_TILE_WEIGHT : 0.0f;
        ++outside;
    }
    if (outside > 0)
        note(Orvane::format_string("%i of the %s held to 0..%.0f", outside, ATTRIBUTE_FLOOR_WEIGHTS,
                                   static_cast<double>(MAX_TILE_WEIGHT)));
    return held;
}
} // namespace

// ---- Floors and room templates

bool Database::load_floors()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, FLOORS_FILE))
        return false;
    // Built once for the whole file, so each monster finds its records with a hash lookup.
    const CreatureRecordIndex records = index_creature_records();
    // Every theme before the first dungeon, so that a dungeon may name a theme written after it.
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(ELEMENT_FLOOR); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_FLOOR))
    {
        FloorTheme* theme = parse_floor_theme(element, records);
        if (theme == nullptr)
            continue;
        floor_themes.push_back(theme);
        Orvane::log_message(Orvane::LogLevel_Info, "Loaded floor theme " + theme->name);
    }
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(ELEMENT_DUNGEON); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_DUNGEON))
        dungeons.push_back(parse_dungeon(element));
    return true;
}

FloorTheme* Database::parse_floor_theme(const tinyxml2::XMLElement* element, const CreatureRecordIndex& records)
{
    Attributes attributes(element);
    const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
    // Asked for only when the name is there, so an incomplete element gives one warning. Nothing
    // is allocated until both are found.
    const char* sheet = name != nullptr ? required_text(attributes, ATTRIBUTE_SHEET, reading_path) : nullptr;
    if (sheet == nullptr)
        return nullptr;
    FloorTheme* theme = new FloorTheme();
    theme->name = name;
    theme->sheet = sheet;
    // An attribute that is missing or not a number leaves the field at FloorTheme's own default.
    attributes.query_int(ATTRIBUTE_FLOOR_TILES, &theme->n_floor_tiles);
    attributes.query_int(ATTRIBUTE_WALL_TOPS, &theme->n_wall_top);
    attributes.query_int(ATTRIBUTE_WALL_SIDES, &theme->n_wall_side);
    if (const char* weights = attributes.text(ATTRIBUTE_FLOOR_WEIGHTS))
    {
        // A piece that does not start with a number weighs 0: the list keeps one weight per tile image.
        std::istringstream pieces(weights);
        // "0.5;;2" gives the weights 0.5, 0 and 2: the empty piece still takes its place, so the
        // weights after it stay with their tiles.
        std::string piece;
        while (std::getline(pieces, piece, ';'))
            theme->floor_tiles_prob.push_back(stream_number(piece.c_str()));
    }
    // A floor of 30 x 30 tiles among two million variants takes seconds to build; two thousand million ask for
    // gigabytes.
    theme->held_numbers = hold_tile_numbers(*theme);
    if (!theme->held_numbers.empty())
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Floor theme %s: %s", name, theme->held_numbers.c_str()));
    attributes.query_int("monsters_count", &theme->monsters_count);

    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_MONSTER); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_MONSTER))
    {
        Attributes monster_attributes(child);
        const char* monster_name = monster_attributes.text(ATTRIBUTE_NAME);
        if (monster_name == nullptr)
            continue;
        FloorMonster monster;
        monster.name = monster_name;
        monster_attributes.query_int(ATTRIBUTE_PROB, &monster.prob);
        const char* stats_name = monster_attributes.text("entity_stats");
        monster.stats = stats_name != nullptr ? find_in(records.stats, stats_name) : nullptr;
        // Covers both a missing attribute and a name not in the index. The monster is kept either
        // way, and its stats are null if the fallback record is absent too.
        if (monster.stats == nullptr)
        {
            Orvane::log_message(Orvane::LogLevel_Error,
                                Orvane::format_string("Could not find entity_stats for enemy %s, defaulting to %s",
                                                      monster_name, FALLBACK_MONSTER_STATS));
            monster.stats = find_in(records.stats, FALLBACK_MONSTER_STATS);
        }
        // Equipment is optional: a monster without it, or with an unknown name, is added with no
        // message.
        if (const char* equipment_name = monster_attributes.text("entity_equipment"))
            monster.equipment = find_in(records.equipment, equipment_name);
        theme->monsters.push_back(monster);
    }

    std::vector<FloorDecoration*> theme_decorations;
    if (const tinyxml2::XMLElement* list = element->FirstChildElement("decorations"))
    {
        for (const tinyxml2::XMLElement* child = list->FirstChildElement("decor"); child != nullptr;
             child = child->NextSiblingElement("decor"))
        {
            Attributes decoration_attributes(child);
            FloorDecoration* decoration = new FloorDecoration();
            decoration_attributes.read_text(ATTRIBUTE_IMAGE, decoration->image);
            // The image doubles as the name, so it has to be read first.
            decoration->name = decoration->image;
            decoration_attributes.read_text(ATTRIBUTE_SHEET, decoration->sheet);
            // Kept when the attribute is missing or no number, which makes 90 percent.
            float chance = 0.9f;
            decoration_attributes.query_float(ATTRIBUTE_PROB, &chance);
            decoration->prob = percent_of(chance);
            if (const char* corner = decoration_attributes.text(ATTRIBUTE_TYPE))
                decoration->corner = decoration_corner_from_name(corner);
            // Both lists take the same pointer, so a decoration may be freed through only one of
            // them.
            decorations.push_back(decoration);
            theme_decorations.push_back(decoration);
        }
    }
    decorations_by_theme.emplace(theme->name, theme_decorations);
    return theme;
}

// Nothing here is required: a missing attribute leaves its field as constructed, so the result is
// never null and load_floors stores it unchecked.
DungeonDefinition* Database::parse_dungeon(const tinyxml2::XMLElement* element) const
{
    DungeonDefinition* dungeon = new DungeonDefinition();
    Attributes attributes(element);
    attributes.read_text(ATTRIBUTE_NAME, dungeon->name);
    attributes.read_text(ATTRIBUTE_LABEL, dungeon->label);
    attributes.read_text("final_boss_img", dungeon->final_boss_img);
    attributes.read_text("final_boss_label", dungeon->final_boss_label);
    attributes.read_text("final_room", dungeon->final_room);
    dungeon->story = element_text(element->FirstChildElement("story"));
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_FLOOR); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_FLOOR))
    {
        Attributes floor_attributes(child);
        DungeonFloor* floor = new DungeonFloor();
        if (const char* theme_name = floor_attributes.text(ATTRIBUTE_NAME))
            floor->theme = find_floor_theme(theme_name);
        // The number sits in an attribute named like its element, as in a floor element with
        // floor="3".
        floor_attributes.query_int(ELEMENT_FLOOR, &floor->floor);
        floor_attributes.query_int("monsters_level", &floor->monsters_level);
        dungeon->floors.push_back(floor);
    }
    return dungeon;
}

bool Database::load_rooms()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, ROOMS_FILE))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("rooms");
    // A file without the root counts as loaded and adds no rooms.
    if (root == nullptr)
        return true;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(ELEMENT_ROOM); element != nullptr;
         element = element->NextSiblingElement())
    {
        FloorRoomDescriptor* room = parse_room(element);
        if (room != nullptr)
            rooms_by_type[room->room_type].push_back(room);
    }
    return true;
}

FloorRoomDescriptor* Database::parse_room(const tinyxml2::XMLElement* element)
{
    Attributes attributes(element);
    const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
    // Each attribute is asked for only after the one before was found, so a room gives at most one
    // warning here.
    const char* width_text = name != nullptr ? required_text(attributes, "size_x", reading_path) : nullptr;
    const char* height_text = width_text != nullptr ? required_text(attributes, "size_y", reading_path) : nullptr;
    if (height_text == nullptr)
        return nullptr;
    int width = 0;
    int height = 0;
    attributes.query_int("size_x", &width);
    attributes.query_int("size_y", &height);
    // A template is a small hand-drawn room; a size beyond any floor is a broken file, not a room to allocate.
    if (width < 0 || height < 0 || width > MAX_ROOM_SIZE || height > MAX_ROOM_SIZE)
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Skipping room %s of size %i x %i in %s: at most %i x %i", name,
                                                  width, height, reading_path.c_str(), MAX_ROOM_SIZE, MAX_ROOM_SIZE));
        return nullptr;
    }
    FloorRoomDescriptor* room = new FloorRoomDescriptor();
    room->name = name;
    room->size = Orvane::Vector2<int>(width, height);
    attributes.query_float("probability", &room->probability);
    const char* type = attributes.text(ATTRIBUTE_TYPE);
    // load_rooms files the room by its type, so one is set even without the attribute.
    room->set_room_type(type != nullptr ? type : "regular");

    // Cells no row reaches are walls; rows and characters beyond the size are cut off.
    FloorCell wall;
    wall.type = Tile_Wall;
    room->grid.assign(width, height, wall);
    // The rows and the objects in one walk over the children, each kind in its own order.
    int row = 0;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        const char* child_name = child->Name();
        if (std::strcmp(child_name, "data") == 0)
        {
            // read_room_row writes to the grid at this row without a check, so rows past the
            // height must stop here.
            if (row < height)
                read_room_row(child, *room, row);
        }
        else if (std::strcmp(child_name, ELEMENT_OBJECT) == 0)
        {
            read_room_object(child, *room);
        }
    }
    return room;
}

// row is the caller's counter and must be below the room's height on entry. It advances only when
// the row has a value, so an element without one does not leave a gap of walls.
void Database::read_room_row(const tinyxml2::XMLElement* data, FloorRoomDescriptor& room, int& row)
{
    Attributes data_attributes(data);
    const char* value = required_text(data_attributes, ATTRIBUTE_VALUE, reading_path);
    if (value == nullptr)
        return;
    const auto& tiles = tile_types_by_letter();
    const int width = room.size.x;
    // With a width of 5, "abc" sets columns 0 to 2 and leaves 3 and 4 as walls. The letter is cast
    // to unsigned char because, where char is signed, a byte above 127 would become a negative
    // index.
    for (int column = 0; column < width && value[column] != '\0'; ++column)
        room.grid[static_cast<size_t>(column)][static_cast<size_t>(row)].type =
            tiles[static_cast<unsigned char>(value[column])];
    ++row;
}

void Database::read_room_object(const tinyxml2::XMLElement* child, FloorRoomDescriptor& room)
{
    Attributes object_attributes(child);
    const char* object_name = required_text(object_attributes, ATTRIBUTE_NAME, reading_path);
    // Both attributes are settled before the prop is allocated, so the early return leaves nothing
    // behind.
    const char* object_type =
        object_name != nullptr ? required_text(object_attributes, ATTRIBUTE_TYPE, reading_path) : nullptr;
    if (object_type == nullptr)
        return;
    DungeonProp* prop = new DungeonProp(object_type_from_name(object_type), object_name);
    object_attributes.query_int("tx", &prop->tile.x);
    object_attributes.query_int("ty", &prop->tile.y);
    for (const tinyxml2::XMLElement* property = child->FirstChildElement("property"); property != nullptr;
         property = property->NextSiblingElement("property"))
    {
        Attributes property_attributes(property);
        // A property short of its name or value is warned about and dropped, while the prop itself
        // stays.
        const char* key = required_text(property_attributes, ATTRIBUTE_NAME, reading_path);
        const char* value =
            key != nullptr ? required_text(property_attributes, ATTRIBUTE_VALUE, reading_path) : nullptr;
        if (value != nullptr)
            prop->add(key, value);
    }
    room.props.push_back(prop);
}
} // namespace Murkhollow
