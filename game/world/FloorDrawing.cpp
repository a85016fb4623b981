// The live floor's per-frame work: updating what moves in the draw window, drawing the window (tile mesh, fog
// mesh, the objects tile by tile with their shadows) and the light map.
#include "game/world/Floor.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Matrix.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "game/world/Door.h"
#include "game/world/DungeonLight.h"
#include "game/world/LightMapDrawing.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
// Tiles added on each side of the camera's bounds. Floor::update walks the same window, so map
// objects this far off screen still animate.
constexpr int WINDOW_MARGIN_TILES = 3;
constexpr float AMBIENT_LIGHT = 0.16f;
// Smaller depths lie in front, so this is subtracted: over plain tiles the marker gets 0.98 -
// 0.0001 = 0.9799.
constexpr float SELECTOR_IN_FRONT = 0.0001f;
constexpr int DOOR_ROWS_BELOW = 3;

// Fog pieces by which corners are out of view: bit 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
// -1: all four in view, no quad.
constexpr int FOG_PIECE_BY_CORNERS[16] = {
    -1, // none
    8,  // TL
    6,  // TR
    7,  // TL TR
    2,  // BL
    5,  // TL BL
    11, // TR BL
    9,  // TL TR BL: only BR in view
    0,  // BR
    14, // TL BR
    3,  // TR BR
    10, // TL TR BR: only BL in view
    1,  // BL BR
    12, // TL BL BR: only TR in view
    13, // TR BL BR: only TL in view
    4,  // all four
};

// Updates one controller with its own copy of the frame time, so that one that changes it cannot change it for
// the rest.
void update_controller(Orvane::AnimationController* controller, float elapsed_ms)
{
    // Null is skipped because the tile loop in Floor::update passes the result of a dynamic_cast,
    // which is null for an animated object that is no controller.
    if (controller != nullptr)
        controller->update(elapsed_ms);
}

// Whether `object`, stacked on `tile`, puts the tile's shared shadow under itself, and where.
bool casts_shadow(GameObject* object, const Tile* tile, Orvane::Vector2<float>& at)
{
    // `at` is written only when the answer is true; after false it keeps its earlier value, so the
    // caller must test the result first.
    const ObjectType type = object->get_type();
    if (type == Object_Door || type == Object_LooseTile || type == Object_Decor || tile->type != Tile_Walkable)
        return false;
    // For this type is_interactive decides instead of cast_shadow, and the shadow goes at the
    // object's position with no offset.
    if (type == Object_Custom)
    {
        if (!object->is_interactive())
            return false;
        at = object->position;
        return true;
    }
    if (!object->cast_shadow)
        return false;
    // The bottom edge of the picture: position is where the origin lies, so with position.y 100,
    // height 24 and origin.y 12 the shadow goes at y = 112.
    at = object->position + Orvane::Vector2<float>(0.0f, object->get_bounds().height - object->origin.y);
    return true;
}

// Kept outside Floor, so a registration does not depend on a floor existing. Null until
// set_tile_marker_locator is called.
Floor::TileMarkerLocator tile_marker_locator = nullptr;

Orvane::Sprite* tile_marker()
{
    // Asked anew on each use and not cached, so the interface may replace or drop its marker
    // between two calls.
    return tile_marker_locator != nullptr ? tile_marker_locator() : nullptr;
}
} // namespace

void Floor::set_tile_marker_locator(TileMarkerLocator locator)
{
    tile_marker_locator = locator;
}

