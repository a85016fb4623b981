#pragma once
// Content and helpers shared by the tests of the floor generator and the dungeon: each test writes the content
// files it needs into a temporary resource root and loads them through the real database loaders.
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "game/data/Database.h"
#include "game/world/DungeonGenerator.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorGenParams.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace TestSupport
{
// One dungeon "crypt" of three floors on the theme "cave", whose final room is "throne", and a one-floor dungeon
// "cellar". The monsters and decorations are those of a small real theme.
inline const char* const FLOORS = R"(<dungeon name="crypt" final_room="throne">
  <floor name="cave" floor="0"/><floor name="cave" floor="1"/><floor name="cave" floor="2"/></dungeon>
<dungeon name="cellar" final_room="throne"><floor name="cave" floor="0"/></dungeon>
<floor name="cave" sheet="cave_tiles">
  <monster name="rat" prob="60"/><monster name="bat" prob="30"/><monster name="ghoul" prob="10"/>
  <decorations><decor image="bones" sheet="deco" prob="0.5"/><decor image="web" sheet="deco" prob="0.4"
    type="top_left"/><decor image="moss" sheet="deco" prob="0.4" type="bottom_right"/></decorations>
</floor>)";

inline const char* const ITEMS = R"(<item name="sword" prob="0.5" item_lvl="1"/>
<item name="shield" prob="0.4" item_lvl="1"/>
<item name="potion" type="drink" prob="0.9" item_lvl="1"/>
<item name="ring" type="treasure" prob="0.3" item_lvl="2"/>
<item name="crown" prob="0.3" item_lvl="9"/>)";

// The counted objects, two kinds of common object in the group "common" and one of the theme's own group.
inline const char* const OBJECTS = R"(<objects><common>
  <object name="teleport_pad" sheet="o" type="teleport_pad" walkable="1"/>
  <object name="shrine" sheet="o" type="shrine" walkable="1"/>
  <object name="loose_tile" sheet="o" type="loose_tile" walkable="1"/>
  <object name="quest_stone" sheet="o" type="quest_stone"/>
  <object name="hazard_spikes" sheet="o" type="hazard" walkable="1"/>
  <object name="hazard_trap" sheet="o" type="hazard" walkable="1"/>
  <object name="chest" sheet="o" type="treasure_chest" prob="0.3"/>
  <object name="table" sheet="o" type="scenario" sx="2" sy="1" prob="0.4"/>
</common><cave><object name="stalagmite" sheet="o" type="scenario" prob="0.6"/></cave></objects>)";

// One template of each kind the dungeon asks for, attached through a doorway in the top and bottom rows.
inline const char* const ROOMS = R"(<rooms>
  <room name="hall" size_x="7" size_y="5" probability="0.8" type="regular">
    <data value="###d###"/><data value="#.....#"/><data value="#.....#"/><data value="#.....#"/>
    <data value="###d###"/><object name="chest" type="treasure_chest" tx="2" ty="2"/></room>
  <room name="vault" size_x="7" size_y="5" type="hidden">
    <data value="###d###"/><data value="#.....#"/><data value="#.....#"/><data value="#.....#"/>
    <data value="###d###"/></room>
  <room name="entrance" size_x="9" size_y="6" type="dungeon_entrance">
    <data value="####d####"/><data value="#.......#"/><data value="#.......#"/><data value="#.......#"/>
    <data value="#.......#"/><data value="####d####"/>
    <object name="DungeonStart" type="custom" tx="4" ty="3"/></room>
  <room name="shop" size_x="7" size_y="5" type="shop">
    <data value="###d###"/><data value="#.....#"/><data value="#.....#"/><data value="#.....#"/>
    <data value="#######"/></room>
  <room name="lair" size_x="9" size_y="7" type="boss">
    <data value="####d####"/><data value="#.......#"/><data value="#.......#"/><data value="#.......#"/>
    <data value="#.......#"/><data value="#.......#"/><data value="####d####"/></room>
  <room name="throne" size_x="9" size_y="7" type="final_boss">
    <data value="####d####"/><data value="#.......#"/><data value="#.......#"/><data value="#.......#"/>
    <data value="#.......#"/><data value="#.......#"/><data value="####d####"/></room>
</rooms>)";

inline bool passable(Murkhollow::TileType type)
{
    using namespace Murkhollow;
    return type == Tile_Walkable || type == Tile_Door || type == Tile_StairsUp || type == Tile_StairsDown;
}

