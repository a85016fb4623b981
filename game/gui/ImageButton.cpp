/*
 * Draws a button from one of two pictures, with an optional label that moves along with it. The
 * label's place and depth are derived from the button's, so changes should go through
 * set_button_position and set_button_depth; assigning the fields directly leaves the label behind.
 * set_label prepares the text, and wrap_label may then break it into lines and shift it.
 */
#include "game/gui/ImageButton.h"
#include "engine/graphics/Font.h"

#include <algorithm>
#include <string>

namespace Murkhollow
{
namespace
{
constexpr float LABEL_IN_FRONT = 0.000001f;
constexpr int WRAP_ATTEMPTS = 4;
} // namespace

ImageButton::ImageButton(const std::string& sheet_value, const std::string& image_value,
                         const std::string& image_over_value)
    : image(image_value), image_over(image_over_value), sheet(sheet_value)
{
    if (!image.empty())
        set_sprite(sheet, image);
}

ImageButton::~ImageButton()
{
    if (label != nullptr)
        label->release();
    label = nullptr;
}

void ImageButton::draw()
{
    if (!visible)
        return;
    Sprite::draw();
    if (label != nullptr)
        label->draw();
}

bool ImageButton::contains(const Orvane::Vector2<float>& point) const
{
    return contains(point.x, point.y);
}

bool ImageButton::contains(float x, float y) const
{
    // With neither picture nor label, no point counts as a hit.
    if (image.empty())
        return label != nullptr && label->get_bounds().contains(Orvane::Vector2<float>(x, y));
    return get_bounds().contains(Orvane::Vector2<float>(x, y));
}

void ImageButton::set_highlighted(bool value)
{
    // Nothing is reloaded when the state stays the same, so a new name stored in image or
    // image_over shows only at the next real switch.
    if (value == highlighted)
        return;
    const Orvane::Vector2<float> kept_scale = get_scale();
    const std::string& name = value ? image_over : image;
    if (name.empty())
        clear_texture();
    else
        set_sprite(sheet, name);
    set_scale(kept_scale);
    highlighted = value;
}

void ImageButton::set_button_position(const Orvane::Vector2<float>& at)
{
    position = at;
    if (label != nullptr)
        label->position = at + label_offset;
}

void ImageButton::set_button_depth(float value)
{
    depth = value;
    if (label != nullptr)
        label->depth = value - LABEL_IN_FRONT;
}

void ImageButton::set_label(const std::string& text, const std::string& font_name, int font_size,
                            const Orvane::Color& label_color, float label_scale, int alignment)
{
    if (label == nullptr)
        label = new Orvane::Font(font_name, font_size);
    label->set_scale(label_scale);
    label->set_text(text);
    label->refresh_layout();
    label->set_alignment(alignment);
    label->color = label_color;
    label->position = position;
    label->depth = depth - LABEL_IN_FRONT;
    // New text drops the shift of an earlier wrap; wrap_label has to be called again after this.
    label_offset = Orvane::Vector2<float>(0.0f, 0.0f);
    set_button_position(position);
}

void ImageButton::wrap_label(float max_width)
{
    if (label == nullptr)
        return;
    // Each attempt starts again from this copy, so line breaks made for a wider limit do not pile
    // up.
    const std::string text = label->get_text();
    const float height_before = label->get_height();
    // The font breaks lines by counting letters, so a line of wide letters can still overrun: narrow the limit
    // by the overrun and break the text again, a few times at most.
    float limit = max_width;
    for (int attempt = 0; attempt < WRAP_ATTEMPTS && limit > 0.0f; ++attempt)
    {
        label->set_text(text);
        label->wrap_to_width(limit);
        label->refresh_layout();
        const float overrun = label->get_width() - max_width;
        if (overrun <= 0.0f)
            break;
        // With max_width 200 and a result of 230, the next limit is 170. Taking off at least 1
        // keeps a tiny overrun from repeating nearly the same attempt.
        limit -= std::max(overrun, 1.0f);
    }
    // The extra lines grow the label both ways from the line it stood on.
    label_offset.y = -(label->get_height() - height_before) / 2.0f;
    set_button_position(position);
}
} // namespace Murkhollow
