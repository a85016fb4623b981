#include "game/world/Tile.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteAnimation.h"

namespace Murkhollow
{
Tile::Tile(TileType tile_type)
{
    stop_animation();
    depth = DEPTH;
    clear_texture();
    type = tile_type;
}

Tile::~Tile()
{
    // The animation first: it tells the overlay, its target, that it is going away.
    if (animation != nullptr)
    {
        Orvane::SpriteAnimation* owned = animation;
        animation = nullptr;
        Reference::unlink(owned);
        owned->release();
    }
    if (overlay != nullptr)
    {
        Orvane::Sprite* owned = overlay;
        overlay = nullptr;
        owned->release();
    }
}

void Tile::reset()
{
    stop_animation();
    explored = false;
    room_revealed = false;
    in_view = false;
    has_overlay = false;
    depth = DEPTH;
    room = -1;
    type = Tile_Empty;
    clear_texture();
    TileContainer::reset();
}

void Tile::update_overlay(float& elapsed_ms)
{
    if (has_overlay && animation != nullptr)
        animation->update(elapsed_ms);
}

void Tile::set_animated_overlay(const std::string& bank_name, const std::string& animation_name)
{
    if (overlay == nullptr)
        overlay = new Orvane::Sprite();
    if (animation == nullptr)
    {
        animation = new Orvane::SpriteAnimation(bank_name, animation_name, overlay, false);
    }
    else
    {
        animation->set_animation(bank_name, animation_name, overlay);
        animation->set_frame(0);
    }
    // Every frame the animation shows resets the overlay's size to that frame's area but keeps its scale, so the
    // tile's size is given as a scale over the area: a size alone would hold only until the next frame.
    const Orvane::Vector2<float> tile_size = get_scaled_size();
    const Orvane::Rectangle<float> area = overlay->get_source_rectangle();
    if (area.width > 0.0f && area.height > 0.0f)
    {
        overlay->set_size(area.width, area.height);
        overlay->set_scale(tile_size.x / area.width, tile_size.y / area.height);
    }
    else
    {
        overlay->set_size(tile_size);
    }
    overlay->depth = depth + OVERLAY_DEPTH_OFFSET;
    has_overlay = true;
}

void Tile::draw()
{
    if (!visible || !explored)
        return;
    Sprite::draw();
    if (has_overlay)
        draw_overlay();
}

void Tile::draw_overlay()
{
    if (overlay != nullptr)
        overlay->draw_at(position);
}

void Tile::add_to_vertices(Orvane::Mesh* mesh)
{
    if (!visible || !explored || mesh == nullptr)
        return;
    if (type == Tile_Empty || has_overlay)
    {
        Sprite::draw();
        if (type != Tile_Empty && has_overlay)
            draw_overlay();
        return;
    }
    const Orvane::Vector2<float> extent = get_scaled_size();
    const float left = position.x;
    const float top = position.y;
    const float right = position.x + extent.x;
    const float bottom = position.y + extent.y;
    // The uv rectangle holds u_left, v_top, u_right, v_bottom in the places of x, y, width, height.
    const Orvane::Vector2<float> corners[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    const float us[4] = {uv.x, uv.width, uv.x, uv.width};
    const float vs[4] = {uv.y, uv.y, uv.height, uv.height};
    const int first = mesh->vertex_data.add_quad(corners, us, vs, color);
    if (first < 0)
        return;
    mesh->get_indices().add_quad(static_cast<uint32_t>(first));
    mesh->use_indices = true;
}
} // namespace Murkhollow
