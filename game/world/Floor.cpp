/*
 * Turns the stored description of one dungeon floor into a live grid of tiles and writes the live
 * state back when the floor is left. Loading stores the old floor first, then switches descriptor,
 * clears the grid, makes the new tiles, chooses a picture for each tile type that has one and
 * finally places the objects. The picture choices are partly random, so they are recorded as frame
 * indices in the descriptor's cells and replayed on later visits. Tiles, decor and hazards go
 * through pools between floors. Objects that die report to the floor, which drops its pointers to
 * them from the tiles and lists.
 */
#include "game/world/Floor.h"

#include "engine/core/Application.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Saturate.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ovConsole.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/FloorTheme.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/MonsterSpawner.h"
#include "game/rules/Run.h"
#include "game/world/Door.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonLight.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/Hazard.h"
#include "game/world/LevelWorld.h"
#include "game/world/LightMapDrawing.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

namespace Murkhollow
{
// The floor that game code reaches globally. The constructor sets it and the destructor clears it,
// but only while it still points at the floor being destroyed.
Floor* Floor::instance = nullptr;

// Answers -1 both when no floor exists and when the floor has no descriptor yet, so callers must
// not use the result as an index unchecked.
int Floor::current_floor_number()
{
    if (instance == nullptr || instance->descriptor == nullptr)
        return -1;
    return instance->descriptor->floor_number;
}

namespace
{
using Orvane::format_string;
using Orvane::log_message;

// Row y lies at 0.97 - y * 0.86 / height, and a smaller depth is nearer the viewer. On a floor 10
// rows high the step is 0.086, so row 0 lies at 0.97 and row 9 at 0.196.
constexpr float ROW_DEPTH_TOP = 0.97f;
constexpr float ROW_DEPTH_SPAN = 0.86f;
// Camera positions no camera has: the first draw after construction or a rebuild computes the draw window.
constexpr float UNSEEN_CAMERA_AT_START = -2232.0f;
constexpr float UNSEEN_CAMERA_AFTER_LOAD = -2223.0f;
constexpr float SHADOW_DEPTH = 0.97979f;
constexpr int SHADOW_ALPHA = 100;
constexpr float SHADOW_SCALE = 0.8f;
constexpr int FOG_ALPHA = 200;
constexpr float HERO_LIGHT_RADIUS = 300.0f;
constexpr float HERO_LIGHT_SIZE = 10.0f;
constexpr float HERO_LIGHT_PULSE_MS = 1500.0f;
constexpr float HERO_LIGHT_PULSE_MIN = 170.0f;
constexpr float HERO_LIGHT_PULSE_MAX = 180.0f;
// A floor variant the theme gives no probability weighs as much as one listed at 0.9.
constexpr int DEFAULT_FLOOR_WEIGHT = 90;

// Feeds the duration messages in load() and build(). It falls back to the system clock when there
// is no application object, and to 0 without either, which makes the logged durations 0 and does
// no other harm.
int read_clock()
{
    if (Orvane::Application::instance != nullptr)
        return Orvane::Application::instance->get_ticks();
    if (Orvane::OperativeSystem::instance != nullptr)
        return static_cast<int>(Orvane::OperativeSystem::instance->get_ticks());
    return 0;
}

GameObject* current_hero()
{
    return Run::current_hero();
}

// The cell at (x, y), or a blank one where a damaged descriptor holds fewer cells than its size says.
FloorCell cell_at(const FloorDescriptor& source, int x, int y)
{
    if (!source.grid.contains(x, y))
        return FloorCell();
    return source.grid[x][y];
}

// Unlike cell_at(), this hands out the cell itself, so autotile() can record the chosen frame in
// it. Null means the position lies outside the stored grid.
FloorCell* cell_slot(FloorDescriptor& source, int x, int y)
{
    if (!source.grid.contains(x, y))
        return nullptr;
    return &source.grid[x][y];
}

// Drops the links between the floor and an object both ways, so releasing one tells the other nothing.
void unlink_both_ways(Orvane::Reference* floor, Orvane::Reference* object)
{
    object->remove_listener(floor);
    floor->remove_listener(object);
}

// ---- Autotiling tables

// A neighbourhood pattern as written in the tables: three rows of three symbols, top row first, separated by '/';
// '#' set, '.' clear, '?' either.
struct PatternRow
{
    std::vector<const char*> patterns;
    // The name may end in "%i"; autotile() recognises those names and puts a random variant number
    // in place of the mark.
    const char* area;
};

struct CompiledRow
{
    // Room for four alternative patterns of nine symbols each. compile() fills it without a bounds
    // check, so a table row must not list more than four patterns, nor a pattern more than nine
    // symbols.
    int patterns[4][9];
    int count = 0;
    std::string area;
};

// Turns the symbols into numbers: 1 for set, 0 for clear, -1 for either. For example "..?/.##/?##"
// becomes 0 0 -1, 0 1 1, -1 1 1. The order is row by row from the top left, the same order in
// which autotile() fills its neighbourhood array, so the two can be compared index by index.
std::vector<CompiledRow> compile(const std::vector<PatternRow>& rows)
{
    std::vector<CompiledRow> out;
    for (const PatternRow& row : rows)
    {
        CompiledRow compiled;
        compiled.area = row.area;
        for (const char* text : row.patterns)
        {
            int cell = 0;
            for (const char* c = text; *c != '\0'; ++c)
            {
                if (*c == '/')
                    continue;
                // The slash is skipped without advancing the cell, and a symbol other than '#' or
                // '.' counts as "either".
                compiled.patterns[compiled.count][cell++] = *c == '#' ? 1 : (*c == '.' ? 0 : -1);
            }
            compiled.count++;
        }
        out.push_back(compiled);
    }
    return out;
}

// Wall pieces by which neighbours are solid; the first matching row wins, the last row takes anything.
const std::vector<CompiledRow>& wall_table()
{
    static const std::vector<CompiledRow> table = compile({
        {{"###/###/###"}, "top_empty"},
        {{"..?/.##/?##", "##./?##/.##", ".../###/.##", ".#./.##/.#."}, "top_top_left_corner"},
        {{"?../##./##?", "..?/###/##.", ".#./##./##?", ".##/###/##."}, "top_top_right_corner"},
        {{"?##/.##/..?", ".##/###/..?"}, "top_bottom_left_corner"},
        {{"##?/##./?..", "##./##./.#.", "##./##?/..?", "##./##./.??"}, "top_bottom_right_corner"},
        {{"?#?/.##/?#?", "?#?/##./?#?"}, "wall_side_%i"},
        {{"?#?/###/?.?"}, "top_top_%i"},
        {{"?.?/.#./?.?"}, "top_single"},
        {{"?.?/###/?#?", ".#./###/?#?"}, "top_top_%i"},
        {{"###/###/##."}, "top_top_left_corner"},
        {{"###/###/.##"}, "top_top_right_corner"},
        {{"##./###/###"}, "top_bottom_left_corner"},
        {{".##/###/###"}, "top_bottom_right_corner"},
        {{"?\?\?/?#?/?\?\?"}, "top_single"}, // anything else
    });
    return table;
}

// Liquid edges by which neighbours hold the same liquid; the first matching row wins, none leaves no picture.
// Its third pattern of the top-right corner is stricter than the wall table's in its last symbol.
const std::vector<CompiledRow>& liquid_table()
{
    // The first row, liquid all round, has an empty name on purpose: the inside of a pool needs no
    // edge, and stopping here keeps the later rows from being tried. The result looks the same to
    // the caller as no match at all.
    static const std::vector<CompiledRow> table = compile({
        {{"###/###/###"}, ""},
        {{"..?/.##/?##", "##./?##/.##", ".../###/.##", ".#./.##/.#."}, "top_top_left_corner"},
        {{"?../##./##?", "..?/###/##.", ".#./##./##.", ".##/###/##."}, "top_top_right_corner"},
        {{"?##/.##/..?", ".##/###/..?"}, "top_bottom_left_corner"},
        {{"##?/##./?..", "##./##./.#.", "##./##?/..?", "##./##./.??"}, "top_bottom_right_corner"},
        {{"?#?/.##/?#?"}, "top_left"},
        {{"?#?/##./?#?"}, "top_right"},
        {{"?#?/###/?.?"}, "top_bottom"},
        {{"?.?/.#./?.?"}, "top_single"},
        {{"?.?/###/?#?", ".#./###/?#?"}, "top_top"},
        {{"###/###/##."}, "inner_bottom_right"},
        {{"###/###/.##"}, "inner_bottom_left"},
        {{"##./###/###"}, "inner_top_right"},
        {{".##/###/###"}, "bottom_top_left"},
        {{"?#?/.#./?#?"}, "single_vertical"},
        {{"?.?/###/?.?"}, "single_horizontal"},
        {{".../.#./?#?"}, "single_top"},
        {{"?#?/.#./..."}, "single_bottom"},
        {{"..?/.##/..?"}, "single_left"},
        {{"?../##./?.."}, "single_right"},
    });
    return table;
}

// Tested after the liquid table; a match replaces whatever it chose.
const CompiledRow& single_cross_row()
{
    // A cross of liquid with four dry corners also fits ".#./###/?#?" in the liquid table, which
    // would answer "top_top". That is why it is tested separately and afterwards.
    static const CompiledRow row = compile({{{".#./###/.#."}, "single_cross"}}).front();
    return row;
}

// The order of the rows is their priority, and the patterns inside one row are alternatives for
// the same picture. An empty string means that nothing matched or that the matching row has no
// picture.
std::string first_match(const std::vector<CompiledRow>& table, const bool neighbourhood[9])
{
    for (const CompiledRow& row : table)
    {
        if (autotile_pattern_matches(neighbourhood, row.patterns, row.count))
            return row.area;
    }
    return "";
}

// The name completes both the sheet name and the overlay name, as in "liquid_water". Types that
// are not liquids give an empty string, so call it for the four liquids only.
const char* liquid_name(TileType type)
{
    switch (type)
    {
    case Tile_Water:
        return "water";
    case Tile_Acid:
        return "acid";
    case Tile_Lava:
        return "lava";
    case Tile_Swamp:
        return "swamp";
    default:
        return "";
    }
}

} // namespace

// True when at least one of the patterns fits the nine cells, which are ordered row by row from
// the top left with the tile itself at index 4. An empty pattern list puts no condition and
// therefore matches.
bool autotile_pattern_matches(const bool neighbourhood[9], const int patterns[][9], int count)
{
    if (count <= 0)
        return true;
    for (int p = 0; p < count; ++p)
    {
        bool matches = true;
        for (int i = 0; i < 9 && matches; ++i)
        {
            if (patterns[p][i] == -1)
                continue;
            // A 1 in the pattern demands a set cell and a 0 a clear one. The loop condition ends
            // the comparison at the first cell that differs.
            matches = neighbourhood[i] == (patterns[p][i] == 1);
        }
        if (matches)
            return true;
    }
    return false;
}

// ---- Construction

Floor::Floor()
{
    name = "Floor";
    tile_size = Orvane::Vector2<int>(TILE_PIXELS, TILE_PIXELS);
    // The newest floor takes over as the global one, which is why the destructor checks before
    // clearing the pointer.
    instance = this;
    grid_size = Orvane::Vector2<int>(0, 0);

    level_world = new LevelWorld();
    floor_name = "";
    view_min = view_end = Orvane::Vector2<int>(0, 0);
    last_camera_position = Orvane::Vector2<float>(UNSEEN_CAMERA_AT_START, UNSEEN_CAMERA_AT_START);

    // The pieces must exist before the graphics block below, which takes the fog mesh's texture
    // from the first of them.
    for (int i = 0; i < FOG_PIECES; ++i)
    {
        auto* piece = new Orvane::Sprite("fog", format_string("area%i", i));
        piece->set_size(Orvane::Vector2<float>(static_cast<float>(tile_size.x), static_cast<float>(tile_size.y)));
        piece->depth = FOG_DEPTH;
        piece->color.a = FOG_ALPHA;
        fog_sprites[i] = piece;
    }
    shadow_sprite = new Orvane::Sprite("shadow", "shadow");
    shadow_sprite->set_scale(SHADOW_SCALE, SHADOW_SCALE);
    shadow_sprite->color.a = SHADOW_ALPHA;
    shadow_sprite->depth = SHADOW_DEPTH;

    descriptor = nullptr;
    spawner = new MonsterSpawner();
    update_aborted = false;

    Orvane::Texture* glow =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_texture("light.png") : nullptr;
    auto* hero_light = new DungeonLight(current_hero(), Orvane::Vector2<float>(0.0f, 0.0f),
                                        Orvane::Color(255, 255, 255, 255), HERO_LIGHT_RADIUS, HERO_LIGHT_SIZE, glow);
    // The hero's light has to be the first entry. clear() and unlink() start at index 1 and so
    // keep it for the whole life of the floor; only the destructor releases it.
    lights.push_back(hero_light);
    hero_light->set_pulse(HERO_LIGHT_PULSE_MS, HERO_LIGHT_PULSE_MIN, HERO_LIGHT_PULSE_MAX);

    // Without a graphics device (headless tools and tests) the floor still builds and answers; it only cannot draw.
    if (Orvane::Gfx::instance != nullptr)
    {
        light_texture = make_light_map_texture("Floor Light tex");
        light_target = make_light_map_target(light_texture);

        Orvane::Shader* shader =
            Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_shader("base_sprite") : nullptr;
        light_mesh = make_textured_mesh(shader);
        tile_mesh = make_textured_mesh(shader);
        fog_mesh = make_textured_mesh(shader);
        fog_mesh->get_material()->set_texture(0, fog_sprites[0]->get_texture());
    }

    // Read once here, so a later change of the setting does not reach this floor through this
    // line. Without a configuration the light effects are off.
    light_effects = ConfigManager::instance != nullptr && ConfigManager::instance->light_effects;

    // The callback holds a pointer to this floor, so the destructor must unregister the command
    // before the object is gone.
    if (Orvane::ovConsole::instance != nullptr)
        Orvane::ovConsole::instance->register_command(
            CONSOLE_COMMAND, "Access floor commands",
            Orvane::ovConsole::CommandCallback(this, &Floor::on_console_command));
}

Floor::~Floor()
{
    for (Orvane::Mesh** mesh : {&light_mesh, &tile_mesh, &fog_mesh})
    {
        if (*mesh != nullptr)
            (*mesh)->release();
        *mesh = nullptr;
    }
    // The target was made around the texture, so it goes first and the texture after it. Both are
    // null on a floor built without graphics, and deleting null does nothing.
    delete light_target;
    light_target = nullptr;
    delete light_texture;
    light_texture = nullptr;
    if (Orvane::ovConsole::instance != nullptr)
        Orvane::ovConsole::instance->unregister_command(CONSOLE_COMMAND);
    if (instance == this)
        instance = nullptr;
    spawner->restart(0);

    // This has to come before the pools are emptied below, because it moves the tiles, decor and
    // hazards of the current floor into them. It also releases the lights other than the hero's,
    // and it does not write the floor's state back to the descriptor.
    clear();

    shadow_sprite->release();
    shadow_sprite = nullptr;
    for (DungeonLight* light : lights)
        light->release();
    lights.clear();
    level_world->release();
    level_world = nullptr;
    for (Orvane::Sprite*& piece : fog_sprites)
    {
        piece->release();
        piece = nullptr;
    }
    // The pools own what lies in them. By now they hold both the objects left over from earlier
    // floors and those clear() has just added.
    for (Tile* tile : tile_pool)
        tile->release();
    tile_pool.clear();
    for (GameObject* decor : decor_pool)
        decor->release();
    decor_pool.clear();
    for (Hazard* hazard : hazard_pool)
        hazard->release();
    hazard_pool.clear();
    spawner->release();
    spawner = nullptr;
}

// ---- Loading

void Floor::load(int floor_index)
{
    last_camera_position = Orvane::Vector2<float>(UNSEEN_CAMERA_AFTER_LOAD, UNSEEN_CAMERA_AFTER_LOAD);
    // The old floor is saved while descriptor, grid size and tiles still belong together. This
    // happens before the new index is checked, so a failed load leaves the old floor in place with
    // its state already written back. Loading the same index again stores the floor and rebuilds
    // it from that.
    if (descriptor != nullptr)
        store_to_descriptor(descriptor);
    const int started = read_clock();

    Dungeon* dungeon = Dungeon::instance;
    if (dungeon == nullptr || floor_index < 0 || floor_index >= static_cast<int>(dungeon->floors.size()) ||
        dungeon->floors[floor_index] == nullptr)
    {
        log_message(Orvane::LogLevel_Error,
                    format_string("Unable to load floor %i: the dungeon has no such floor", floor_index));
        return;
    }
    descriptor = dungeon->floors[floor_index];
    // The name must be set before build(), because autotile() finds the theme by it and build()
    // does not set it itself.
    floor_name = descriptor->get_floor_name();
    // From here until build() has replaced the grid, the size is that of the new floor while the
    // tiles are still those of the old one. get_tile() checks against both for this reason.
    grid_size = descriptor->size;

    spawner->restart(MonsterSpawner::roll_countdown());

    build(descriptor);
    log_message(Orvane::LogLevel_Info, format_string("Took %ims to load floor", read_clock() - started));
}

// Empties the floor without touching the descriptor. Tiles, decor and hazards are kept in pools
// for the next build, and other objects are released. The hero is passed over as an occupant,
// since it moves on to the next floor.
void Floor::clear()
{
    GameObject* hero = current_hero();
    if (hero != nullptr)
        hero->unlink(this);

    room_tiles.clear();
    enemies.clear();
    pets.clear();

    // Starts at 1 to spare the hero's light, which moves with the hero from floor to floor.
    for (size_t i = 1; i < lights.size(); ++i)
        lights[i]->release();
    if (lights.size() > 1)
        lights.resize(1);

    // Taken out of the lists first: releasing one may reach code that walks them.
    std::vector<Orvane::Reference*> owned;
    owned.insert(owned.end(), effect_objects.begin(), effect_objects.end());
    owned.insert(owned.end(), dying_objects.begin(), dying_objects.end());
    effect_objects.clear();
    dying_objects.clear();
    for (Orvane::Reference* object : owned)
    {
        unlink_both_ways(this, object);
        object->release();
    }
    // The list is emptied without releasing anything: it does not own its entries.
    overlay_objects.clear();

    std::vector<GameObject*> stacked;
    // The same object may stand in the stacks of several tiles. Collecting each one once keeps it
    // from being released twice or put into a pool twice.
    std::unordered_set<GameObject*> seen;
    for (size_t x = 0; x < tiles.size(); ++x)
    {
        for (size_t y = 0; y < tiles[x].size(); ++y)
        {
            Tile* tile = tiles[x][y];
            if (tile == nullptr)
                continue;
            GameObject* occupant = tile->occupant;
            // The tile lets go before the occupant is released, so code that runs during the
            // release finds no pointer to it here.
            tile->occupant = nullptr;
            if (occupant != nullptr && occupant != hero)
            {
                unlink_both_ways(this, occupant);
                occupant->release();
            }
            for (GameObject* object : tile->objects)
            {
                if (seen.insert(object).second)
                    stacked.push_back(object);
            }
            tile->objects.clear();
            // autotile() puts the door into the object stack as well, and it is released from
            // there; this second pointer is only dropped.
            tile->door = nullptr;
            tile->animated_objects.clear();
            // The tile keeps its other values while it lies in the pool. build() calls reset()
            // when it takes the tile out again.
            tile_pool.push_back(tile);
            tiles[x][y] = nullptr;
        }
    }
    tiles.clear();

    for (GameObject* object : stacked)
    {
        unlink_both_ways(this, object);
        // Pooled objects stay alive, so the links must be cut above even for them. Otherwise a
        // later release of one would still be reported to a floor it no longer stands on.
        if (object->get_type() == Object_Decor)
            decor_pool.push_back(object);
        else if (auto* hazard = dynamic_cast<Hazard*>(object))
            hazard_pool.push_back(hazard);
        else
            object->release();
    }
}

// Writes tile state and objects into the target, which need not be the loaded descriptor. Objects
// are gathered row by row, with the occupant of a tile before its stack from bottom to top, so the
// order of the stored props follows the order on the floor. The hero is left out as an occupant.
void Floor::store_to_descriptor(FloorDescriptor* target)
{
    if (target == nullptr)
        return;
    GameObject* hero = current_hero();

    std::vector<GameObject*> saved;
    std::unordered_set<GameObject*> seen;
    for (int y = 0; y < grid_size.y; ++y)
    {
        for (int x = 0; x < grid_size.x; ++x)
        {
            Tile* tile = get_tile(x, y);
            if (tile == nullptr)
                continue;
            if (tile->occupant != nullptr && tile->occupant != hero && seen.insert(tile->occupant).second)
                saved.push_back(tile->occupant);
            for (GameObject* object : tile->objects)
            {
                if (seen.insert(object).second)
                    saved.push_back(object);
            }
        }
    }

    if (target->size.x != grid_size.x || target->size.y != grid_size.y || target->grid.width() != grid_size.x ||
        target->grid.height() != grid_size.y)
    {
        target->size = grid_size;
        target->grid.resize(grid_size.x, grid_size.y);
    }
    // Neighbouring tiles mostly share a sheet, so the last one found is kept. The flag is needed
    // beside the pointer: a sheet that could not be found is null as well, and must not be
    // searched again for each tile that names it.
    Orvane::SpriteSheet* sheet_cache = nullptr;
    std::string cached_sheet_name;
    bool sheet_looked_up = false;
    for (int x = 0; x < grid_size.x; ++x)
    {
        for (int y = 0; y < grid_size.y; ++y)
        {
            Tile* tile = get_tile(x, y);
            FloorCell& cell = target->grid[x][y];
            if (tile == nullptr)
                continue;
            cell.type = tile->type;
            // The frame is looked up in the sheet the picture came from: the theme's tile sheet, or the liquid's
            // own sheet. (The theme's name is not a sheet name: content names the tile sheet apart.)
            cell.frame = -1;
            if (!tile->area_name.empty() && Orvane::ResourceManager::instance != nullptr)
            {
                if (!sheet_looked_up || cached_sheet_name != tile->sheet_name)
                {
                    sheet_cache = Orvane::ResourceManager::instance->get_sprite_sheet(tile->sheet_name);
                    cached_sheet_name = tile->sheet_name;
                    sheet_looked_up = true;
                }
                if (sheet_cache != nullptr)
                    cell.frame = sheet_cache->find_area_index(tile->area_name.c_str());
            }
            cell.explored = tile->explored ? 1 : 0;
            cell.room_revealed = tile->room_revealed ? 1 : 0;
            // Tiles have no such value of their own, so it is carried over from the loaded
            // descriptor. When that is also the target, the cell is simply given its own value.
            if (descriptor != nullptr)
                cell.reserved = cell_at(*descriptor, x, y).reserved;
        }
    }
    if (descriptor != nullptr)
        target->discovered = descriptor->discovered;

    // Existing props are emptied and filled again instead of being made anew. With 5 objects and 3
    // props, three are reused and two added; with 2 objects and 3 props, the third is deleted and
    // the list cut to two.
    std::vector<DungeonProp*>& props = target->props;
    for (size_t i = 0; i < saved.size(); ++i)
    {
        GameObject* object = saved[i];
        if (i < props.size())
        {
            props[i]->clear();
        }
        else
        {
            props.push_back(new DungeonProp(Object_Entity, object->name.c_str()));
        }
        object->fill_prop(*props[i]);
    }
    for (size_t i = saved.size(); i < props.size(); ++i)
        delete props[i];
    if (props.size() > saved.size())
        props.resize(saved.size());
}

// Removes the pointers to an object that is going away, before they dangle. Objects in the effect
// or dying list skip the search of the grid; for others the whole grid is walked without stopping
// at a match, because one object may stand on several tiles.
void Floor::unlink(Orvane::Reference* released)
{
    auto in_list = [released](auto& list)
    {
        // Entries are compared as Reference pointers because the lists hold different types, and a
        // derived pointer need not have the same address as its base. Only the first match is
        // removed, and the result tells whether there was one.
        auto found =
            std::find_if(list.begin(), list.end(),
                         [released](auto* entry) { return static_cast<Orvane::Reference*>(entry) == released; });
        if (found == list.end())
            return false;
        list.erase(found);
        return true;
    };

    const bool transient = in_list(effect_objects) || in_list(dying_objects);
    if (!transient)
    {
        // An object's own light goes with it (the hero's light, the first, stays).
        std::vector<DungeonLight*> gone_lights;
        // The index moves on only when the light stays, since erasing pulls the next one into the
        // same place. Lights without an owner stay, as does the first.
        for (size_t i = 1; i < lights.size();)
        {
            if (lights[i]->owner == nullptr || static_cast<Orvane::Reference*>(lights[i]->owner) != released)
            {
                ++i;
                continue;
            }
            gone_lights.push_back(lights[i]);
            lights.erase(lights.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (int y = 0; y < grid_size.y; ++y)
        {
            for (int x = 0; x < grid_size.x; ++x)
            {
                Tile* tile = get_tile(x, y);
                if (tile == nullptr)
                    continue;
                if (tile->occupant != nullptr && static_cast<Orvane::Reference*>(tile->occupant) == released)
                {
                    tile->occupant = nullptr;
                }
                else
                {
                    auto& stack = tile->objects;
                    for (size_t i = 0; i < stack.size(); ++i)
                    {
                        if (static_cast<Orvane::Reference*>(stack[i]) != released)
                            continue;
                        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
                        // The objects above the gap move down one place and need the depth of
                        // their new place. Taking index 1 out of a stack of four turns the former
                        // 2 and 3 into 1 and 2, and both get a new depth.
                        for (size_t above = i; above < stack.size(); ++above)
                            stack[above]->depth = tile->depth_of_index(static_cast<int>(above));
                        break;
                    }
                }
                // The door and the per-frame list point at stacked objects too: a released one must not stay.
                if (tile->door != nullptr && static_cast<Orvane::Reference*>(tile->door) == released)
                    tile->door = nullptr;
                in_list(tile->animated_objects);
                for (DungeonLight* light : gone_lights)
                    std::erase(tile->animated_objects, static_cast<Orvane::Reference*>(light));
            }
        }
        // The lights are released only after the tiles' per-frame lists have let go of them, so no
        // tile is left holding a light that is gone.
        for (DungeonLight* light : gone_lights)
            light->release();
        // The enemy list has just become shorter, so an update in progress must not go on walking
        // it. build() raises the same flag when it replaces the whole floor.
        if (in_list(enemies))
            update_aborted = true;
        in_list(pets);
    }
    in_list(overlay_objects);
    Object2d::unlink(released);
}

// ---- Visual build

void Floor::build(FloorDescriptor* source)
{
    // Raised before clear(), which empties the enemy list and takes the tiles away.
    update_aborted = true;
    clear();
    descriptor = source;
    last_camera_position = Orvane::Vector2<float>(UNSEEN_CAMERA_AFTER_LOAD, UNSEEN_CAMERA_AFTER_LOAD);
    if (source == nullptr)
    {
        grid_size = Orvane::Vector2<int>(0, 0);
        return;
    }
    // A negative size counts as 0, which gives an empty floor instead of a huge allocation when
    // the tile vectors are sized below.
    grid_size = Orvane::Vector2<int>(std::max(source->size.x, 0), std::max(source->size.y, 0));
    // A damaged save may hold fewer cells than its size says. Everything that reads the cells later trusts the
    // size, so the missing cells are made blank here, once.
    // (A grid without columns has no short column, whatever height it was given.)
    const bool padded = source->grid.width() != grid_size.x || (grid_size.x > 0 && source->grid.height() != grid_size.y);
    source->grid.resize(grid_size.x, grid_size.y);
    if (padded || source->size != grid_size)
        log_message(Orvane::LogLevel_Warning,
                    format_string("Floor %i holds cells that do not match its size %i x %i; blank cells fill the gaps",
                                  source->floor_number, grid_size.x, grid_size.y));
    source->size = grid_size;
    // Columns come first: a tile is tiles[x][y]. The inner vectors start with null pointers, which
    // the loop below replaces one by one.
    tiles.assign(static_cast<size_t>(grid_size.x), std::vector<Tile*>(static_cast<size_t>(grid_size.y), nullptr));

    // The row count is raised to at least 1 so that a floor without rows does not divide by zero.
    const float row_step = ROW_DEPTH_SPAN / static_cast<float>(std::max(grid_size.y, 1));
    for (int y = 0; y < grid_size.y; ++y)
    {
        for (int x = 0; x < grid_size.x; ++x)
        {
            const FloorCell cell = cell_at(*source, x, y);
            Tile* tile = nullptr;
            if (!tile_pool.empty())
            {
                tile = tile_pool.front();
                tile_pool.pop_front();
                // A pooled tile still carries values from its former floor, so it is reset before
                // the new type is written; the other way round the type could be lost.
                tile->reset();
                tile->type = cell.type;
            }
            else
            {
                tile = new Tile(cell.type);
            }
            // The bottom edge of a row has the depth of the top edge of the row below it. With 10
            // rows, row 2 runs from 0.884 at the top to 0.798 at the bottom, and row 3 begins at
            // 0.798.
            tile->depth_bottom = ROW_DEPTH_TOP - row_step * static_cast<float>(y);
            tile->depth_top = ROW_DEPTH_TOP - row_step * static_cast<float>(y - 1);
            if (cell.explored != 0)
                tile->explored = true;
            tile->room_revealed = cell.room_revealed != 0;
            tile->position =
                Orvane::Vector2<float>(static_cast<float>(x * tile_size.x), static_cast<float>(y * tile_size.y));
            tile->set_size(static_cast<float>(tile_size.x), static_cast<float>(tile_size.y));
            tile->room = cell.room;
            // A room of -1 means that the cell belongs to no room. The others are collected by
            // room number, so room_tiles can answer without searching the grid.
            if (cell.room != -1)
                room_tiles[cell.room].push_back(Orvane::Vector2<int>(x, y));
            tiles[x][y] = tile;
        }
    }

    const int started = read_clock();
    // Runs after the whole grid exists, since the choice for a tile looks at the types of its
    // neighbours, including those to the right and below. It comes before build_objects(), so a
    // door lies in its tile's stack before the placed objects arrive.
    autotile(source);
    log_message(Orvane::LogLevel_Info, format_string("Took %ims to build_floor visually", read_clock() - started));

    build_objects(source);
}

// Gives tiles their pictures, in one of two ways. On a floor that is not yet decorated, pictures
// are chosen by neighbours and chance and their frame indices stored in the cells; on a decorated
// one the stored indices are shown again, so the floor looks the same when the hero returns.
void Floor::autotile(FloorDescriptor* source)
{
    if (source == nullptr)
        return;
    const bool decorated = source->decorated;

    FloorTheme* theme = Database::instance ? Database::instance->find_floor_theme(floor_name) : nullptr;
    Orvane::SpriteSheet* sheet = nullptr;
    if (theme == nullptr)
    {
        log_message(
            Orvane::LogLevel_Error,
            format_string("Unable to find floor theme %s: the floor is built without pictures", floor_name.c_str()));
    }
    else
    {
        sheet = Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_sprite_sheet(theme->sheet)
                                                  : nullptr;
        if (sheet == nullptr)
            log_message(Orvane::LogLevel_Error,
                        format_string("Unable to find the tile sheet %s of floor theme %s: the floor is built "
                                      "without pictures",
                                      theme->sheet.c_str(), theme->name.c_str()));
    }
    if (sheet != nullptr && tile_mesh != nullptr && !sheet->areas.empty() && sheet->areas.front() != nullptr)
        tile_mesh->get_material()->set_texture(0, sheet->areas.front()->get_texture());
    const std::string sheet_name = theme != nullptr ? theme->sheet : "";

    // At least one variant is assumed, so the weight list is not empty and the random calls below
    // have a valid range.
    const int floor_variants = theme != nullptr ? std::max(theme->n_floor_tiles, 1) : 1;
    std::vector<int> floor_weights(static_cast<size_t>(floor_variants), DEFAULT_FLOOR_WEIGHT);
    if (theme != nullptr)
    {
        // Probabilities become whole-number weights, so 0.25 counts as 25. With three variants and
        // the listed values 0.5 and 0.2, the weights are 50, 20 and 90, the last being the
        // default.
        for (int i = 0; i < floor_variants && i < static_cast<int>(theme->floor_tiles_prob.size()); ++i)
            floor_weights[i] = Orvane::saturate_to_int(theme->floor_tiles_prob[i] * 100.0f);
    }

    // Liquid sheets, looked up once per build; a missing one is logged once and its tiles show only the overlay.
    Orvane::SpriteSheet* liquid_sheets[TILE_TYPE_COUNT] = {};
    bool liquid_looked_up[TILE_TYPE_COUNT] = {};

    const float row_step = ROW_DEPTH_SPAN / static_cast<float>(std::max(grid_size.y, 1));
    const Orvane::Vector2<float> tile_extent(static_cast<float>(tile_size.x), static_cast<float>(tile_size.y));

    for (int y = 0; y < grid_size.y; ++y)
    {
        for (int x = 0; x < grid_size.x; ++x)
        {
            Tile* tile = tiles[x][y];
            FloorCell* cell = cell_slot(*source, x, y);
            const int stored_frame = cell != nullptr ? cell->frame : -1;
            // Set only when a wall or liquid edge is restored from its stored frame. Such a tile
            // skips the set_size() at the end of the loop; the others are brought to the plain
            // tile size there.
            bool keeps_area_size = false;

            // Shows an area of the theme's sheet by name and records its index for the next visit.
            auto show_chosen = [&](const std::string& area)
            {
                // Without a sheet the stored frame is left as it was, in line with the floor
                // staying undecorated at the end.
                if (sheet == nullptr)
                    return;
                tile->set_sprite(sheet, area);
                if (cell != nullptr)
                    cell->frame = sheet->find_area_index(area.c_str());
            };
            // Shows the area recorded on an earlier visit; false when there is none (or it is no longer there).
            auto show_stored = [&](Orvane::SpriteSheet* from)
            {
                // The index comes from stored data and the sheet may have changed since, so it is
                // checked against the present number of areas. A -1, stored where a tile had no
                // picture, is refused here too.
                if (from == nullptr || stored_frame < 0 || stored_frame >= from->get_area_count() ||
                    from->areas[stored_frame] == nullptr)
                    return false;
                tile->set_sprite(from, stored_frame);
                return true;
            };
            auto neighbourhood = [&](auto&& counts)
            {
                // Filled row by row from the top left, with the tile itself at index 4. Positions
                // outside the floor count as false: for a tile at x = 0 the entries 0, 3 and 6 are
                // clear, so the border of the floor is treated like open ground.
                std::array<bool, 9> out{};
                for (int j = -1; j <= 1; ++j)
                {
                    for (int i = -1; i <= 1; ++i)
                    {
                        const Tile* other = get_tile(x + i, y + j);
                        out[(j + 1) * 3 + (i + 1)] = other != nullptr && counts(other->type);
                    }
                }
                return out;
            };

            switch (tile->type)
            {
            case Tile_Wall:
                if (decorated)
                {
                    keeps_area_size = show_stored(sheet);
                }
                else
                {
                    // Empty cells count as solid beside walls, so a wall shows an edge only
                    // towards open tiles and the border of the grid.
                    const auto solid =
                        neighbourhood([](TileType type) { return type == Tile_Wall || type == Tile_Empty; });
                    std::string area = first_match(wall_table(), solid.data());
                    // These two names are marks rather than areas. The variant number runs from 1
                    // up to the theme's count, or is 1 without a theme, whereas the floor pictures
                    // are numbered from 0.
                    if (area == "wall_side_%i")
                        area = format_string("wall_side_%i", Orvane::random_int(1, theme ? theme->n_wall_side : 1));
                    else if (area == "top_top_%i")
                        area = format_string("top_top_%i", Orvane::random_int(1, theme ? theme->n_wall_top : 1));
                    show_chosen(area);
                }
                tile->depth = TILE_MESH_DEPTH;
                break;
            case Tile_Walkable:
            case Tile_Type5:
                if (decorated)
                    show_stored(sheet);
                else
                    show_chosen(
                        format_string("floor_%i", Orvane::random_weighted_index(floor_weights.data(), floor_variants)));
                break;
            case Tile_StairsDown:
            case Tile_StairsUp:
                if (decorated)
                    show_stored(sheet);
                else
                    show_chosen(tile->type == Tile_StairsDown ? "stairs_down" : "stairs_up");
                break;
            case Tile_Door:
            {
                // A quarter of a row's depth step in front of the creatures of the row above, three quarters
                // behind those of its own row.
                const float w = row_step;
                // Here h lies midway between the two rows and the next line moves back by a
                // quarter step. With 10 rows and y = 3, the creatures of row 2 are at 0.798 and
                // those of row 3 at 0.712; h is 0.755 and the door ends at 0.7765.
                const float h = ROW_DEPTH_TOP - (static_cast<float>(y - 1) * w + 0.5f * w);
                const float door_depth = h - ((ROW_DEPTH_TOP - static_cast<float>(y) * w) - h) * 0.5f;
                auto* door = new Door(sheet_name, "door", "door_open", door_depth);
                door->set_tile_position(x, y);
                door->position = tile->position;
                if (static_cast<int>(tile->objects.size()) < TileSlot::MAX_OBJECTS)
                    tile->objects.push_back(door);
                tile->door = door;
                // The door stands on a floor picture of its own. Unlike walkable tiles, it takes a
                // variant with equal chances and ignores the theme's weights.
                if (decorated)
                    show_stored(sheet);
                else
                    show_chosen(format_string("floor_%i", Orvane::random_int(0, floor_variants - 1)));
                break;
            }
            case Tile_Water:
            case Tile_Acid:
            case Tile_Lava:
            case Tile_Swamp:
            {
                const std::string liquid = std::string("liquid_") + liquid_name(tile->type);
                if (!liquid_looked_up[tile->type])
                {
                    liquid_looked_up[tile->type] = true;
                    liquid_sheets[tile->type] = Orvane::ResourceManager::instance
                                                    ? Orvane::ResourceManager::instance->get_sprite_sheet(liquid)
                                                    : nullptr;
                    if (liquid_sheets[tile->type] == nullptr)
                        log_message(Orvane::LogLevel_Error,
                                    format_string("Unable to find the liquid sheet %s: its tiles are built without "
                                                  "edges",
                                                  liquid.c_str()));
                }
                Orvane::SpriteSheet* liquid_sheet = liquid_sheets[tile->type];
                if (decorated)
                {
                    keeps_area_size = show_stored(liquid_sheet);
                }
                else
                {
                    // Only the very same liquid counts as a neighbour, so water beside acid gets
                    // an edge just as it does beside dry ground.
                    const TileType own = tile->type;
                    const auto same = neighbourhood([own](TileType type) { return type == own; });
                    std::string area = first_match(liquid_table(), same.data());
                    const CompiledRow& cross = single_cross_row();
                    if (autotile_pattern_matches(same.data(), cross.patterns, cross.count))
                        area = cross.area;
                    // Stays -1 for the inside of a pool, where no edge is drawn. On the next visit
                    // show_stored() refuses that value and the tile again shows just its overlay.
                    int frame = -1;
                    if (!area.empty() && liquid_sheet != nullptr)
                    {
                        tile->set_sprite(liquid_sheet, area);
                        frame = liquid_sheet->find_area_index(area.c_str());
                    }
                    if (cell != nullptr && liquid_sheet != nullptr)
                        cell->frame = frame;
                }
                tile->depth = TILE_MESH_DEPTH;
                // The overlay is set on each build, decorated or not, because the cell stores only
                // the frame of the edge.
                tile->set_animated_overlay(liquid, "liquid");
                break;
            }
            default:
                break;
            }
            if (!keeps_area_size)
                tile->set_size(tile_extent);
        }
    }
    // Choices made without the pictures are not kept: the next visit chooses again, once the content is there.
    if (sheet != nullptr)
        source->decorated = true;
}

namespace
{
// The object types with a counter of their own in "floor list": Object_Entity to Object_Decor.
constexpr int OBJECT_TYPE_COUNT = Object_Decor + 1;
} // namespace

// Answers "list" with the floor's size, its enemy count and the number of objects by type. An
// empty command is reported as an error, while other words are ignored without a message.
void Floor::on_console_command(std::vector<std::string>& arguments)
{
    if (arguments.empty())
    {
        log_message(Orvane::LogLevel_Error, "Wrong parameters number");
        return;
    }
    if (arguments[0] != "list")
        return;

    log_message(Orvane::LogLevel_Heading, format_string("Floor size (%ix%i)", grid_size.x, grid_size.y));
    log_message(Orvane::LogLevel_Heading, format_string("Enemies (%i)", static_cast<int>(enemies.size())));
    std::array<int, OBJECT_TYPE_COUNT> counts{};
    int unknown = 0;
    int total = 0;
    for (int x = 0; x < grid_size.x; ++x)
    {
        for (int y = 0; y < grid_size.y; ++y)
        {
            const Tile* tile = get_tile(x, y);
            if (tile == nullptr)
                continue;
            // An occupant counts as Object_Entity whatever its own type says; objects in the stack
            // are counted by their type.
            if (tile->occupant != nullptr)
            {
                ++counts[Object_Entity];
                ++total;
            }
            if (tile->door != nullptr)
            {
                ++counts[Object_Door];
                ++total;
            }
            for (const GameObject* object : tile->objects)
            {
                // A type from a newer or damaged save has no counter of its own.
                const int type = static_cast<int>(object->type);
                if (type >= 0 && type < OBJECT_TYPE_COUNT)
                    ++counts[static_cast<size_t>(type)];
                else
                    ++unknown;
                ++total;
            }
        }
    }
    log_message(Orvane::LogLevel_Heading, format_string("Total Objects (%i)", total));
    for (int i = 0; i < OBJECT_TYPE_COUNT; ++i)
    {
        log_message(Orvane::LogLevel_Heading,
                    format_string("%s (%i)", object_type_to_name(static_cast<ObjectType>(i)).c_str(),
                                  counts[static_cast<size_t>(i)]));
    }
    // This line appears only when something could not be sorted into the counters above.
    if (unknown > 0)
        log_message(Orvane::LogLevel_Heading,
                    format_string("%s (%i)", object_type_to_name(Object_Unknown).c_str(), unknown));
}

// Null for positions outside the floor, so callers can probe neighbours without checking the
// edges. Size and vectors are tested separately because they can disagree: load() sets the new
// size while the old tiles still stand, and during clear() the vectors may already be empty. The
// column must be tested before tiles[x] is read.
Tile* Floor::get_tile(int x, int y) const
{
    if (x < 0 || y < 0 || x >= grid_size.x || y >= grid_size.y || x >= static_cast<int>(tiles.size()) ||
        y >= static_cast<int>(tiles[x].size()))
        return nullptr;
    return tiles[x][y];
}

// Gives the same value as depth_bottom of a tile in that row, so creatures sort with the tiles;
// both formulas must change together. With 10 rows, row 3 gives 0.712. The row is not checked
// against the floor's height.
float Floor::creature_depth(int y) const
{
    return ROW_DEPTH_TOP - (ROW_DEPTH_SPAN / static_cast<float>(std::max(grid_size.y, 1))) * static_cast<float>(y);
}
} // namespace Murkhollow
