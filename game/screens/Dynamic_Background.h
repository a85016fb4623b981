#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class Mesh;
class RenderTarget;
class Texture;
} // namespace Orvane

namespace Murkhollow
{
class DungeonLight;

// The animated picture behind the main menu: a painted backdrop, a crowd of monsters darkening it (drawn with
// blend mode 3) with blinking eyes over it, two pixel-art layers, the four heroes in front (animated pixel sprites,
// or large portraits in variant 1) and two fog banks drifting sideways. The layers move against each other by their
// own factors as the pointer or the pad's stick moves (parallax), and with the "light_effects" setting a pulsing
// light around the assassin brightens a scene otherwise darkened to a tenth.
//
// The main menu makes one per visit, puts it in its back scene (which releases it) and drives it. It draws its
// pieces itself; its own sprite image is never set and its own position stays (0, 0). Owns its pieces, the light,
// the light-map texture and the mesh.
class Dynamic_Background : public Orvane::Sprite, public Orvane::AnimationController
{
public:
    enum PieceIndex
    {
        Piece_Backdrop = 0,
        Piece_Monsters = 1,
        Piece_Eyes = 2,
        Piece_Pixels = 3,
        Piece_Pixels2 = 4,
        Piece_Warrior = 5,
        Piece_Shaman = 6,
        Piece_Assassin = 7,
        Piece_Wizard = 8,
        Piece_Fog = 9,
        Piece_Fog2 = 10,
        PIECE_COUNT = 11,
    };
    static constexpr float FOG_SPEED = 0.05f; // pixels per millisecond
    static constexpr float FOG_RIGHT_TURN = 300.0f;
    static constexpr float FOG_LEFT_TURN = -1000.0f;

    Dynamic_Background();
    ~Dynamic_Background() override;
    Dynamic_Background(const Dynamic_Background&) = delete;
    Dynamic_Background& operator=(const Dynamic_Background&) = delete;

    // Adds d to every base and zeroes the offsets; the pieces stay where they are until the next add_parallax.
    void move_base(const Orvane::Vector2<float>& d);
    void reset_parallax();
    // Adds each piece's factor times d to its offset, clamps it and places pieces 0 to 8 (the fogs drift on their
    // own); the light follows the assassin.
    void add_parallax(const Orvane::Vector2<float>& d);
    void toggle_variant();
    // 0: animated pixel heroes and the two pixel-art layers; 1: hero portraits, mirrored but the shaman, no layers.
    void set_variant(int v);
    // Bases from the layout keys Piece0 to Piece8 of section Main_Menu_DBackground, (0, 0) when missing.
    void load_piece_positions();
    // The light into the 512 x 512 light map over a 0.1 grey.
    void render_light_map();
    // Multiplies what is on screen by the light map.
    void apply_light_map();

    void update(float& elapsed_ms) override;
    void draw() override;

    Orvane::Object2d* get_piece(int index) const { return pieces[index]; }
    Orvane::Vector2<float> get_piece_base(int index) const { return piece_base[index]; }
    Orvane::Vector2<float> get_piece_offset(int index) const { return piece_offset[index]; }
    int get_variant() const { return variant; }
    bool is_fog_moving_right(int fog) const { return fog_moving_right[fog]; }
    DungeonLight* get_light() const { return light; }
    Orvane::Texture* get_light_map() const { return light_map; }
    Orvane::Mesh* get_light_mesh() const { return light_mesh; }

private:
    void place_fog(Orvane::Sprite* fog, bool mirrored);

    Orvane::Object2d* pieces[PIECE_COUNT] = {};
    Orvane::Vector2<float> piece_base[PIECE_COUNT];
    Orvane::Vector2<float> piece_offset[PIECE_COUNT];
    Orvane::Vector2<float> piece_max[PIECE_COUNT];
    Orvane::Vector2<float> piece_min[PIECE_COUNT];
    std::vector<bool> fog_moving_right;
    DungeonLight* light = nullptr;
    Orvane::Texture* light_map = nullptr;
    Orvane::RenderTarget* light_target = nullptr; // null: drawn on the back buffer and copied
    int variant = 0;
    Orvane::Mesh* light_mesh = nullptr;
};
} // namespace Murkhollow
