#pragma once
#include "engine/core/Object2d.h"

#include <string>

namespace Orvane
{
class SpriteFont;

enum TextAlignment
{
    TextAlignment_Left = 0,
    TextAlignment_Center = 1,
    TextAlignment_Right = 2,
};

// The text object: one UTF-8 string drawn with a sprite font of a given size. Its Object2d size is always the
// unscaled measured size of the text it last laid out or drew, and its origin follows the alignment. The sprite
// font belongs to the resource manager and is never released here; without one (name not found) the Font measures
// nothing and draws nothing. When the sprite font is released while the Font lives (fonts are rebuilt at another
// size), the Font asks the resource manager for it again at its next use.
class Font : public Object2d
{
public:
    // Logs "Can't find Font <name>" when the resource manager has no such font.
    Font(const std::string& font_name, int size);
    ~Font() override;

    // Forgets a sprite font that was released, to fetch it anew when next needed.
    void unlink(Reference* other) override;

    Vector2<float> get_scaled_size() const override;
    void draw() override;
    // The Object2d bounds moved up by one line height, since the first line rises above the pen line.
    Rectangle<float> get_bounds() const override;
    // Stores the size as width and height; unlike the Object2d size setters it leaves the scale alone.
    virtual void set_text_size(const Vector2<float>& text_size);

    void set_text(const std::string& value);
    std::string get_text() const { return text; }
    // The sprite font's measure times the Font's scale; (0, 0) without a sprite font.
    Vector2<float> measure_text(const std::string& value) const;
    void set_alignment(int value);
    int get_alignment() const { return alignment; }
    // Measures the text and places the origin by the alignment: left (0, 0), centre (width / 2, 0), right
    // origin.x = width; any other alignment leaves the origin.
    void refresh_layout();
    // Breaks the text into lines short enough for the width (in scaled pixels); the origin is not recomputed.
    void wrap_to_width(float max_width);

    void draw_at(const Vector2<float>& at);
    void draw_text(const Vector2<float>& at, const std::string& value);
    void draw_text_colored(const Vector2<float>& at, const std::string& value, const Color& text_color,
                           float text_rotation);
    void draw_text_full(const Vector2<float>& at, const std::string& value, const Color& text_color,
                        float text_rotation, float text_depth);
    // The common worker: leaves the Font with the size, origin and position of what it drew.
    void draw_text_with(const Vector2<float>& at, const std::string& value, const Color& text_color,
                        float text_rotation, float text_depth, const Vector2<float>& text_scale);

    SpriteFont* get_sprite_font() const { return current_font(); }
    // The sprite font's line height in font pixels (unscaled); 0 without a sprite font.
    float get_line_height() const;
    int get_font_size() const { return font_size; }
    float get_font_scale() const { return font_scale; }

private:
    void apply_alignment();
    // The sprite font, fetched again (with its scale) after the one held was released; null without one.
    SpriteFont* current_font() const;
    void hold(SpriteFont* font) const;

    std::string font_name;
    // Refetching is a cache refill, so the const readers may do it.
    mutable SpriteFont* sprite_font = nullptr;
    mutable bool font_released = false;
    std::string text;
    int alignment = TextAlignment_Left;
    int font_size = 0;
    mutable float font_scale = 1.0f;
};
} // namespace Orvane