// The cells reached from (x, y) over floor, door and stairs cells; the cells of `closed` are not entered.
inline std::vector<std::vector<char>> reached_from(const Murkhollow::FloorDescriptor& floor, int x, int y,
                                                  const std::vector<Orvane::Vector2<int>>& closed = {})
{
    std::vector<std::vector<char>> seen(floor.size.x, std::vector<char>(floor.size.y, 0));
    for (const Orvane::Vector2<int>& cell : closed)
        seen[cell.x][cell.y] = 2;
    std::vector<Orvane::Vector2<int>> open = {Orvane::Vector2<int>(x, y)};
    seen[x][y] = 1;
    while (!open.empty())
    {
        const Orvane::Vector2<int> cell = open.back();
        open.pop_back();
        const int offsets[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& offset : offsets)
        {
            const int nx = cell.x + offset[0];
            const int ny = cell.y + offset[1];
            if (nx < 0 || ny < 0 || nx >= floor.size.x || ny >= floor.size.y || seen[nx][ny] != 0 ||
                !passable(floor.grid[nx][ny].type))
                continue;
            seen[nx][ny] = 1;
            open.push_back(Orvane::Vector2<int>(nx, ny));
        }
    }
    return seen;
}

inline int count_named(const Murkhollow::FloorDescriptor& floor, const std::string& name)
{
    int count = 0;
    for (const Murkhollow::DungeonProp* record : floor.props)
        count += record->name == name ? 1 : 0;
    return count;
}

// The grid by tile letters, then every stair and every record with its pairs: what a reviewer reads.
inline std::string floor_text(const Murkhollow::FloorDescriptor& floor)
{
    std::string text = "size " + std::to_string(floor.size.x) + "x" + std::to_string(floor.size.y) + ", rooms " +
                       std::to_string(floor.room_count) + "\n";
    for (int y = 0; y < floor.size.y; ++y)
    {
        for (int x = 0; x < floor.size.x; ++x)
            text += Murkhollow::tile_type_to_letter(floor.grid[x][y].type);
        text += "\n";
    }
    for (const Murkhollow::StairLink& stair : floor.stairs)
        text += std::string(stair.is_up == 1 ? "up" : "down") + " stairs at " + std::to_string(stair.tile.x) + "," +
                std::to_string(stair.tile.y) + " to floor " + std::to_string(stair.linked_floor) + " at " +
                std::to_string(stair.arrival.x) + "," + std::to_string(stair.arrival.y) + "\n";
    for (const Murkhollow::DungeonProp* record : floor.props)
    {
        text += record->name + " (" + std::to_string(static_cast<int>(record->type)) + ") at " +
                std::to_string(record->tile.x) + "," + std::to_string(record->tile.y);
        for (std::size_t i = 0; i < record->keys.size(); ++i)
            text += " " + record->keys[i] + "=" + record->values[i];
        text += "\n";
    }
    return text;
}

// The values a new game starts a dungeon with, at one of the three map sizes.
inline Murkhollow::FloorGenParams new_game_params(int size, const char* dungeon)
{
    return Murkhollow::new_game_params(size, dungeon);
}

// A bare database under a temporary resource root; each test writes and loads the content it needs.
class GenerationFixture : public PlatformFixture
{
protected:
    GenerationFixture()
    {
        resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
        std::filesystem::create_directories(temp / "database");
        Orvane::random_set_seed(4242);
    }

    void write(const std::string& relative_path, const std::string& body)
    {
        std::ofstream(temp / relative_path) << body;
    }

    // Writes the given files (empty text: the file is left out) and loads every table from them.
    void load(const std::string& floors, const std::string& items, const std::string& objects,
              const std::string& rooms, const std::string& config = "")
    {
        const std::pair<const char*, const std::string*> files[] = {{"database/dungeon_floors.xml", &floors},
                                                                    {"database/items_db.xml", &items},
                                                                    {"database/objects_db.xml", &objects},
                                                                    {"database/dungeon_rooms_db.xml", &rooms},
                                                                    {"database/database.xml", &config}};
        for (const auto& [path, body] : files)
        {
            if (!body->empty())
                write(path, *body);
        }
        database.clear_all();
        if (!config.empty())
            database.load_config(1);
        database.load_floors();
        database.load_items();
        database.load_objects();
        database.load_rooms();
    }

    void load_standard() { load(FLOORS, ITEMS, OBJECTS, ROOMS); }

    static Murkhollow::FloorGenParams new_game_params(int size, const char* dungeon = "crypt")
    {
        return TestSupport::new_game_params(size, dungeon);
    }

    Orvane::ResourceManager resources;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
};
} // namespace TestSupport
