/*
 * Builds one generated floor and draws it in two ways, through the engine and through
 * SDL_Renderer, to time them side by side. Both benchmarks enter run_comparison, which takes the
 * shared scene, built by create_scene at its first use and kept for the second benchmark. A side's
 * frame is split into a draw and a finish step, so that the whole picture can be read back between
 * the two. draw_ours updates the floor and draws it; draw_peer then reads the same tiles, objects,
 * lights and camera without changing them. A scene that could not be built carries its reason in
 * failure, which is checked before anything is drawn.
 */
#include "BenchContext.h"
#include "Comparison.h"

#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window_SDL.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "game/data/Database.h"
#include "game/data/FloorTheme.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonGenerator.h"
#include "game/world/DungeonLight.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorGenParams.h"
#include "game/world/GameObject.h"
#include "game/world/Tile.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One frame of the live floor against SDL_Renderer drawing the same quads, at 1280 x 720 on a fixed generated
// 110 x 110 floor (the generator's layout from a fixed seed, built and autotiled by the floor's own load). Every
// tile is explored and those within 14 of the view's centre are in view, so the fog has an edge. The benchmark
// places 300 objects on free tiles in view: 60 creatures on tiles of their own, and chests that cast a shadow,
// decorations and interactive custom objects going round the free tiles, two or three to some. Eight torches burn
// beside the hero's light.
//   Ours: Floor::update, Floor::draw (tile mesh, fog mesh, objects and shadows through the sprite batch, and with
//     "light_effects" on the light map rendered into the bottom-left 512 x 512 and multiplied over the frame), a
//     one-pixel read-back, the buffer swap.
//   Peer: SDL_Renderer over OpenGL walks the same window of tiles each frame and draws the same tile, shadow, object
//     and fog quads from an atlas of the same pixels, in the floor's depth order; with the light effects it renders
//     the lights additively into a 512 x 512 render-target texture cleared to the ambient light and multiplies it
//     over the frame (SDL_BLENDMODE_MOD); then a one-pixel read-back and the present.
// Before timing, one frame of each side is read back whole: "same_pixels" is the fraction of pixels whose channels
// all lie within 8 of the other side's, "lit_pixels" the fraction of our pixels that are not black. Each repetition
// draws 30 frames on each side, the sides taking turns at going first. The benchmark's time is ours; "ratio" is the
// median of our repetitions over the peer's, "ours_ms" and "peer_ms" each side's median time per frame.
namespace
{
using Orvane::Vector2;
using namespace Murkhollow;

constexpr int FLOOR_SIZE = 110;
constexpr int TILE = Floor::TILE_PIXELS;
constexpr int ATLAS = 256;
// The atlas holds 39 cells (18 tile pieces, 15 fog pieces, the shadow and 5 objects), so
// ATLAS_COLUMNS squared must be at least 39. That takes 7 columns, hence a TILE of at most 36
// pixels; a larger tile needs a larger ATLAS.
constexpr int ATLAS_COLUMNS = ATLAS / TILE;
constexpr int GLOW = 64;
constexpr int LIGHT_MAP = 512;
constexpr int SIGHT = 14;
constexpr int TORCHES = 8;
constexpr int STACKED_OBJECTS = 240;
constexpr int CREATURES = 60;
constexpr float FRAME_MS = 16.0f;
constexpr int AMBIENT = 41; // 0.16 of full
constexpr int FOG_ALPHA = 200;
constexpr int SHADOW_ALPHA = 100;

const char* const THEME = "bench";
const char* const TILE_SHEET = "bench_tiles";
const char* const OBJECT_SHEET = "bench_objects";

// A name's index here is its atlas cell. atlas_pixels paints indices 4 to 13, top_empty to
// top_single, as walls and the others as floor, so a name put in or moved needs that range changed
// too.
const std::vector<std::string> TILE_AREAS = {
    "floor_0", "floor_1", "floor_2", "floor_3", "top_empty", "top_top_left_corner", "top_top_right_corner",
    "top_bottom_left_corner", "top_bottom_right_corner", "wall_side_1", "wall_side_2", "top_top_1", "top_top_2",
    "top_single", "stairs_down", "stairs_up", "door", "door_open"};
// build_floor picks from this list by index: 0 to 2 follow the object's kind (chest, decoration,
// custom) and 3 and 4 alternate between the creatures. The colour table in atlas_pixels has the
// same five entries in the same order.
const std::vector<std::string> OBJECT_AREAS = {"chest", "decor", "custom", "creature_a", "creature_b"};

// The atlas cells in order: tile pieces, then the 15 fog pieces, the shadow, then the objects.
int fog_cell(int piece)
{
    return static_cast<int>(TILE_AREAS.size()) + piece;
}
int shadow_cell()
{
    return fog_cell(Floor::FOG_PIECES);
}
// With 18 tile pieces and 15 fog pieces the fog starts at cell 18, the shadow is cell 33 and the
// objects are cells 34 to 38.
int object_cell(int index)
{
    return shadow_cell() + 1 + index;
}

// Returns ATLAS x ATLAS pixels of four bytes: red, green, blue, alpha. The engine's texture and
// the SDL one are both filled from this function, so it must give the same bytes at every call;
// the buffer starts at zero, which leaves unpainted cells transparent.
std::vector<uint8_t> atlas_pixels()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(ATLAS) * ATLAS * 4, 0);
    const auto paint = [&](int cell, auto shade) {
        const int cx = cell % ATLAS_COLUMNS * TILE, cy = cell / ATLAS_COLUMNS * TILE;
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x)
            {
                uint8_t* p = &pixels[(static_cast<size_t>(cy + y) * ATLAS + cx + x) * 4];
                shade(x, y, p);
            }
    };
    for (int i = 0; i < static_cast<int>(TILE_AREAS.size()); ++i)
        paint(i, [i](int x, int y, uint8_t* p) {
            const bool wall = i >= 4 && i < 14;
            // The grain runs from 0 to 22, so the brightest channel reaches 170 + 22 = 192 and
            // nothing overflows a byte. It changes from pixel to pixel, so a tile drawn one pixel
            // off shows up in the comparison.
            const int grain = (x * 7 + y * 13 + i * 5) % 23;
            p[0] = static_cast<uint8_t>((wall ? 60 : 170) + grain);
            p[1] = static_cast<uint8_t>((wall ? 60 : 140) + grain);
            p[2] = static_cast<uint8_t>((wall ? 90 : 90) + i * 3);
            p[3] = 255;
        });
    for (int piece = 0; piece < Floor::FOG_PIECES; ++piece)
        paint(fog_cell(piece), [piece](int x, int y, uint8_t* p) {
            p[0] = p[1] = p[2] = 0;
            // Piece 4 covers a tile with all four corners out of view, so it is opaque throughout.
            // The others vary between alpha 120 and 219, which lets the comparison tell one piece
            // from another.
            p[3] = static_cast<uint8_t>(piece == 4 ? 255 : 120 + (x + y + piece) % 100);
        });
    // Measures from the pixel's centre to the cell's centre, hence the half pixel, and compares
    // squares to spare the root.
    const auto disc = [](int x, int y, int radius) {
        const float dx = static_cast<float>(x) - TILE / 2 + 0.5f, dy = static_cast<float>(y) - TILE / 2 + 0.5f;
        return dx * dx + dy * dy <= static_cast<float>(radius * radius);
    };
    paint(shadow_cell(), [&](int x, int y, uint8_t* p) {
        p[0] = p[1] = p[2] = 0;
        p[3] = disc(x, y, 10) ? 255 : 0;
    });
    const uint8_t colours[5][3] = {{200, 120, 30}, {90, 160, 90}, {120, 90, 200}, {230, 40, 40}, {40, 200, 220}};
    for (int i = 0; i < 5; ++i)
        paint(object_cell(i), [&](int x, int y, uint8_t* p) {
            p[0] = colours[i][0];
            p[1] = colours[i][1];
            p[2] = static_cast<uint8_t>(colours[i][2] - (y * 2));
            // The radius is 9 for even indices and 11 for odd ones. Alpha is either 0 or 255, so
            // the outline has no soft edge for the two sides to blend differently.
            p[3] = disc(x, y, 9 + i % 2 * 2) ? 255 : 0;
        });
    return pixels;
}

