#include "game/gui/TileSelector.h"

#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/ControllerGlyphs.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"
#include "game/world/GameObject.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <cstdint>

// Sections: construction; placing the markers; the click marker's timer; drawing.

namespace Murkhollow
{
namespace
{
constexpr const char* RIGHT_STICK_HINT = "tiny_right_stick_movement";
constexpr const char* LEFT_STICK_HINT = "tiny_left_stick_movement";
constexpr float STICK_HINT_SCALE = 0.5f;
constexpr float HINT_IN_FRONT = 0.00001f;
// The target marker stands on the creature's feet: the creature's position is above its tile's centre.
constexpr float TARGET_RAISE_X = 0.5f;
constexpr float TARGET_RAISE_Y = 0.7f;

const Orvane::Color WHITE(255, 255, 255, 255);
const Orvane::Color AREA_COLOUR(255, 0, 0, 150);
const Orvane::Color CLICK_COLOUR(0, 230, 0, 255);

// In floats: the corner of an area's first tile, which may lie far off the floor, must not overflow.
Orvane::Vector2<float> tile_corner(const Floor& floor, int x, int y)
{
    return Orvane::Vector2<float>(static_cast<float>(x) * static_cast<float>(floor.tile_size.x),
                                  static_cast<float>(y) * static_cast<float>(floor.tile_size.y));
}

bool ability_attack_held()
{
    const Profile* profile = Profile::instance;
    const Orvane::GamePadManager* pads = Orvane::GamePadManager::instance;
    if (profile == nullptr || pads == nullptr)
        return false;
    const Orvane::GamePad* pad = pads->find_pad(profile->gamepad_id);
    return pad != nullptr && pad->is_button_down(gamepad_button_for_command(GamepadAction_AbilityAttack));
}

bool hero_still()
{
    const Hero* hero = GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
    const bool standing = hero == nullptr || hero->walk_state == WalkableObject::WALK_STATE_STANDING;
    const bool auto_walking = TurnHandler::instance != nullptr && TurnHandler::instance->is_auto_walking();
    return standing && !auto_walking;
}
} // namespace

TileSelector* TileSelector::instance = nullptr;

TileSelector::TileSelector() : Orvane::Sprite(SHEET, AREA)
{
    name = "TileSelector";
    // Every marker is placed by its tile's top-left corner, whatever pivot the picture comes with.
    origin = Orvane::Vector2<float>(0.0f, 0.0f);
    area_marker = new Orvane::Sprite(SHEET, AREA);
    area_marker->color = AREA_COLOUR;
    click_marker = new Orvane::Sprite(SHEET, AREA);
    click_marker->color = CLICK_COLOUR;
    target_marker = new Orvane::Sprite(SHEET, AREA);
    target_marker->set_visible(false);
    for (Orvane::Sprite* marker : {area_marker, click_marker, target_marker})
        marker->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    if (Profile::instance != nullptr && Profile::instance->gamepad_mode)
    {
        stick_hint = new Orvane::Sprite();
        stick_hint->play_animation(default_controller_sheet(), RIGHT_STICK_HINT, true);
        stick_hint->set_scale(STICK_HINT_SCALE);
    }
    instance = this;
}

TileSelector::~TileSelector()
{
    delete stick_hint;
    delete target_marker;
    delete click_marker;
    delete area_marker;
    if (instance == this)
        instance = nullptr;
}

float TileSelector::row_depth(int row) const
{
    return Floor::instance != nullptr ? Floor::instance->creature_depth(row) : depth;
}

void TileSelector::set_tile_position(int x, int y)
{
    if (Floor::instance != nullptr)
        position = tile_corner(*Floor::instance, x, y);
}

void TileSelector::set_tile_position(const Orvane::Vector2<int>& tile)
{
    set_tile_position(tile.x, tile.y);
}

void TileSelector::set_mode(std::int32_t value)
{
    set_visible(true);
    color = WHITE;
    mode = value;
}

void TileSelector::show_area(const Orvane::Rectangle<int>& rect, const Orvane::Color& tint, bool show_hint)
{
    set_visible(true);
    color = WHITE;
    mode = MODE_AREA;
    area = rect;
    if (const Floor* floor = Floor::instance)
        area_marker->set_size(static_cast<float>(floor->tile_size.x), static_cast<float>(floor->tile_size.y));
    area_marker->color = tint;
    // The row above the area's top: the area's first row must lie in front of whoever stands just above it. No
    // row lies above the floor's first: an area reaching it takes row 0's depth, as a depth from above the floor
    // would fall behind the tiles themselves and hide the whole area.
    area_marker->depth = row_depth(std::max(rect.y - 1, 0));
    const bool gamepad = Profile::instance != nullptr && Profile::instance->gamepad_mode;
    if (stick_hint == nullptr || !gamepad)
        return;
    stick_hint->play_animation(default_controller_sheet(), ability_attack_held() ? LEFT_STICK_HINT : RIGHT_STICK_HINT,
                               true);
    stick_hint->set_visible(show_hint);
}

void TileSelector::show_target_marker(GameObject* object)
{
    const Floor* floor = Floor::instance;
    if (object == nullptr || floor == nullptr)
        return;
    target_marker->set_visible(true);
    // The selector's own sprite is not drawn in the game-pad layout: the marker on the target carries the tint the
    // screen gave the selector (whether the hero can hit the target now), or the player never sees it.
    target_marker->color = color;
    target_marker->position =
        object->position - Orvane::Vector2<float>(static_cast<float>(floor->tile_size.x) * TARGET_RAISE_X,
                                                  static_cast<float>(floor->tile_size.y) * TARGET_RAISE_Y);
    target_marker->depth = row_depth(object->get_tile_position().y);
}

void TileSelector::flash_tile_marker(const Orvane::Vector2<int>& tile)
{
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return;
    // The tile's pixel centre less half a tile: its top-left corner.
    const Orvane::Vector2<float> half(static_cast<float>(floor->tile_size.x) * 0.5f,
                                      static_cast<float>(floor->tile_size.y) * 0.5f);
    click_marker->position = floor->tile_to_pixel_center(tile.x, tile.y) - half;
    click_marker->depth = row_depth(tile.y);
    click_marker_shown = true;
    click_timer = CLICK_MARKER_MS;
}

void TileSelector::update(float& elapsed_ms)
{
    if (!click_marker_shown || pad_mode)
        return;
    click_timer -= elapsed_ms;
    if (click_timer >= 0.0f)
        return;
    if (hero_still())
        click_marker_shown = false;
    click_timer = CLICK_MARKER_MS;
}

Orvane::Rectangle<int> TileSelector::area_on_floor() const
{
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return Orvane::Rectangle<int>(0, 0, 0, 0);
    // In 64 bits: a content file may give sizes whose far edge does not fit an int.
    const std::int64_t left = std::max<std::int64_t>(area.x, 0);
    const std::int64_t top = std::max<std::int64_t>(area.y, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{area.x} + std::max(area.width, 0), floor->grid_size.x);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{area.y} + std::max(area.height, 0), floor->grid_size.y);
    if (right <= left || bottom <= top)
        return Orvane::Rectangle<int>(0, 0, 0, 0);
    return Orvane::Rectangle<int>(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                                  static_cast<int>(bottom - top));
}

void TileSelector::draw()
{
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return;
    if (target_marker->is_visible())
        target_marker->draw();
    if (!is_visible())
        return;
    if (mode == MODE_SINGLE && !pad_mode)
        Orvane::Sprite::draw();
    if (mode == MODE_AREA)
    {
        // The hint stands on the last marked tile, or on the area's first tile when none is marked.
        Orvane::Vector2<float> hint_corner = tile_corner(*floor, area.x, area.y);
        const Orvane::Rectangle<int> marked = area_on_floor();
        for (int y = marked.y; y < marked.y + marked.height; ++y)
        {
            for (int x = marked.x; x < marked.x + marked.width; ++x)
            {
                const Tile* tile = floor->get_tile(x, y);
                if (tile == nullptr || tile->type == Tile_Wall || !tile->in_view)
                    continue;
                hint_corner = tile_corner(*floor, x, y);
                area_marker->draw_at(hint_corner);
            }
        }
        if (stick_hint != nullptr)
        {
            stick_hint->depth = area_marker->depth - HINT_IN_FRONT;
            stick_hint->draw_at(hint_corner + area_marker->get_scaled_size() * 0.5f);
        }
    }
    if (click_marker_shown)
        click_marker->draw();
}
} // namespace Murkhollow
