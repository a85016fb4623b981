#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Object2d.h"
#include "engine/core/StackList.h"
#include "engine/core/Vector2.h"
#include "game/world/ObjectType.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orvane
{
class Mesh;
class RenderTarget;
class Sprite;
class Texture;
} // namespace Orvane

namespace Murkhollow
{
class AStarGridParams;
class DungeonLight;
class FloorDescriptor;
class GameObject;
class Hazard;
struct LootSettings;
class LevelWorld;
class LiveObject;
class MonsterSpawner;
class Tile;

// The objects of the live floor: True when the tiles of a and b are orthogonal neighbours (never the same tile).
bool objects_adjacent(GameObject* a, GameObject* b);
// True when the 3x3 neighbourhood (row by row, centre at 4) matches one of `count` patterns of 9 entries
// (1 must be set, 0 must be clear, -1 either); true also when count <= 0.
bool autotile_pattern_matches(const bool neighbourhood[9], const int patterns[][9], int count);

// The live floor the hero stands on: the tile grid built from one FloorDescriptor, the creatures and map objects on
// it, the lists the turn loop and the renderer walk, the field-of-view state, the light map and the path world.
// Exactly one exists at a time (Floor::instance). Changing floors reuses it: load writes the floor being left back
// into its descriptor and rebuilds the grid from the next one, recycling tiles, decorations and hazards.
// Owns its tiles, what stands on them, the effect and dying objects, the lights, the pools, the spawner, the path
// world, the fog and shadow sprites and the meshes; not the descriptor, the hero or the overlay objects.
class Floor : public Orvane::Object2d, public Orvane::AnimationController
{
public:
    static Floor* instance;

    static constexpr int TILE_PIXELS = 24;
    static constexpr int MAX_DRAWN_OBJECTS = 800;
    static constexpr int FOG_PIECES = 15;
    static constexpr float TILE_MESH_DEPTH = 0.98f;
    static constexpr float FOG_DEPTH = 0.09f;
    static constexpr const char* CONSOLE_COMMAND = "floor";

    Floor();
    ~Floor() override;
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Construction and loading.
    void load(int floor_index);
    void clear();
    void store_to_descriptor(FloorDescriptor* target);
    void unlink(Orvane::Reference* released) override;
    Orvane::Vector2<int> get_grid_size() const { return grid_size; }
    // The number of the live floor; -1 without a floor or a descriptor.
    static int current_floor_number();

    // Visual build.
    void build(FloorDescriptor* source);
    // Makes the live object of every record of the descriptor on its tile (the tiles and doors exist already),
    // then pairs the teleport pads that have no target yet. Records that cannot be built are logged and skipped.
    void build_objects(FloorDescriptor* source);
    void autotile(FloorDescriptor* source);

    // Coordinates.
    bool pixel_to_tile(const Orvane::Vector2<float>& pixel, int& x, int& y) const;
    Orvane::Vector2<float> tile_to_pixel_center(int x, int y) const;
    Orvane::Vector2<float> tile_to_character_position(int x, int y) const;
    void place_object_at_tile(GameObject* object, int x, int y);

    // Walkability and free tiles.
    bool is_walkable(int x, int y, AStarGridParams* mover) const;
    // is_walkable of each of the four cells, for the path search, which asks it of a node's four neighbours.
    void walkable_steps(const int cells[4][2], AStarGridParams* mover, bool out[4]) const;
    Orvane::Vector2<int> nearest_walkable(const Orvane::Vector2<int>& reference, int x, int y,
                                          AStarGridParams* mover) const;
    Orvane::Vector2<int> nearest_walkable_in_line(const Orvane::Vector2<int>& reference, int x, int y,
                                                  AStarGridParams* mover) const;
    Orvane::Vector2<int> nearest_walkable_off_line(const Orvane::Vector2<int>& reference, int x, int y) const;
    bool has_hazard_at(int x, int y) const;
    GameObject* find_object_of_type(ObjectType type, int x, int y) const;
    bool get_stairs_destination(int x, int y, int& floor, Orvane::Vector2<int>& arrival) const;

    // Objects.
    GameObject* get_object_at(int x, int y, bool check_below, GameObject* exclude) const;
    bool locate_object(const Orvane::Vector2<int>& from, GameObject* object, int radius,
                       Orvane::Vector2<int>& out) const;
    bool boss_near_hero() const;
    bool shopkeeper_near_hero() const;

