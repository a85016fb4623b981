#pragma once
#include "engine/core/Sprite.h"
#include "game/world/TileContainer.h"
#include "game/world/TileType.h"

#include <string>

namespace Orvane
{
class Mesh;
}

namespace Murkhollow
{
// One cell of the live floor: a sprite with the cell's ground or wall picture, carrying the cell's object stack and
// view state. The floor creates, pools and positions tiles. A tile may carry an animated overlay (liquids): the
// overlay sprite is owned by the tile, and its animation sits in the tile's own animation slot, driven through
// update_overlay rather than by the animation manager.
class Tile : public Orvane::Sprite, public TileContainer
{
public:
    static constexpr float DEPTH = 0.98f;
    // The overlay lies just behind the tile's own picture, so edge pieces are drawn over the moving liquid.
    static constexpr float OVERLAY_DEPTH_OFFSET = 0.0001f;

    explicit Tile(TileType tile_type);
    ~Tile() override;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    // Nothing unless the tile is visible and explored; then the picture and, when there is one, the overlay.
    void draw() override;
    // Back to a blank tile for reuse from the floor's pool. The overlay sprite and its animation are kept for a later
    // set_animated_overlay but are neither drawn nor updated until then.
    void reset() override;
    // Advances the overlay's animation; nothing without an overlay.
    virtual void update_overlay(float& elapsed_ms);

    // Shows (bank_name, animation_name) over the tile, restarting at its first frame, at the tile's current size.
    // A bank or animation that cannot be found is logged by the animation and leaves the overlay without a picture.
    void set_animated_overlay(const std::string& bank_name, const std::string& animation_name);
    // The floor's fast path: an explored, visible ordinary tile adds one quad (four vertices, six indices) to the
    // floor's tile mesh. Empty tiles and tiles with an overlay draw themselves through the sprite batch instead.
    void add_to_vertices(Orvane::Mesh* mesh);

    Orvane::Sprite* get_overlay() const { return overlay; }

private:
    void draw_overlay();

    Orvane::Sprite* overlay = nullptr; // owned
};
} // namespace Murkhollow
