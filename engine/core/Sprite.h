#pragma once
#include "engine/core/OBB.h"
#include "engine/core/Object2d.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <string>

namespace Orvane
{
class SpriteAnimation;
class SpriteSheet;
class Texture;

// The textured Object2d: one rectangle of a texture, from a named area of a sprite sheet or a whole texture, drawn
// through the sprite batch. Textures and sheets belong to the resource manager; the sprite only points at them.
// The size is the drawn size at scale 1; the batch gets size / source size * scale as its scale.
class Sprite : public Object2d
{
public:
    Sprite();
    Sprite(const std::string& sheet_name, const std::string& area_name);
    explicit Sprite(const std::string& texture_name);
    explicit Sprite(Texture* texture);
    ~Sprite() override;

    void set_scale(float s) override;
    void set_scale(float x, float y) override;
    void set_scale(const Vector2<float>& value) override;
    void scale_by(const Vector2<float>& factor) override;
    void set_width(float w) override;
    void set_height(float h) override;
    void set_size(const Vector2<float>& value) override;
    void set_size(float w, float h) override;
    void set_flip_y(bool value) override;
    void set_flip_x(bool value) override;
    void draw() override;
    // Forgets the animation when it is the one going away.
    void unlink(Reference* other) override;
    // The origin is in source pixels and scales with the drawn size; rotation is not taken into account.
    Rectangle<float> get_bounds() const override;

    // Keeps the aspect ratio and makes the drawn size as large as fits inside `box`.
    virtual void scale_to_fit(const Vector2<float>& box);
    // The sheet is asked of the resource manager. A missing sheet, or an area the sheet does not hold, is logged
    // and leaves the sprite as it was.
    virtual void set_sprite(const std::string& sheet_name, int area_index);
    virtual void set_sprite(const std::string& sheet_name, const std::string& area_name);
    virtual void set_sprite(SpriteSheet* sheet, int area_index);
    virtual void set_sprite(SpriteSheet* sheet, const std::string& area_name);
    // draw at another place; a dirty draw scale is recomputed without rounding.
    virtual void draw_at(const Vector2<float>& at);
    virtual void draw_normal_map();
    virtual OBB get_obb() const;
    // Called by the sprite's animation when it ends; subclasses react to it.
    virtual void on_animation_finished();
    // Switches the sprite's animation to the named one of the bank, restarts it when it is already that one, or
    // creates it. Without auto_register the owner updates the animation itself instead of the AnimationManager.
    void play_animation(const std::string& bank_name, const std::string& animation_name, bool auto_register);
    // Pauses the animation where it is.
    void stop_animation();

    // Shows the whole texture (null: nothing is drawn) under the texture's own name.
    void set_texture(Texture* new_texture);
    void set_texture(const std::string& texture_name);
    void clear_texture();
    void update_texture_coords();

    Texture* get_texture() const { return texture; }
    Rectangle<float> get_source_rectangle() const { return source; }
    Rectangle<float> get_uv_rectangle() const { return uv; }
    std::string get_area_name() const { return area_name; }
    std::string get_sheet_name() const { return sheet_name; }
    Vector2<float> get_draw_scale() const { return draw_scale; }

    Texture* texture = nullptr;
    Rectangle<float> source;
    // u_left, v_top, u_right, v_bottom in the places of x, y, width, height.
    Rectangle<float> uv;
    std::string area_name;
    std::string sheet_name;
    SpriteAnimation* animation = nullptr; // owned; comes with sprite animations
    bool draw_scale_dirty = true;
    Vector2<float> draw_scale;
    bool normal_map_enabled = false;
    Texture* normal_map = nullptr;
    float normal_map_scale = 1.0f;
    std::string normal_map_suffix = "_normal";

private:
    // size / source size * scale per axis; zero on an axis whose source size is zero.
    void compute_draw_scale(bool truncate);
    void find_normal_map();
    void keep_scale_for_source();
};
} // namespace Orvane