void Floor::update(float& elapsed_ms)
{
    // An abort lasts for one call. The flag is tested right after each creature or map object
    // updates, and once it is set the function returns without touching the lists or tiles it was
    // walking.
    update_aborted = false;
    // By index and size: a creature's turn may add creatures to these lists.
    for (size_t i = 0; i < enemies.size(); ++i)
    {
        update_controller(enemies[i], elapsed_ms);
        if (update_aborted)
            return;
    }
    for (size_t i = 0; i < pets.size(); ++i)
    {
        update_controller(pets[i], elapsed_ms);
        if (update_aborted)
            return;
    }
    Hero* hero = Run::current_hero();
    if (hero != nullptr)
    {
        update_controller(hero, elapsed_ms);
        if (update_aborted)
            return;
    }

    // Tile overlays and map objects run on the animation manager's frame time when there is one,
    // while creatures, the hero and the hero's light use the time passed in.
    float frame_ms =
        Orvane::AnimationManager::instance != nullptr ? Orvane::AnimationManager::instance->elapsed_ms : elapsed_ms;
    // The window is the one the last draw computed. It starts empty, so nothing on the tiles is
    // updated before the first draw.
    for (int y = view_min.y; y < view_end.y; ++y)
    {
        for (int x = view_min.x; x < view_end.x; ++x)
        {
            Tile* tile = get_tile(x, y);
            if (tile == nullptr)
                continue;
            // A fresh copy for each tile, so that a change made to it cannot carry over to the
            // tile's objects or to the next tile.
            float overlay_ms = frame_ms;
            tile->update_overlay(overlay_ms);
            for (size_t i = 0; i < tile->animated_objects.size(); ++i)
            {
                update_controller(dynamic_cast<Orvane::AnimationController*>(tile->animated_objects[i]), frame_ms);
                if (update_aborted)
                    return;
            }
        }
    }
    // Only the hero's light is updated here; the other lights in the list get no update from the
    // floor.
    if (!lights.empty())
        update_controller(lights[0], elapsed_ms);
}