// A white square whose alpha falls from the centre outwards; being white, it takes on whatever
// colour a light multiplies it by.
std::vector<uint8_t> glow_pixels()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(GLOW) * GLOW * 4);
    for (int y = 0; y < GLOW; ++y)
        for (int x = 0; x < GLOW; ++x)
        {
            const float dx = static_cast<float>(x) - GLOW / 2 + 0.5f, dy = static_cast<float>(y) - GLOW / 2 + 0.5f;
            // Distance in units of the half side, held at 1 so that the corners beyond the circle
            // get alpha 0 and not a negative value. Halfway out d is 0.5 and the alpha is 255 *
            // 0.75, stored as 191.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / (GLOW / 2));
            uint8_t* p = &pixels[(static_cast<size_t>(y) * GLOW + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(255.0f * (1.0f - d * d));
        }
    return pixels;
}

// Cells run left to right, then down: cell ATLAS_COLUMNS + 2 is the third one of the second row.
// The paint step in atlas_pixels uses the same arithmetic, and the two must agree.
Orvane::Rectangle<float> cell_rect(int cell)
{
    return Orvane::Rectangle<float>(static_cast<float>(cell % ATLAS_COLUMNS * TILE),
                                    static_cast<float>(cell / ATLAS_COLUMNS * TILE), TILE, TILE);
}

// Names consecutive atlas cells from first_cell on, one for each entry of areas, and hands the
// sheet to the resource manager. With centred set, the origin is the middle of the cell, so an
// object's position means its centre and not its top-left corner.
void add_sheet(Orvane::ResourceManager& resources, const std::string& name, const std::vector<std::string>& areas,
               int first_cell, bool centred)
{
    auto* sheet = new Orvane::SpriteSheet(name);
    for (size_t i = 0; i < areas.size(); ++i)
    {
        auto* area = new Orvane::SpriteSheetArea();
        area->name = areas[i];
        area->texture_name = "bench_atlas";
        area->source = cell_rect(first_cell + static_cast<int>(i));
        if (centred)
            area->origin = Vector2<float>(TILE / 2.0f, TILE / 2.0f);
        sheet->add_area(area);
    }
    resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
}

// Fog pieces by which corners are out of view (bit 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right).
constexpr int PEER_FOG[16] = {-1, 8, 6, 7, 2, 5, 11, 9, 0, 14, 3, 10, 1, 12, 13, 4};

struct FloorScene
{
    // Empty when the scene is ready. When it is not, the members below may be null or half set up.
    std::string failure;
    std::unique_ptr<Orvane::ResourceManager> resources;
    std::unique_ptr<Database> database;
    std::unique_ptr<Dungeon> dungeon;
    std::unique_ptr<Floor> floor;
    Orvane::Camera2d* camera = nullptr;
    Orvane::Texture2D* glow = nullptr; // owned by the resource manager
    SDL_Texture* sdl_atlas = nullptr;
    SDL_Texture* sdl_glow = nullptr;
    SDL_Texture* sdl_light_map = nullptr;
    Vector2<int> centre;

    // Runs for half-built scenes as well, hence the null checks. It calls Bench::context(), so the
    // context has to outlive the scene.
    ~FloorScene()
    {
        if (sdl_atlas != nullptr)
            SDL_DestroyTexture(sdl_atlas);
        if (sdl_glow != nullptr)
            SDL_DestroyTexture(sdl_glow);
        if (sdl_light_map != nullptr)
            SDL_DestroyTexture(sdl_light_map);
        // What follows releases engine objects, and SDL_Renderer may have left its own GL context
        // current.
        Bench::context().make_engine_current();
        // draw_ours leaves the engine pointing at this scene's camera, which is released a few
        // lines below.
        if (Orvane::Gfx::instance != nullptr)
            Orvane::Gfx::instance->current_camera = nullptr;
        // The floor goes first because its meshes, objects and lights use what the rest holds; the
        // resource manager, with the textures and sheets, goes last.
        floor.reset();
        if (camera != nullptr)
            camera->release();
        dungeon.reset();
        database.reset();
        if (resources != nullptr)
            resources->clear_resources();
        resources.reset();
    }
};

// Returns a texture of side x side that the caller must destroy, or null when SDL cannot create
// it. pixels must hold side * side * 4 bytes. On a little-endian machine ABGR8888 means the bytes
// lie in the order red, green, blue, alpha, as the two pixel functions write them.
SDL_Texture* make_sdl_texture(SDL_Renderer* renderer, const std::vector<uint8_t>& pixels, int side,
                              SDL_ScaleMode mode)
{
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (texture == nullptr)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), side * 4);
    SDL_SetTextureBlendMode(texture, Bench::sdl_alpha_blend());
    SDL_SetTextureScaleMode(texture, mode);
    return texture;
}