    // Placement and removal.
    void add_effect_object(Orvane::Object2d* object);
    bool put_object_on_tile(GameObject* object, int x, int y);
    bool drop_item(int x, int y, GameObject* item);
    // Whether drop_item would put an item on tile (x, y): a walkable tile with room in its stack, no blocking object,
    // teleport pad, closed door or creature other than the hero on it.
    bool accepts_dropped_item(int x, int y) const;
    void add_character(LiveObject* creature, int x, int y);
    void place_character(LiveObject* creature, int x, int y);
    void set_occupant(LiveObject* creature, int x, int y, bool set_depth);
    bool remove_object_at(int x, int y, GameObject* object);
    // A random picture of remains on the tile where a creature died; false (and nothing left) when the tile's
    // stack is full, there is no such tile or the remains sheet is missing or empty.
    bool add_death_remains(const Orvane::Vector2<int>& tile);
    static constexpr const char* DEATH_REMAINS_SHEET = "death_remains_effects";
    // A dead creature whose death animation has ended leaves the dying list, which draws it every frame, and is
    // released: a long stay on a floor does not keep every monster ever killed. Nothing for a creature that is not
    // on the list (a cleared floor has released it already).
    void release_dying(LiveObject* creature);
    // What a dead creature leaves on its own tile: a monster's carried items, extra loot and some of its equipment,
    // then for every creature a loot roll (richer for a boss).
    void drop_creature_loot(LiveObject* creature);
    // The settings of that loot roll: a boss's asks for at least 4 items, at most 3 to 6, and rich ones.
    static LootSettings creature_loot_settings(const LiveObject* creature);
    // Wakes sleeping monsters and pets within 5 tiles of `tile`.
    void wake_creatures_near(const Orvane::Vector2<int>& tile);
    // Takes every occurrence of `object` out of the overlay objects and unlinks it; the object is not released.
    void remove_overlay_object(Orvane::Object2d* object);
    // Appends `item` to the tile's stack and links it with the floor; a full stack or a tile outside the grid
    // releases it instead (false).
    bool drop_on_tile(GameObject* item, const Orvane::Vector2<int>& at);

    // Field of view and line of sight.
    bool has_line_of_sight(int x0, int y0, int x1, int y1, int range) const;
    void clear_view();
    void update_visibility(const Orvane::Vector2<int>& centre, int radius);
    void explore_tile(int x, int y);
    void explore_around(const Orvane::Vector2<int>& centre);
    bool is_tile_in_view(int x, int y) const;

    // Per frame.
    void update(float& elapsed_ms) override;
    void draw() override;
    // Puts the tile marker just in front of the first door in the three rows below tile (x, y), else in
    // front of the tiles, so that a door's frame does not cover it.
    virtual void depth_below_doors(int x, int y);
    // The interface's tile marker: drawn by the floor between its tiles and its objects, so that it sorts in depth
    // with the creatures. How it is found is registered by the interface; the locator or what it returns may be
    // null, and then there is none.
    using TileMarkerLocator = Orvane::Sprite* (*)();
    static void set_tile_marker_locator(TileMarkerLocator locator);
    void add_drawn_object(GameObject* object);
    // The fog piece of the corner shared by tiles (x, y) to (x + 1, y + 1), by which of the four are in view.
    void draw_fog(int x, int y);
    // The light map: rendered into light_texture (through light_target, or the back buffer and a copy) before the
    // floor draws, then multiplied over everything the floor queued.
    void render_light_map();
    void compose_light_map();

    // Console command "floor".
    void on_console_command(std::vector<std::string>& arguments);

    // The tile at (x, y); null outside the grid.
    Tile* get_tile(int x, int y) const;
    // Depth of a creature standing on row y.
    float creature_depth(int y) const;

    FloorDescriptor* descriptor = nullptr; // not owned
    MonsterSpawner* spawner = nullptr;
    Orvane::Vector2<int> tile_size = Orvane::Vector2<int>(TILE_PIXELS, TILE_PIXELS);
    Orvane::Vector2<int> grid_size = Orvane::Vector2<int>(0, 0);
    std::vector<std::vector<Tile*>> tiles; // [x][y]
    std::map<int, std::vector<Orvane::Vector2<int>>> room_tiles;
    Orvane::Vector2<int> view_min = Orvane::Vector2<int>(0, 0);
    Orvane::Vector2<int> view_end = Orvane::Vector2<int>(0, 0);
    Orvane::Vector2<float> last_camera_position;
    std::vector<LiveObject*> enemies;
    std::vector<LiveObject*> pets;
    std::vector<LiveObject*> dying_objects;
    std::vector<Orvane::Object2d*> effect_objects;
    LevelWorld* level_world = nullptr;
    std::array<GameObject*, MAX_DRAWN_OBJECTS> drawn_objects{};
    std::int32_t drawn_count = 0;
    std::array<Orvane::Sprite*, FOG_PIECES> fog_sprites{};
    Orvane::Sprite* shadow_sprite = nullptr;
    std::string floor_name;
    bool update_aborted = false;
    std::vector<DungeonLight*> lights; // element 0: the hero's light
    Orvane::Texture* light_texture = nullptr;
    Orvane::RenderTarget* light_target = nullptr; // null: drawn on the back buffer and copied
    Orvane::Mesh* light_mesh = nullptr;
    std::vector<Orvane::Object2d*> overlay_objects; // not owned
    Orvane::StackList<Tile*> tile_pool;
    Orvane::StackList<GameObject*> decor_pool;
    Orvane::StackList<Hazard*> hazard_pool;
    bool light_effects = false;
    Orvane::Mesh* tile_mesh = nullptr;
    Orvane::Mesh* fog_mesh = nullptr;

    // The cells update_visibility put in view, so that the next update clears only them: nothing else sets in_view,
    // and a tile taken from the pool comes back out of view.
    std::vector<Orvane::Vector2<int>> view_cells;

private:
    bool walkable(int x, int y, AStarGridParams* mover) const; // is_walkable's test, inlined where it is asked
};
} // namespace Murkhollow