void Floor::draw()
{
    if (!is_visible())
        return;
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    Orvane::SpriteBatch* batch = Orvane::SpriteBatch::instance;
    Orvane::Camera2d* camera = gfx != nullptr ? gfx->current_camera : nullptr;
    // All early returns stand before begin_with_matrix, so a batch that was begun always reaches
    // the end call at the bottom.
    if (batch == nullptr || camera == nullptr || tile_mesh == nullptr || fog_mesh == nullptr)
        return;
    const Orvane::Matrix view = camera->get_view_matrix();
    batch->begin_with_matrix(Orvane::BlendMode_Alpha, view);

    // The window is worked out again only when the camera's position has changed; otherwise the
    // last one stays in use for both draw and update.
    if (camera->position != last_camera_position)
    {
        last_camera_position = camera->position;
        const Orvane::Rectangle<float> bounds = camera->get_bounds();
        const float tile_w = static_cast<float>(tile_size.x);
        const float tile_h = static_cast<float>(tile_size.y);
        const float margin_x = WINDOW_MARGIN_TILES * tile_w;
        const float margin_y = WINDOW_MARGIN_TILES * tile_h;
        // With 24-pixel tiles the margin is 72 pixels. For bounds.x 100 and width 480, the first
        // column is floor(28 / 24) = 1 and the end is ceil(652 / 24) = 28, so columns 1 to 27 are
        // drawn if the grid is that wide.
        view_min.x = std::max(0, static_cast<int>(std::floor((bounds.x - margin_x) / tile_w)));
        view_min.y = std::max(0, static_cast<int>(std::floor((bounds.y - margin_y) / tile_h)));
        // Clamped at 0 too: a camera far off the grid leaves an empty window, not a negative one.
        view_end.x = std::clamp(
            static_cast<int>(std::ceil((bounds.x - margin_x + bounds.width + 2 * margin_x) / tile_w)), 0, grid_size.x);
        view_end.y = std::clamp(
            static_cast<int>(std::ceil((bounds.y - margin_y + bounds.height + 2 * margin_y) / tile_h)), 0, grid_size.y);
    }

    if (light_effects)
        render_light_map();

    // Pointers from the last frame stay in drawn_objects, but both the draw loop and the duplicate
    // search stop at drawn_count, so they are not read.
    drawn_count = 0;
    tile_mesh->clear_vertices();
    tile_mesh->clear_indices();
    fog_mesh->clear_vertices();
    fog_mesh->clear_indices();

    for (int y = view_min.y; y < view_end.y; ++y)
    {
        for (int x = view_min.x; x < view_end.x; ++x)
        {
            Tile* tile = get_tile(x, y);
            if (tile == nullptr)
                continue;
            tile->add_to_vertices(tile_mesh);
            draw_fog(x, y);
            // Tested after the tile and fog quads are added: an unexplored tile still gets both,
            // but nothing standing on it is drawn.
            if (!tile->explored)
                continue;
            const int stacked = static_cast<int>(tile->objects.size());
            if (tile->occupant != nullptr && tile->in_view)
            {
                auto* creature = dynamic_cast<LiveObject*>(tile->occupant);
                // The shadow's depth is counted in slots from depth_top towards depth_bottom, one
                // more than the objects stacked: with 2 on the tile it lies three slots along. It
                // is set each frame because the stack may have changed.
                if (creature != nullptr && creature->get_shadow() != nullptr)
                    creature->get_shadow()->depth = tile->depth_top - (tile->depth_top - tile->depth_bottom) /
                                                                          TileSlot::MAX_OBJECTS *
                                                                          static_cast<float>(stacked + 1);
                add_drawn_object(tile->occupant);
            }
            // Each pass overwrites the flag, so the last object of the stack decides alone. A tile
            // shows at most one shadow, and none when its last object casts none, even if one
            // beneath it would.
            bool shadow = false;
            Orvane::Vector2<float> shadow_at;
            for (int i = 0; i < stacked; ++i)
            {
                GameObject* object = tile->objects[static_cast<size_t>(i)];
                if (tile->in_view)
                {
                    add_drawn_object(object);
                    shadow = casts_shadow(object, tile, shadow_at);
                }
                else
                {
                    // Doors once seen stay drawn under the fog; nothing else out of view is.
                    if (object->get_type() == Object_Door)
                        add_drawn_object(object);
                    shadow = false;
                }
            }
            if (shadow && shadow_sprite != nullptr)
                shadow_sprite->draw_at(shadow_at);
        }
    }

    batch->draw_mesh(tile_mesh, TILE_MESH_DEPTH, view);
    // The whole fog mesh has one depth, taken from the first fog sprite; the other sprites' depths
    // play no part.
    batch->draw_mesh(fog_mesh, fog_sprites[0] != nullptr ? fog_sprites[0]->depth : FOG_DEPTH, view);

    if (Orvane::Sprite* marker = tile_marker())
        marker->draw();

    // The tile loop only collected these objects; they draw here, after both meshes and the marker
    // are queued.
    for (int i = 0; i < drawn_count; ++i)
        drawn_objects[static_cast<size_t>(i)]->draw();
    for (size_t i = 0; i < dying_objects.size(); ++i)
        dying_objects[i]->draw();
    for (size_t i = 0; i < effect_objects.size(); ++i)
        effect_objects[i]->draw();
    for (size_t i = 0; i < overlay_objects.size(); ++i)
        overlay_objects[i]->draw();

    if (light_effects)
        compose_light_map();
    batch->end(0.0f);
}

void Floor::add_drawn_object(GameObject* object)
{
    if (object == nullptr)
        return;
    const Orvane::Vector2<int> footprint = object->get_tile_size();
    // An object covering several tiles can be reached from each of them and would be drawn more
    // than once. Only such objects pay for the linear search.
    if (footprint.x != 1 || footprint.y != 1)
    {
        const auto drawn_end = drawn_objects.begin() + drawn_count;
        if (std::find(drawn_objects.begin(), drawn_end, object) != drawn_end)
            return;
    }
    if (drawn_count < MAX_DRAWN_OBJECTS)
        drawn_objects[static_cast<size_t>(drawn_count)] = object;
    // The count stops at 799, which keeps the index inside the array. Further objects overwrite
    // slot 799, which the draw loop does not reach, so a crowded window shows the first 799.
    drawn_count = std::min(drawn_count + 1, MAX_DRAWN_OBJECTS - 1);
}

