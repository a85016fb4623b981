/*
 * Draws one rectangle of a texture and keeps the values the sprite batch needs in step with it.
 * Choosing a sheet area or a texture fills in the source, size, origin and names and refreshes the
 * uv rectangle, while a flip rebuilds uv at once. Scale and size setters only raise
 * draw_scale_dirty, and the next drawing call works the scale out: truncated in draw, exact in
 * draw_at and draw_normal_map. That result is kept until the flag is raised again. The animation
 * is created by the first play_animation and released with the sprite.
 */
#include "engine/core/Sprite.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"

#include <cmath>

namespace Orvane
{
namespace
{
// Only 2D textures know their size; anything else counts as empty.
Vector2<float> texture_size(Texture* texture)
{
    // A null texture fails the cast as well, so callers need no check of their own.
    const Texture2D* texture_2d = dynamic_cast<Texture2D*>(texture);
    if (texture_2d == nullptr)
        return Vector2<float>();
    return Vector2<float>(static_cast<float>(texture_2d->get_width()), static_cast<float>(texture_2d->get_height()));
}

Texture* find_texture(const std::string& name)
{
    return ResourceManager::instance ? ResourceManager::instance->get_texture(name) : nullptr;
}
} // namespace

Sprite::Sprite() = default;

Sprite::Sprite(const std::string& sheet, const std::string& area)
{
    // Overrides in subclasses do not run during construction, so a subclass that replaces
    // set_sprite has to apply its own behaviour afterwards.
    Sprite::set_sprite(sheet, area);
}

Sprite::Sprite(const std::string& texture_name)
{
    set_texture(find_texture(texture_name));
    keep_scale_for_source();
}

Sprite::Sprite(Texture* new_texture)
{
    set_texture(new_texture);
    keep_scale_for_source();
}

Sprite::~Sprite()
{
    if (animation != nullptr)
    {
        SpriteAnimation* owned = animation;
        // Cleared before the release, so that any call back into this sprite finds no animation.
        animation = nullptr;
        // An animation listening to its own sprite is gone before the sprite tells its listeners.
        Reference::unlink(owned);
        owned->release();
    }
    // Textures belong to the resource manager: their release does nothing, so only the pointers go.
    if (texture != nullptr)
        texture->release();
    if (normal_map != nullptr)
        normal_map->release();
    texture = nullptr;
    normal_map = nullptr;
}

void Sprite::set_scale(float s)
{
    Object2d::set_scale(s);
    // The batch scale depends on both size and scale. Marking it stale here, as the other setters
    // do, lets several changes before a draw cost one recomputation. Code that writes the size or
    // scale fields directly must raise the flag itself.
    draw_scale_dirty = true;
}

void Sprite::set_scale(float x, float y)
{
    Object2d::set_scale(x, y);
    draw_scale_dirty = true;
}

void Sprite::set_scale(const Vector2<float>& value)
{
    Object2d::set_scale(value);
    draw_scale_dirty = true;
}

void Sprite::scale_by(const Vector2<float>& factor)
{
    Object2d::scale_by(factor);
    draw_scale_dirty = true;
}

void Sprite::set_width(float w)
{
    Object2d::set_width(w);
    draw_scale_dirty = true;
}

void Sprite::set_height(float h)
{
    Object2d::set_height(h);
    draw_scale_dirty = true;
}

void Sprite::set_size(const Vector2<float>& value)
{
    Object2d::set_size(value);
    draw_scale_dirty = true;
}

void Sprite::set_size(float w, float h)
{
    Object2d::set_size(w, h);
    draw_scale_dirty = true;
}

void Sprite::set_flip_y(bool value)
{
    Object2d::set_flip_y(value);
    // The mirroring is done by swapping uv edges, so uv has to be rebuilt after the flip state has
    // changed.
    update_texture_coords();
}

void Sprite::set_flip_x(bool value)
{
    Object2d::set_flip_x(value);
    update_texture_coords();
}

void Sprite::draw()
{
    if (!visible)
        return;
    // A fully transparent sprite is skipped before the scale is computed, so a raised dirty flag
    // simply waits for a later draw.
    if (texture != nullptr && color.a != 0 && SpriteBatch::instance != nullptr)
    {
        if (draw_scale_dirty)
            compute_draw_scale(true);
        SpriteBatch::instance->draw_at(texture, position, source, uv, color, rotation, origin, draw_scale, flags,
                                       depth);
    }
    if (debug_bounds)
        draw_debug_bounds();
}

void Sprite::draw_at(const Vector2<float>& at)
{
    if (!visible)
        return;
    if (texture != nullptr && color.a != 0 && SpriteBatch::instance != nullptr)
    {
        if (draw_scale_dirty)
            compute_draw_scale(false);
        SpriteBatch::instance->draw_at(texture, at, source, uv, color, rotation, origin, draw_scale, flags, depth);
    }
    if (debug_bounds)
        draw_debug_bounds();
}

void Sprite::draw_normal_map()
{
    // find_normal_map runs only when a texture or area is set, so the flag must be on by then for
    // a map to be looked up.
    if (!visible || !normal_map_enabled || normal_map == nullptr || SpriteBatch::instance == nullptr)
        return;
    if (draw_scale_dirty)
        compute_draw_scale(false);
    const float s = normal_map_scale;
    const Rectangle<float> scaled_source(source.x * s, source.y * s, source.width * s, source.height * s);
    SpriteBatch::instance->draw_at(normal_map, position, scaled_source, uv, color, rotation, origin, draw_scale * s,
                                   flags, depth);
}

Rectangle<float> Sprite::get_bounds() const
{
    // The origin is turned into a fraction of the source and applied to the drawn size. With
    // position.x 100, origin.x 32, a source 64 wide and a drawn width of 128, the left edge is 100
    // - 32 / 64 * 128 = 36.
    const float w = get_width();
    const float h = get_height();
    // Without a source size the origin cannot be measured in it; fall back on the plain scaled origin.
    const float x = source.width != 0.0f ? position.x - origin.x / source.width * w : position.x - origin.x * scale.x;
    const float y = source.height != 0.0f ? position.y - origin.y / source.height * h : position.y - origin.y * scale.y;
    return Rectangle<float>(x, y, w, h);
}

OBB Sprite::get_obb() const
{
    const Rectangle<float> bounds = get_bounds();
    const Vector2<float> centre(bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f);
    return OBB(Vector3<float>(centre.x, centre.y, 0.0f), Vector3<float>(bounds.width, bounds.height, 0.0f),
               Matrix::create_rotation_z(rotation));
}

void Sprite::on_animation_finished()
{
}

void Sprite::unlink(Reference* other)
{
    // The animation is already going away, so the pointer is dropped without another release.
    if (animation != nullptr && other == animation)
        animation = nullptr;
    Reference::unlink(other);
}

void Sprite::play_animation(const std::string& bank_name, const std::string& animation_name, bool auto_register)
{
    if (animation == nullptr)
    {
        // The sprite passes itself in, which is how the animation knows what to animate.
        animation = new SpriteAnimation(bank_name, animation_name, this, auto_register);
        return;
    }
    // Set first, so that the restart below registers (or not) by the new choice.
    animation->auto_register = auto_register;
    if (animation->name != animation_name)
        animation->set_animation(bank_name, animation_name, this);
    else
        animation->play();
}

void Sprite::stop_animation()
{
    if (animation != nullptr)
        animation->set_enabled(false);
}

void Sprite::scale_to_fit(const Vector2<float>& box)
{
    if (texture == nullptr)
        return;
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    // A side of zero would divide by zero here or below, so such a sprite keeps its scale.
    if (w <= 0.0f || h <= 0.0f || source.width == 0.0f || source.height == 0.0f)
        return;
    // One factor for both axes keeps the aspect ratio; the smaller one keeps both sides inside the box, whatever
    // its shape (a square box gives the same answer as growing along the longer side).
    const float factor = std::fmin(box.x / w, box.y / h);
    // A sprite drawn at 100 by 50 in a box of 200 by 200 has the factor min(2, 4) = 2, so fitted
    // is 200 by 100.
    const Vector2<float> fitted(w * factor, h * factor);
    Object2d::set_scale(Vector2<float>(fitted.x / source.width * scale.x, fitted.y / source.height * scale.y));
    draw_scale_dirty = true;
}

void Sprite::set_sprite(const std::string& sheet, int area_index)
{
    SpriteSheet* found = ResourceManager::instance ? ResourceManager::instance->get_sprite_sheet(sheet) : nullptr;
    if (found == nullptr)
    {
        log_message(LogLevel_Error, format_string("Unable to find sprite Sheet %s", sheet.c_str()));
        return;
    }
    // The call is virtual, so a subclass that overrides the pointer version also receives requests
    // made by sheet name.
    set_sprite(found, area_index);
}

void Sprite::set_sprite(const std::string& sheet, const std::string& area)
{
    SpriteSheet* found = ResourceManager::instance ? ResourceManager::instance->get_sprite_sheet(sheet) : nullptr;
    if (found == nullptr)
    {
        log_message(LogLevel_Error, format_string("Unable to find sprite Sheet %s", sheet.c_str()));
        return;
    }
    set_sprite(found, area);
}

// The other three overloads end here, which makes this the one place where an area is applied.
// Every check comes before the first assignment, so a refused call cannot leave the sprite half
// changed.
void Sprite::set_sprite(SpriteSheet* sheet, int area_index)
{
    if (sheet == nullptr)
    {
        log_message(LogLevel_Error, "Unable to find sprite Sheet (none given)");
        return;
    }
    // The index must be from 0 to the area count minus 1, and a slot inside that range may still
    // be empty.
    if (area_index < 0 || area_index >= sheet->get_area_count() || sheet->areas[area_index] == nullptr)
    {
        log_message(LogLevel_Error,
                    format_string("Unable to find sprite area %i in sheet %s", area_index, sheet->name.c_str()));
        return;
    }
    SpriteSheetArea* area = sheet->areas[area_index];
    texture = area->get_texture();
    // Has to follow the texture assignment, because the map's name is built from the texture's
    // name.
    find_normal_map();
    source = area->source;
    // Any size set earlier is replaced by the area's own size; the scale carries over.
    size = Vector2<float>(source.width, source.height);
    origin = area->origin;
    area_name = area->name;
    sheet_name = sheet->name;
    keep_scale_for_source();
    // Needs both the new texture and the new source, since uv is the source divided by the
    // texture's dimensions.
    update_texture_coords();
    draw_scale_dirty = true;
}

void Sprite::set_sprite(SpriteSheet* sheet, const std::string& area)
{
    if (sheet == nullptr)
    {
        log_message(LogLevel_Error, "Unable to find sprite Sheet (none given)");
        return;
    }
    const int index = sheet->find_area_index(area.c_str());
    // A negative index means that the sheet has no area of that name.
    if (index < 0)
    {
        log_message(LogLevel_Error,
                    format_string("Unable to find sprite area %s in sheet %s", area.c_str(), sheet->name.c_str()));
        return;
    }
    set_sprite(sheet, index);
}

void Sprite::set_texture(Texture* new_texture)
{
    texture = new_texture;
    // With null, the source, size, origin and names keep their old values, and the drawing methods
    // skip the sprite because it has no texture.
    if (texture != nullptr)
    {
        sheet_name = "";
        area_name = texture->name;
        const Vector2<float> dimensions = texture_size(texture);
        // A whole texture is anchored at its centre: 64 by 32 gives the origin (32, 16). A sheet
        // area brings its own origin instead.
        origin = dimensions * 0.5f;
        source = Rectangle<float>(0.0f, 0.0f, dimensions.x, dimensions.y);
        size = dimensions;
        find_normal_map();
    }
    draw_scale_dirty = true;
    update_texture_coords();
}

void Sprite::set_texture(const std::string& texture_name)
{
    set_texture(find_texture(texture_name));
}

void Sprite::clear_texture()
{
    if (texture != nullptr)
        texture->release();
    texture = nullptr;
    // Only the names are reset; source, size and uv stay until another texture or area is set.
    area_name = "";
    sheet_name = "";
}

void Sprite::update_texture_coords()
{
    if (texture == nullptr)
        return;
    const Vector2<float> dimensions = texture_size(texture);
    // Without usable dimensions the division below has no meaning, so the previous uv is kept.
    if (dimensions.x <= 0.0f || dimensions.y <= 0.0f)
        return;
    // Pixels become fractions of the texture: a source at x 64 and 32 wide in a texture 256 wide
    // runs from 0.25 to 0.375. Flipped in x, it runs from 0.375 to 0.25, which mirrors the image
    // without moving the sprite.
    float u_left = source.x / dimensions.x;
    float u_right = (source.x + source.width) / dimensions.x;
    float v_top = source.y / dimensions.y;
    float v_bottom = (source.y + source.height) / dimensions.y;
    if (is_flipped_x())
        std::swap(u_left, u_right);
    if (is_flipped_y())
        std::swap(v_top, v_bottom);
    uv = Rectangle<float>(u_left, v_top, u_right, v_bottom);
}

void Sprite::compute_draw_scale(bool truncate)
{
    // A zero source side gives scale 0 instead of a division by zero, so nothing shows on that
    // axis.
    float x = source.width != 0.0f ? size.x / source.width * scale.x : 0.0f;
    float y = source.height != 0.0f ? size.y / source.height * scale.y : 0.0f;
    if (truncate)
    {
        // Two decimals keep neighbouring tiles of one size on the same pixel grid.
        x = std::trunc(x * 100.0f) / 100.0f;
        y = std::trunc(y * 100.0f) / 100.0f;
    }
    draw_scale = Vector2<float>(x, y);
    draw_scale_dirty = false;
}

void Sprite::find_normal_map()
{
    // A texture named wall looks for wall_normal with the default suffix. While the flag is off,
    // the earlier normal_map pointer stays as it is.
    if (normal_map_enabled && texture != nullptr)
        normal_map = find_texture(format_string("%s%s", texture->name.c_str(), normal_map_suffix.c_str()));
}

void Sprite::keep_scale_for_source()
{
    // Once an area or texture has been applied, size equals source and the ratio is 1, so the
    // scale keeps its value: 64 / 64 * 2 = 2. If either source side is zero, both axes are left
    // alone.
    if (source.width != 0.0f && source.height != 0.0f)
        scale = Vector2<float>(size.x / source.width * scale.x, size.y / source.height * scale.y);
}
} // namespace Orvane
