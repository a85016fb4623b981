#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"

#include <cstdint>

namespace Murkhollow
{
// The marker of the tile under the pointer: one per run, made and released by the in-game screen and drawn by the
// floor among its objects, so that it sorts in depth with the creatures row by row. The floor also puts it just in
// front of a door below the marked tile (Floor::depth_below_doors), so that the door's frame does not cover it.
class TileSelector : public Orvane::Sprite, public Orvane::AnimationController
{
public:
    static TileSelector* instance;

    static constexpr const char* SHEET = "game_menus";
    static constexpr const char* AREA = "selection_mark";

    TileSelector();
    ~TileSelector() override;
    TileSelector(const TileSelector&) = delete;
    TileSelector& operator=(const TileSelector&) = delete;

    // Moves the marker to the top-left corner of tile (x, y).
    virtual void set_tile_position(int x, int y);
    virtual void set_tile_position(const Orvane::Vector2<int>& tile);
    // Shows the selector, white, in the given mode (0 a single tile).
    void set_mode(std::int32_t value);
    // Nothing while hidden; the single-tile marker only outside the game-pad layout.
    void draw() override;

    std::int32_t mode = 0;
    bool pad_mode = false;
};
} // namespace Murkhollow