// The generated floor with its objects, lights and view, on the engine's context.
void build_floor(FloorScene& s, Bench::Context& c)
{
    s.resources = std::make_unique<Orvane::ResourceManager>();
    // The filter is set before the texture is created: nearest for the atlas, linear for the glow
    // further down. create_scene gives the SDL copies the same modes, without which the pictures
    // would differ at the edges.
    c.gfx->set_texture_filter(Orvane::TextureFilter_Nearest, Orvane::TextureFilter_Nearest);
    Orvane::Texture2D* atlas = c.gfx->create_texture();
    atlas->create(ATLAS, ATLAS, true);
    atlas->update_pixels(atlas_pixels().data(), ATLAS, ATLAS);
    atlas->name = "bench_atlas";
    s.resources->add_resource(Orvane::ResourceType_Texture, atlas);
    c.gfx->set_texture_filter(Orvane::TextureFilter_Linear, Orvane::TextureFilter_Linear);
    s.glow = c.gfx->create_texture();
    s.glow->create(GLOW, GLOW, true);
    s.glow->update_pixels(glow_pixels().data(), GLOW, GLOW);
    s.glow->name = "light.png";
    s.resources->add_resource(Orvane::ResourceType_Texture, s.glow);

    add_sheet(*s.resources, TILE_SHEET, TILE_AREAS, 0, false);
    std::vector<std::string> fog;
    for (int i = 0; i < Floor::FOG_PIECES; ++i)
        fog.push_back("area" + std::to_string(i));
    add_sheet(*s.resources, "fog", fog, fog_cell(0), false);
    add_sheet(*s.resources, "shadow", {"shadow"}, shadow_cell(), false);
    add_sheet(*s.resources, OBJECT_SHEET, OBJECT_AREAS, object_cell(0), true);

    s.database = std::make_unique<Database>(Database::EMPTY);
    auto* theme = new FloorTheme();
    theme->name = THEME;
    theme->sheet = TILE_SHEET;
    // These counts match the names in TILE_AREAS: floor_0 to floor_3, wall_side_1 and 2, top_top_1
    // and 2. The four probabilities below go with the four floor tiles and add up to 1.
    theme->n_floor_tiles = 4;
    theme->n_wall_side = 2;
    theme->n_wall_top = 2;
    theme->floor_tiles_prob = {0.4f, 0.3f, 0.2f, 0.1f};
    s.database->floor_themes.push_back(theme);

    // The seed has to be set before the layout is made: another random draw in between would give
    // a different floor, and results from before and after would no longer compare.
    Orvane::random_set_seed(7110);
    FloorGenParams params;
    params.size = Vector2<int>(FLOOR_SIZE, FLOOR_SIZE);
    params.min_room_size = Vector2<int>(9, 9);
    params.max_room_size = Vector2<int>(16, 16);
    params.max_rooms = 100;
    params.room_chance = 70;
    auto* descriptor = new FloorDescriptor();
    DungeonGenerator generator;
    generator.make_layout(&params, descriptor);
    descriptor->theme_name = THEME;
    s.dungeon = std::make_unique<Dungeon>();
    s.dungeon->floors.push_back(descriptor);

    s.floor = std::make_unique<Floor>();
    for (Orvane::Mesh* mesh : {s.floor->tile_mesh, s.floor->fog_mesh, s.floor->light_mesh})
        mesh->get_material()->set_shader(c.program.get(), false);
    // The 0 is the index of the descriptor just pushed onto the dungeon's floors, so the dungeon
    // has to be filled first. The sheets and the theme named by the descriptor also have to exist
    // by now.
    s.floor->load(0);

    // The view's centre: the free tile nearest the middle of the floor.
    Floor& floor = *s.floor;
    // Starts at tile (55, 55) and may look up to 55 tiles away on both axes, so it can reach the
    // map's edge.
    s.centre = floor.nearest_walkable(Vector2<int>(FLOOR_SIZE / 2, FLOOR_SIZE / 2), FLOOR_SIZE / 2, FLOOR_SIZE / 2,
                                      nullptr);
    const Vector2<float> middle = floor.tile_to_pixel_center(s.centre.x, s.centre.y);
    s.camera = new Orvane::Camera2d();
    s.camera->set_size(static_cast<float>(Bench::WIDTH), static_cast<float>(Bench::HEIGHT));
    // Rounded down to whole pixels so that texels fall on screen pixels. With the middle at x =
    // 1776.5 and a width of 1280, the view starts at 1136 and not at 1136.5.
    s.camera->position = Vector2<float>(std::floor(middle.x - Bench::WIDTH / 2.0f),
                                        std::floor(middle.y - Bench::HEIGHT / 2.0f));

    for (auto& column : floor.tiles)
        for (Tile* tile : column)
            tile->explored = true;
    // The square around the centre is cut to a disc by comparing squares with 14 * 14 = 196: an
    // offset of (10, 9) gives 181 and is in view, (10, 10) gives 200 and is not. get_tile returns
    // null beyond the map, and such places are passed over.
    for (int x = s.centre.x - SIGHT; x <= s.centre.x + SIGHT; ++x)
        for (int y = s.centre.y - SIGHT; y <= s.centre.y + SIGHT; ++y)
            if (Tile* tile = floor.get_tile(x, y))
                tile->in_view = (x - s.centre.x) * (x - s.centre.x) + (y - s.centre.y) * (y - s.centre.y) <=
                                SIGHT * SIGHT;

    // Objects on free tiles in view, spread by a fixed stride over them.
    std::vector<Vector2<int>> free_tiles;
    for (int y = 0; y < FLOOR_SIZE; ++y)
        for (int x = 0; x < FLOOR_SIZE; ++x)
        {
            const Tile* tile = floor.get_tile(x, y);
            // Leaving out the centre's column keeps that whole column free of placed objects and
            // creatures.
            if (tile->in_view && tile->type == Tile_Walkable && tile->objects.empty() && x != s.centre.x)
                free_tiles.push_back(Vector2<int>(x, y));
        }
    // With fewer free tiles than creatures the stride below would be 0 and the creatures would
    // share a tile.
    if (free_tiles.size() < static_cast<size_t>(CREATURES))
    {
        s.failure = "the view holds too few free tiles";
        return;
    }
    // Creatures on tiles of their own; the objects go round every free tile, so some tiles stack two or three.
    const size_t stride = free_tiles.size() / static_cast<size_t>(CREATURES);
    for (int i = 0; i < CREATURES; ++i)
    {
        const Vector2<int> at = free_tiles[static_cast<size_t>(i) * stride];
        // A creature is the tile's occupant and is not in its object list, so its position, depth
        // and place on the tile are set by hand here, where the objects below go through
        // put_object_on_tile. It and the floor are made listeners of one another.
        auto* creature = new GameObject(Object_Entity);
        creature->set_sprite(OBJECT_SHEET, OBJECT_AREAS[static_cast<size_t>(3 + i % 2)]);
        creature->set_tile_position(at.x, at.y);
        creature->position = floor.tile_to_pixel_center(at.x, at.y);
        creature->depth = floor.creature_depth(at.y);
        floor.get_tile(at.x, at.y)->occupant = creature;
        creature->add_listener(&floor);
        floor.add_listener(creature);
    }
    for (int i = 0; i < STACKED_OBJECTS; ++i)
    {
        // Steps of 7 scatter neighbours in the list and wrap at its end: with 250 free tiles,
        // object 35 lands on tile 245 and object 36 on tile 252 - 250 = 2.
        const Vector2<int> at = free_tiles[static_cast<size_t>(i * 7) % free_tiles.size()];
        const int kind = i % 3;
        auto* object = new GameObject(kind == 0 ? Object_TreasureChest : kind == 1 ? Object_Decor : Object_Custom);
        object->set_sprite(OBJECT_SHEET, OBJECT_AREAS[static_cast<size_t>(kind)]);
        object->cast_shadow = kind == 0;
        object->set_tile_position(at.x, at.y);
        floor.put_object_on_tile(object, at.x, at.y);
    }

    // load must have put a light at index 0 already. draw_peer also relies on this place, as it
    // draws light 0 without testing whether it is in view.
    floor.lights[0]->set_texture(s.glow);
    floor.lights[0]->position = middle;
    for (int i = 0; i < TORCHES; ++i)
    {
        // The torches stand 45 degrees apart on a circle of 200 pixels around the view's centre;
        // torch 2, at 90 degrees, is straight below it, as y grows downwards.
        const float angle = static_cast<float>(i) * 6.2831853f / TORCHES;
        const Vector2<float> at = middle + Vector2<float>(std::cos(angle) * 200.0f, std::sin(angle) * 200.0f);
        auto* torch = new DungeonLight(nullptr, at, Orvane::Color(255, 200, 120, 255), 60.0f, 10.0f, s.glow);
        floor.lights.push_back(torch);
    }
}

