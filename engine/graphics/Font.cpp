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

Font::Font(const std::string& font_name, int size) : font_size(size)
{
    if (ResourceManager::instance)
        sprite_font = dynamic_cast<SpriteFont*>(ResourceManager::instance->get_font(font_name, size));
    if (sprite_font == nullptr)
    {
        log_message(LogLevel_Error, format_string("Can't find Font %s", font_name.c_str()));
        return;
    }
    font_scale = sprite_font->scale_for_size(size);
}

Font::~Font()
{
    text.clear();
    sprite_font = nullptr;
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
    if (sprite_font)
        bounds.y -= sprite_font->get_line_height() * scale.y;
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
    if (sprite_font == nullptr)
        return Vector2<float>(0.0f, 0.0f);
    return sprite_font->measure(value) * scale;
}

void Font::set_alignment(int value)
{
    alignment = value;
    refresh_layout();
}

void Font::refresh_layout()
{
    if (sprite_font == nullptr)
        return;
    set_text_size(sprite_font->measure(text));
    apply_alignment();
}

void Font::apply_alignment()
{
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
    if (sprite_font == nullptr || text.empty())
        return;
    const float width = sprite_font->measure(text).x * scale.x;
    // A text that measures nothing (only line breaks, or a mirrored scale) has nothing to wrap.
    if (max_width >= width || width <= 0.0f)
        return;
    const float per_line = std::floor(static_cast<float>(utf8_length(text.c_str())) * max_width / width);
    const int max_per_line = per_line > 0.0f ? static_cast<int>(per_line) : 0;
    std::vector<std::string> lines;
    if (!word_wrap(text, max_per_line, lines))
        return;
    std::string wrapped;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            wrapped += "\n";
        wrapped += lines[i];
    }
    text = wrapped;
    set_text_size(sprite_font->measure(text));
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
    if (!is_visible() || sprite_font == nullptr)
        return;
    set_text_size(sprite_font->measure(value));
    apply_alignment();
    position = at;
    Vector2<float> draw_scale = text_scale;
    if (font_scale != 1.0f)
        draw_scale = draw_scale * font_scale;
    sprite_font->draw_string(value, at, text_color, text_rotation, origin, draw_scale, TEXT_DRAW_FLAGS, text_depth);
}

float Font::get_line_height() const
{
    return sprite_font ? sprite_font->get_line_height() : 0.0f;
}
} // namespace Orvane