void Floor::draw_fog(int x, int y)
{
    if (fog_mesh == nullptr)
        return;
    const auto out_of_view = [this](int column, int row)
    {
        const Tile* tile = get_tile(column, row);
        return tile == nullptr || !tile->in_view;
    };
    // A tile outside the grid counts as out of view, so fog closes the grid's edge. Example: only
    // the two right-hand tiles out of view give 2 + 8 = 10, which selects piece 3.
    const int corners = (out_of_view(x, y) ? 1 : 0) | (out_of_view(x + 1, y) ? 2 : 0) |
                        (out_of_view(x, y + 1) ? 4 : 0) | (out_of_view(x + 1, y + 1) ? 8 : 0);
    const int piece_index = FOG_PIECE_BY_CORNERS[corners];
    if (piece_index < 0)
        return;
    const Orvane::Sprite* piece = fog_sprites[static_cast<size_t>(piece_index)];
    if (piece == nullptr)
        return;
    // The sprite itself is not drawn: it lends its texture rectangle and colour to a quad the size
    // of one tile.
    add_mesh_quad(fog_mesh, tile_to_pixel_center(x, y),
                  Orvane::Vector2<float>(static_cast<float>(tile_size.x), static_cast<float>(tile_size.y)),
                  piece->get_uv_rectangle(), piece->color);
}

void Floor::depth_below_doors(int x, int y)
{
    Orvane::Sprite* marker = tile_marker();
    if (marker == nullptr)
        return;
    float depth = TILE_MESH_DEPTH;
    // The nearest door wins, and row y itself is not examined. From y = 5 with a door at row 7,
    // row 6 is passed over and the marker takes the depth of the door at 7, less the small step.
    for (int i = 1; i <= DOOR_ROWS_BELOW && y + i < grid_size.y; ++i)
    {
        const Tile* tile = get_tile(x, y + i);
        if (tile != nullptr && tile->door != nullptr)
        {
            depth = tile->door->depth;
            break;
        }
    }
    marker->depth = depth - SELECTOR_IN_FRONT;
}

void Floor::render_light_map()
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    Orvane::Camera2d* camera = gfx != nullptr ? gfx->current_camera : nullptr;
    if (camera == nullptr || light_mesh == nullptr || light_texture == nullptr)
        return;
    GameObject* hero = Run::current_hero();
    // Moved here, just before drawing, so the light matches where the hero stands this frame.
    // Without a hero it keeps its last position.
    if (hero != nullptr && !lights.empty())
        lights[0]->position = hero->position;

    begin_light_map(AMBIENT_LIGHT, light_texture, light_target);
    for (size_t i = 0; i < lights.size(); ++i)
    {
        DungeonLight* light = lights[i];
        // The hero's light skips both tests below and is drawn every time; the others must have
        // their position inside the camera and their tile in view.
        if (i > 0)
        {
            if (!camera->contains(light->position))
                continue;
            const Tile* tile = nullptr;
            // A light with an owner is judged by the owner's tile, not by its own pixel position.
            // One without an owner uses the tile under it, and outside the grid the tile stays
            // null and the light is skipped.
            if (light->owner != nullptr)
            {
                const Orvane::Vector2<int> at = light->owner->get_tile_position();
                tile = get_tile(at.x, at.y);
            }
            else
            {
                int column = 0;
                int row = 0;
                if (pixel_to_tile(light->position, column, row))
                    tile = get_tile(column, row);
            }
            if (tile == nullptr || !tile->in_view)
                continue;
        }
        draw_light(light_mesh, light);
    }
    end_light_map(light_texture, light_target, Orvane::Color(0, 0, 0, 0));
}

void Floor::compose_light_map()
{
    apply_light_map(light_mesh, light_texture);
}
} // namespace Murkhollow