// Returns a scene in every case; a failure is written into it, so that run_comparison can report
// the reason and skip.
std::unique_ptr<FloorScene> create_scene()
{
    auto scene = std::make_unique<FloorScene>();
    Bench::Context& c = Bench::context();
    if (!c.failure.empty())
    {
        scene->failure = c.failure;
        return scene;
    }
    c.make_engine_current();
    build_floor(*scene, c);
    if (!scene->failure.empty())
        return scene;
    scene->sdl_atlas = make_sdl_texture(c.renderer, atlas_pixels(), ATLAS, SDL_ScaleModeNearest);
    scene->sdl_glow = make_sdl_texture(c.renderer, glow_pixels(), GLOW, SDL_ScaleModeLinear);
    scene->sdl_light_map =
        SDL_CreateTexture(c.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, LIGHT_MAP, LIGHT_MAP);
    if (scene->sdl_atlas == nullptr || scene->sdl_glow == nullptr || scene->sdl_light_map == nullptr)
    {
        scene->failure = std::string("cannot make SDL textures: ") + SDL_GetError();
        return scene;
    }
    // Replaces the alpha blend set by make_sdl_texture, so that overlapping lights add up instead
    // of covering one another.
    SDL_SetTextureBlendMode(scene->sdl_glow, Bench::sdl_additive_blend());
    SDL_SetTextureScaleMode(scene->sdl_light_map, SDL_ScaleModeLinear);
    // MOD multiplies the frame's colours by the map's and ignores the map's alpha. The linear
    // scaling matters as the 512 x 512 map is stretched over the whole window.
    SDL_SetTextureBlendMode(scene->sdl_light_map, SDL_BLENDMODE_MOD);
    return scene;
}

