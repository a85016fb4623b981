/*
 * Lays out and draws one string through a shared sprite font that this object listens to but does
 * not own. Code needing the font goes through current_font, which looks it up again after a
 * release. Changing text or alignment measures first and then derives the origin from the width.
 * The draw variants end in draw_text_with, which repeats that layout for the string it is given.
 */
#include "engine/graphics/Font.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/SpriteFont.h"

#include <cmath>
#include <vector>

namespace Orvane
{
namespace
{
// Flip value handed to the sprite font: mirrors nothing and keeps lines going downward.
constexpr int TEXT_DRAW_FLAGS = 1;
} // namespace

Font::Font(const std::string& name, int size) : font_name(name), font_size(size)
{
    SpriteFont* found = nullptr;
    if (ResourceManager::instance)
        found = dynamic_cast<SpriteFont*>(ResourceManager::instance->get_font(font_name, size));
    if (found == nullptr)
    {
        log_message(LogLevel_Error, format_string("Can't find Font %s", font_name.c_str()));
        return;
    }
    hold(found);
}

Font::~Font()
{
    // Listening must end before this object is gone, or the longer-lived sprite font would later
    // notify a destroyed Font.
    text.clear();
    if (sprite_font != nullptr)
        sprite_font->remove_listener(this);
    sprite_font = nullptr;
}

void Font::unlink(Reference* other)
{
    if (other != nullptr && other == sprite_font)
    {
        sprite_font = nullptr;
        // The flag tells a font that was lost from one that was never found; only the lost one is
        // looked up again.
        font_released = true;
    }
    Object2d::unlink(other);
}

void Font::hold(SpriteFont* font) const
{
    sprite_font = font;
    // The scale belongs to this particular sprite font, so it is computed anew whenever another
    // one is taken.
    font_scale = font->scale_for_size(font_size);
    font->add_listener(const_cast<Font*>(this));
}

SpriteFont* Font::current_font() const
{
    if (sprite_font == nullptr && font_released && ResourceManager::instance)
    {
        // Cleared before the lookup, so a failed refetch is not repeated at every measure or draw;
        // the Font then stays without a sprite font.
        font_released = false;
        if (auto* found = dynamic_cast<SpriteFont*>(ResourceManager::instance->get_font(font_name, font_size)))
            hold(found);
    }
    return sprite_font;
}

Vector2<float> Font::get_scaled_size() const
{
    return size * scale;
}

void Font::draw()
{
    draw_text_with(position, text, color, rotation, depth, scale);
}

Rectangle<float> Font::get_bounds() const
{
    Rectangle<float> bounds = Object2d::get_bounds();
    if (SpriteFont* font = current_font())
        bounds.y -= font->get_line_height() * scale.y;
    return bounds;
}

void Font::set_text_size(const Vector2<float>& text_size)
{
    size.x = text_size.x;
    size.y = text_size.y;
}

void Font::set_text(const std::string& value)
{
    text = value;
    refresh_layout();
}

Vector2<float> Font::measure_text(const std::string& value) const
{
    SpriteFont* font = current_font();
    if (font == nullptr)
        return Vector2<float>(0.0f, 0.0f);
    return font->measure(value) * scale;
}

void Font::set_alignment(int value)
{
    alignment = value;
    refresh_layout();
}

void Font::refresh_layout()
{
    SpriteFont* font = current_font();
    if (font == nullptr)
        return;
    // The size has to be stored first, because the alignment step reads size.x.
    set_text_size(font->measure(text));
    apply_alignment();
}

void Font::apply_alignment()
{
    // The origin is in unscaled text units: a width of 120 gives an origin.x of 0, 60 or 120 for
    // left, centre and right.
    switch (alignment)
    {
    case TextAlignment_Left:
        origin = Vector2<float>(0.0f, 0.0f);
        break;
    case TextAlignment_Center:
        origin = Vector2<float>(size.x / 2.0f, 0.0f);
        break;
    case TextAlignment_Right:
        origin.x = size.x;
        break;
    default:
        break;
    }
}

void Font::wrap_to_width(float max_width)
{
    SpriteFont* font = current_font();
    if (font == nullptr || text.empty())
        return;
    const float width = font->measure(text).x * scale.x;
    // A text that measures nothing (only line breaks, or a mirrored scale) has nothing to wrap.
    if (max_width >= width || width <= 0.0f)
        return;
    // Turns the pixel limit into a character limit using the average character width. For 40
    // characters measuring 400 and a limit of 150, that is 40 * 150 / 400 = 15 per line. Being an
    // average, it lets a line of wide glyphs exceed the limit.
    const float per_line = std::floor(static_cast<float>(utf8_length(text.c_str())) * max_width / width);
    const int max_per_line = per_line > 0.0f ? static_cast<int>(per_line) : 0;
    std::vector<std::string> lines;
    // When word_wrap returns false, the text and its size stay as they were.
    if (!word_wrap(text, max_per_line, lines))
        return;
    std::string wrapped;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            wrapped += "\n";
        wrapped += lines[i];
    }
    // The breaks become part of the stored text and the unwrapped string is not kept, so a wider
    // limit later does not bring it back.
    text = wrapped;
    set_text_size(font->measure(text));
}

void Font::draw_at(const Vector2<float>& at)
{
    draw_text_with(at, text, color, rotation, depth, scale);
}

void Font::draw_text(const Vector2<float>& at, const std::string& value)
{
    draw_text_with(at, value, color, rotation, depth, scale);
}

void Font::draw_text_colored(const Vector2<float>& at, const std::string& value, const Color& text_color,
                             float text_rotation)
{
    draw_text_with(at, value, text_color, text_rotation, depth, scale);
}

void Font::draw_text_full(const Vector2<float>& at, const std::string& value, const Color& text_color,
                          float text_rotation, float text_depth)
{
    draw_text_with(at, value, text_color, text_rotation, text_depth, scale);
}

void Font::draw_text_with(const Vector2<float>& at, const std::string& value, const Color& text_color,
                          float text_rotation, float text_depth, const Vector2<float>& text_scale)
{
    SpriteFont* font = current_font();
    if (!is_visible() || font == nullptr)
        return;
    // Measures the string being drawn, which may differ from the stored text. The origin must be
    // updated before draw_string receives it.
    set_text_size(font->measure(value));
    apply_alignment();
    position = at;
    Vector2<float> draw_scale = text_scale;
    // Combines the requested scale with the font's size correction: 1.5 with a font_scale of 0.5
    // draws at 0.75. The Font's own scale member is not changed.
    if (font_scale != 1.0f)
        draw_scale = draw_scale * font_scale;
    font->draw_string(value, at, text_color, text_rotation, origin, draw_scale, TEXT_DRAW_FLAGS, text_depth);
}

float Font::get_line_height() const
{
    SpriteFont* font = current_font();
    return font != nullptr ? font->get_line_height() : 0.0f;
}
} // namespace Orvane
