// The floor generator on content it did not expect: the input is read as the room templates file, then as the
// floors file (each beside small fixed content for the other files), and whole dungeons are generated from it on
// small maps. Templates of any size and doorway, records outside their template, stairs inside templates, themes
// and dungeons of any shape must give floors without reading or writing outside the grid, and must end.
#include "FuzzSupport.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
const char* const FLOORS = R"(<dungeon name="crypt" final_room="throne"><floor name="cave" floor="0"/>
  <floor name="cave" floor="1"/></dungeon>
<floor name="cave" sheet="t"><monster name="rat" prob="60"/><monster name="bat" prob="0"/>
  <decorations><decor image="web" prob="0.5" type="top_left"/><decor image="bones" prob="0.2"/></decorations>
</floor>)";

const char* const ROOMS = R"(<rooms><room name="hall" size_x="5" size_y="4" probability="1" type="regular">
  <data value="##d##"/><data value="#...#"/><data value="#...#"/><data value="##d##"/></room>
  <room name="throne" size_x="5" size_y="4" type="final_boss">
  <data value="##d##"/><data value="#...#"/><data value="#...#"/><data value="##d##"/></room></rooms>)";

const char* const OBJECTS = R"(<objects><common><object name="teleport_pad" sheet="o" type="teleport_pad"/>
  <object name="shrine" sheet="o" type="shrine" walkable="1"/><object name="chest" sheet="o" type="treasure_chest"
  prob="0.5" sx="2" sy="2"/></common></objects>)";

const char* const ITEMS = R"(<item name="sword" prob="0.5"/><item name="potion" type="drink" prob="0.9"/>)";

// A resource root of the process's own, removed when the process ends (kept on the heap: the exit handler runs
// after static strings have gone).
const std::string& resource_root()
{
    static const std::string* root = []
    {
        char pattern[] = "/tmp/murkhollow-fuzz-gen-XXXXXX";
        const std::string* made = new std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp/murkhollow-fuzz-gen");
        std::filesystem::create_directories(*made + "/database");
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all(resource_root(), ignored);
            });
        return made;
    }();
    return *root;
}

void write_file(const char* relative_path, const void* data, size_t size)
{
    const std::string path = resource_root() + "/" + relative_path;
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

void write_text(const char* relative_path, const char* text)
{
    write_file(relative_path, text, std::char_traits<char>::length(text));
}

// Every dungeon of the database small enough to generate quickly, on a map of the given size.
void generate_all(Murkhollow::Database& database, int size)
{
    Murkhollow::Dungeon dungeon;
    for (const Murkhollow::DungeonDefinition* definition : database.dungeons)
    {
        if (definition->floors.size() > 3)
            continue;
        Murkhollow::FloorGenParams params;
        params.size = Orvane::Vector2<int>(size, size);
        params.min_room_size = Orvane::Vector2<int>(5, 5);
        params.max_room_size = Orvane::Vector2<int>(9, 9);
        params.max_objects = 60;
        params.random_items = 5;
        params.up_stairs = 1;
        params.down_stairs = 2;
        params.room_chance = 80;
        params.location_name = definition->name;
        params.monster_base = 6;
        dungeon.generate(params, 0, 1);
        for (const Murkhollow::FloorDescriptor* floor : dungeon.floors)
        {
            for (const Murkhollow::StairLink& stair : floor->stairs)
            {
                // A stair the linking kept stands on a stairs cell of the map.
                if (!floor->grid.contains(stair.tile.x, stair.tile.y))
                    std::abort();
                const Murkhollow::TileType type = floor->grid[stair.tile.x][stair.tile.y].type;
                if (type != Murkhollow::Tile_StairsUp && type != Murkhollow::Tile_StairsDown)
                    std::abort();
            }
        }
        Orvane::Vector2<int> start;
        for (int i = 0; i < static_cast<int>(dungeon.floors.size()); ++i)
            dungeon.find_start_tile(start, i);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    static Orvane::ResourceManager resources;
    resources.set_root_folder(resource_root());
    const int map_size = size > 0 ? 12 + data[0] % 40 : 30;

    Murkhollow::Database database(Murkhollow::Database::EMPTY);
    write_text("database/objects_db.xml", OBJECTS);
    write_text("database/items_db.xml", ITEMS);
    database.load_objects();
    database.load_items();

    // The input as the room templates, beside the fixed floors.
    Orvane::random_set_seed(static_cast<uint32_t>(size));
    write_text("database/dungeon_floors.xml", FLOORS);
    write_file("database/dungeon_rooms_db.xml", data, size);
    database.load_floors();
    database.load_rooms();
    generate_all(database, map_size);

    // The input as the floors file, beside the fixed templates.
    database.clear_all();
    database.load_objects();
    database.load_items();
    write_file("database/dungeon_floors.xml", data, size);
    write_text("database/dungeon_rooms_db.xml", ROOMS);
    database.load_floors();
    database.load_rooms();
    generate_all(database, map_size);
    return 0;
}