// Built once, at the first call. A failed scene is kept too, so the second benchmark skips for the
// same reason without trying again.
FloorScene& scene()
{
    static std::unique_ptr<FloorScene> shared = create_scene();
    return *shared;
}

// ---- Ours

void draw_ours(FloorScene& s, bool light_effects)
{
    Bench::Context& c = Bench::context();
    // The peer's frame may have left the SDL renderer's context current, and the GL calls below go
    // to whichever context is current.
    c.make_engine_current();
    // Stays off until run_comparison turns it on again, which it does on both ways out once
    // drawing has begun.
    c.gfx->use_virtual_resolution = false;
    c.gfx->set_full_viewport();
    c.gfx->set_clear_color(Orvane::Color(0, 0, 0, 255));
    // As the peer does: the frame's clear is not the floor's work.
    c.gfx->clear(Orvane::Clear_Color);
    c.gfx->current_camera = s.camera;
    s.floor->light_effects = light_effects;
    // A fixed step, whatever the real time between frames, so the floor's update gets the same
    // input in every frame.
    float elapsed = FRAME_MS;
    s.floor->update(elapsed);
    s.floor->draw();
    c.batch->reset_groups();
}

// Ends a frame begun by draw_ours, whose context must still be current.
void finish_ours()
{
    uint8_t pixel[4];
    // Reading a pixel makes the driver complete the drawing queued before it, so the GPU's work
    // falls inside the measured time. It comes before the swap because the back buffer's contents
    // are undefined afterwards.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
    auto* window = static_cast<Orvane::Window_SDL*>(Bench::context().application->get_window());
    SDL_GL_SwapWindow(window->get_sdl_window());
}

