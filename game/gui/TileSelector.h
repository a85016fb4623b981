#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"

#include <cstdint>

namespace Murkhollow
{
class GameObject;

// The markers the in-game screen puts on the floor for the player: the tile under the pointer (mode 0), the area
// an ability would hit (mode 1), the creature an attack targets, and for a moment the tile a click sent the hero
// to. One per run, made and released by the in-game screen, updated by it every frame and drawn by the floor among
// its objects, so that the markers sort in depth with the creatures row by row. The floor also puts the single
// tile marker just in front of a door below it (Floor::depth_below_doors), so that the door's frame does not
// cover it. Every marker is the picture "selection_mark" tinted.
//
// Tiles and depths follow the current floor (Floor::instance): without one nothing is placed or drawn, since the
// screen makes the selector before the first floor is entered. Owns its marker sprites and the stick hint.
class TileSelector : public Orvane::Sprite, public Orvane::AnimationController
{
public:
    static TileSelector* instance;

    static constexpr const char* SHEET = "game_menus";
    static constexpr const char* AREA = "selection_mark";
    static constexpr int MODE_SINGLE = 0;
    static constexpr int MODE_AREA = 1;
    // The click marker shows at least this long and, while the hero walks on, is tested again every period.
    static constexpr float CLICK_MARKER_MS = 500.0f;

    TileSelector();
    ~TileSelector() override;
    TileSelector(const TileSelector&) = delete;
    TileSelector& operator=(const TileSelector&) = delete;

    // Moves the single-tile marker to the top-left corner of tile (x, y).
    virtual void set_tile_position(int x, int y);
    virtual void set_tile_position(const Orvane::Vector2<int>& tile);
    // Shows the selector, white, in the given mode.
    void set_mode(std::int32_t value);
    // Marks the area (in tiles) in `tint`. In game-pad mode the stick hint shows with show_hint: the left stick's
    // animation while the pad holds ABILITY ATTACK (the area then moves with that stick), else the right one's.
    void show_area(const Orvane::Rectangle<int>& rect, const Orvane::Color& tint, bool show_hint);
    // Marks the object's tile, by its position on the floor, whether or not the selector itself is shown, in the
    // selector's colour.
    void show_target_marker(GameObject* object);
    // The green marker on the tile a click sent the hero to, for at least CLICK_MARKER_MS.
    void flash_tile_marker(const Orvane::Vector2<int>& tile);
    // The click marker goes once the hero stands still, tested every CLICK_MARKER_MS; the game-pad layout keeps it.
    void update(float& elapsed_ms) override;
    // The target marker when visible; then, only while the selector is visible, the single tile marker (not in the
    // game-pad layout) or the area, then the click marker.
    void draw() override;

    // The part of `area` that lies on the current floor; empty without a floor. The area comes from content (an
    // ability's area size), so it can be far larger than the floor: only this part is ever walked.
    Orvane::Rectangle<int> area_on_floor() const;
    // Depth of a marker on tile row `row` of the current floor: rows lower on the screen are nearer. Without a
    // floor, the selector's own depth.
    float row_depth(int row) const;

    Orvane::Sprite* get_area_marker() const { return area_marker; }
    Orvane::Sprite* get_click_marker() const { return click_marker; }
    Orvane::Sprite* get_target_marker() const { return target_marker; }
    Orvane::Sprite* get_stick_hint() const { return stick_hint; }

    Orvane::Rectangle<int> area; // in tiles: the ability area last shown
    std::int32_t mode = MODE_SINGLE;
    bool click_marker_shown = false;
    float click_timer = 0.0f; // ms until the click marker is tested again
    bool pad_mode = false;    // the game-pad layout; set by the in-game screen after it made the selector

private:
    Orvane::Sprite* area_marker = nullptr;   // owned; drawn once per marked tile
    Orvane::Sprite* click_marker = nullptr;  // owned
    Orvane::Sprite* target_marker = nullptr; // owned
    Orvane::Sprite* stick_hint = nullptr;    // owned; game-pad mode only, else null
};
} // namespace Murkhollow