// ---- Peer

struct PeerView
{
    // The view's top-left corner in floor pixels; taking it from a floor position gives the place
    // on the screen.
    float left, top;
};

void peer_copy(SDL_Renderer* renderer, SDL_Texture* texture, const Orvane::Rectangle<float>& source, float x, float y,
               float w, float h)
{
    const SDL_Rect from{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                        static_cast<int>(source.height)};
    const SDL_FRect to{x, y, w, h};
    SDL_RenderCopyF(renderer, texture, &from, &to);
}

// The object's source rectangle is in atlas pixels and fits the SDL atlas unchanged, as both
// textures hold the same layout. Position less origin gives the sprite's top-left corner.
void draw_object(SDL_Renderer* renderer, SDL_Texture* atlas, const GameObject* object, const PeerView& view)
{
    const Orvane::Rectangle<float> source = object->get_source_rectangle();
    peer_copy(renderer, atlas, source, object->position.x - object->origin.x - view.left,
              object->position.y - object->origin.y - view.top, source.width, source.height);
}

// Paints back to front in separate passes: tiles, shadows, objects, fog, then the light map over
// everything. It reads the floor as the last update left it, so draw_ours has to have run on this
// scene first.
void draw_peer(FloorScene& s, bool light_effects)
{
    SDL_Renderer* renderer = Bench::context().renderer;
    const Floor& floor = *s.floor;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The frame then consists of the clear alone, though finish_peer still reads back and presents
    // it.
    if (Bench::peer_skips_drawing())
        return;
    const Orvane::Rectangle<float> bounds = s.camera->get_bounds();
    const PeerView view{std::floor(bounds.x), std::floor(bounds.y)};
    // The window reaches 3 tiles past the view on each side, clipped to the map, with x1 and y1
    // exclusive. A view from tile 35.5 to 75.5 gives columns 32 to 78. The clipping is also why
    // the loops below use get_tile's result without a null test.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x / TILE)) - 3);
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y / TILE)) - 3);
    const int x1 = std::min(FLOOR_SIZE, static_cast<int>(std::ceil((bounds.x + bounds.width) / TILE)) + 3);
    const int y1 = std::min(FLOOR_SIZE, static_cast<int>(std::ceil((bounds.y + bounds.height) / TILE)) + 3);

    // Tiles.
    SDL_SetTextureAlphaMod(s.sdl_atlas, 255);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const Tile* tile = floor.get_tile(x, y);
            if (tile->explored && tile->type != Tile_Empty)
                peer_copy(renderer, s.sdl_atlas, tile->get_source_rectangle(), tile->position.x - view.left,
                          tile->position.y - view.top, TILE, TILE);
        }
    // Shadows, under everything standing: one per tile in view whose top object casts one.
    SDL_SetTextureAlphaMod(s.sdl_atlas, SHADOW_ALPHA);
    const Orvane::Rectangle<float> shadow = cell_rect(shadow_cell());
    const float shadow_side = TILE * 0.8f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const Tile* tile = floor.get_tile(x, y);
            // The test for an empty list must come before back(), which needs at least one object.
            if (!tile->in_view || tile->objects.empty() || tile->type != Tile_Walkable)
                continue;
            const GameObject* top = tile->objects.back();
            Vector2<float> at;
            if (top->get_type() == Object_Custom && top->is_interactive())
                at = top->position;
            else if (top->get_type() == Object_TreasureChest && top->cast_shadow)
                at = top->position + Vector2<float>(0.0f, top->get_bounds().height - top->origin.y);
            else
                continue;
            peer_copy(renderer, s.sdl_atlas, shadow, at.x - view.left, at.y - view.top, shadow_side, shadow_side);
        }
    // Objects and creatures row by row, as their depths order them.
    SDL_SetTextureAlphaMod(s.sdl_atlas, 255);
    // Rows are the outer loop, so an object lower on the screen covers one in the row above. On a
    // single tile the objects go in list order and the occupant comes last, on top.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const Tile* tile = floor.get_tile(x, y);
            if (!tile->explored)
                continue;
            // Out of view only the doors once seen stay.
            for (const GameObject* object : tile->objects)
                if (tile->in_view || object->get_type() == Object_Door)
                    draw_object(renderer, s.sdl_atlas, object, view);
            if (tile->occupant != nullptr && tile->in_view)
                draw_object(renderer, s.sdl_atlas, tile->occupant, view);
        }
    // Fog, from the centre of each tile to the centre of the next row and column.
    SDL_SetTextureAlphaMod(s.sdl_atlas, FOG_ALPHA);
    // A place beyond the map counts as out of view. The fog loop asks for x + 1 and y + 1, which
    // lie outside at the last column and row.
    const auto out_of_view = [&](int x, int y) {
        const Tile* tile = floor.get_tile(x, y);
        return tile == nullptr || !tile->in_view;
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            // The four bits index PEER_FOG. With the two left tiles out of view and the two right
            // ones in view the index is 1 + 4 = 5, which gives piece 5; all four in view give 0,
            // whose entry -1 means no fog; all four out give 15 and the opaque piece 4.
            const int corners = (out_of_view(x, y) ? 1 : 0) | (out_of_view(x + 1, y) ? 2 : 0) |
                                (out_of_view(x, y + 1) ? 4 : 0) | (out_of_view(x + 1, y + 1) ? 8 : 0);
            if (PEER_FOG[corners] < 0)
                continue;
            peer_copy(renderer, s.sdl_atlas, cell_rect(fog_cell(PEER_FOG[corners])),
                      static_cast<float>(x * TILE + TILE / 2) - view.left,
                      static_cast<float>(y * TILE + TILE / 2) - view.top, TILE, TILE);
        }
    SDL_SetTextureAlphaMod(s.sdl_atlas, 255);

    if (light_effects)
    {
        // Scales from window to light map: 512 / 1280 = 0.4 across and 512 / 720, about 0.71,
        // down. Lights are squashed in the map and come out round when it is stretched back over
        // the frame.
        const float sx = static_cast<float>(LIGHT_MAP) / Bench::WIDTH;
        const float sy = static_cast<float>(LIGHT_MAP) / Bench::HEIGHT;
        SDL_SetRenderTarget(renderer, s.sdl_light_map);
        SDL_SetRenderDrawColor(renderer, AMBIENT, AMBIENT, AMBIENT, 0);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < floor.lights.size(); ++i)
        {
            const DungeonLight* light = floor.lights[i];
            int tx = 0, ty = 0;
            // Light 0 skips these tests. The order matters for the others: pixel_to_tile must
            // succeed before tx and ty are used, since get_tile is null off the map.
            if (i > 0 && (!s.camera->contains(light->position) || !floor.pixel_to_tile(light->position, tx, ty) ||
                          !floor.get_tile(tx, ty)->in_view))
                continue;
            SDL_SetTextureColorMod(s.sdl_glow, static_cast<Uint8>(light->color.r), static_cast<Uint8>(light->color.g),
                                   static_cast<Uint8>(light->color.b));
            // A torch of radius 60 at scale 1 is 120 pixels wide, hence 48 in the map; centred 700
            // pixels from the view's left edge, it starts at (700 - 60) * 0.4 = 256.
            const float side = 2.0f * light->radius * light->get_scale().x;
            const SDL_FRect to{(light->position.x - side / 2 - view.left) * sx,
                               (light->position.y - side / 2 - view.top) * sy, side * sx, side * sy};
            SDL_RenderCopyF(renderer, s.sdl_glow, nullptr, &to);
        }
        // The map has to stop being the render target before it can be copied from, and the copy
        // has to land on the window.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, s.sdl_light_map, nullptr, nullptr);
    }
}

// Mirrors finish_ours: the read-back comes before the present, inside the measured time.
void finish_peer()
{
    SDL_Renderer* renderer = Bench::context().renderer;
    Bench::finish_sdl_frame(renderer, 0, 0);
    SDL_RenderPresent(renderer);
}

// ---- The comparison

constexpr int FRAMES = 30;
constexpr int REPETITIONS = 9;

void run_comparison(benchmark::State& state, bool light_effects)
{
    FloorScene& s = scene();
    // Leaves before the timing loop, as the benchmark library requires after SkipWithError.
    if (!s.failure.empty())
    {
        std::fprintf(stderr, "FloorDrawBench skipped: %s\n", s.failure.c_str());
        state.SkipWithError(("skipped: " + s.failure).c_str());
        return;
    }
    // One frame of each side read back whole before timing, which also warms both up.
    draw_ours(s, light_effects);
    // Has to sit between the draw and the finish, while the frame is still in the back buffer.
    const std::vector<uint8_t> ours = Bench::read_engine_frame();
    finish_ours();
    draw_peer(s, light_effects);
    const std::vector<uint8_t> peer = Bench::read_sdl_frame(Bench::context().renderer);
    finish_peer();
    const Bench::FrameComparison check = Bench::compare_frames(ours, peer, light_effects ? "floor_on" : "floor_off");
    // Times are worth comparing only if both sides drew the same picture, so a mismatch ends the
    // run before any sample is taken.
    if (!Bench::require_same_picture(state, check))
    {
        Bench::context().gfx->use_virtual_resolution = true;
        return;
    }

    Bench::Samples samples;
    int repetition = 0;
    for (auto _ : state)
    {
        // The running number tells take which repetition this is, and so which side goes first.
        // Each lambda draws and finishes one whole frame.
        const double ours_per_frame = samples.take(
            repetition++, FRAMES, Bench::Clock::Wall, light_effects ? "FloorFrame/on" : "FloorFrame/off",
            [&]
            {
                draw_ours(s, light_effects);
                finish_ours();
            },
            [&]
            {
                draw_peer(s, light_effects);
                finish_peer();
            });
        // The library expects seconds here. Only our side's time is passed on; the peer's stays in
        // samples for the report.
        state.SetIterationTime(ours_per_frame);
    }
    Bench::context().gfx->use_virtual_resolution = true;
    samples.report(state, "ours_ms", "peer_ms");
    state.counters["same_pixels"] = check.same;
    state.counters["lit_pixels"] = check.lit;
    state.counters["drawn_objects"] = s.floor->drawn_count;
}

void BM_FloorFrameVsSDLRenderer_LightOff(benchmark::State& state)
{
    run_comparison(state, false);
}

void BM_FloorFrameVsSDLRenderer_LightOn(benchmark::State& state)
{
    run_comparison(state, true);
}
} // namespace

// Manual time makes the library use the value given to SetIterationTime; its own clock would count
// the peer's frames as well.
BENCHMARK(BM_FloorFrameVsSDLRenderer_LightOff)
    ->Iterations(REPETITIONS)
    ->Apply(Bench::fixed_iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFrameVsSDLRenderer_LightOn)
    ->Iterations(REPETITIONS)
    ->Apply(Bench::fixed_iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
