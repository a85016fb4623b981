/*
 * Draws an icon with a translucent dark sheet hanging from its top edge and, on request, a number
 * in its middle. on_changed turns the owner's value, range and sizes into the sheet's size, place,
 * depth and text. Drawing does not recompute these, so a moved icon or a new depth reaches the
 * sheet and the number only at the next on_changed. Both draw methods paint the icon first and
 * then share draw_progress.
 */
#include "game/gui/SpriteProgressIndicator.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/data/UiFonts.h"

#include <cstdio>

namespace Murkhollow
{
SpriteProgressIndicator::SpriteProgressIndicator()
{
    overlay = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        overlay->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    overlay->color = Orvane::Color(0, 0, 0, 220);
    overlay->origin = Orvane::Vector2<float>(0.0f, 0.0f);

    count = new Orvane::Font(ui_font_name(), ui_font_size());
    count->set_alignment(Orvane::TextAlignment_Center);
    count->set_scale(1.2f);
}

SpriteProgressIndicator::~SpriteProgressIndicator()
{
    delete count;
    delete overlay;
}

void SpriteProgressIndicator::on_changed()
{
    overlay->set_width(overlay_size.x);
    // Smaller depths are nearer: the sheet lies just in front of the icon, and the count just in
    // front of the sheet.
    overlay->depth = depth - 0.0000001f;

    const float f = fraction();
    // With a height of 42 and a value of 3 in the range 0 to 12, the sheet is 10.5 high;
    // full_overlay makes it 42.
    overlay->set_height(full_overlay && f != 0.0f ? overlay_size.y : overlay_size.y * f);

    const Orvane::Rectangle<float> bounds = get_bounds();
    overlay->position = Orvane::Vector2<float>(bounds.x, bounds.y);
    count->position = Orvane::Vector2<float>(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f + 5.0f);
    count->depth = overlay->depth - 0.000001f;

    const int n = static_cast<int>(value);
    if (n != 0 || (max != 0.0f && remaining_count))
    {
        // The longest 32-bit int takes 11 characters and a terminator, so 16 bytes are enough.
        // With remaining_count, a value of 3 out of 10 reads 7.
        char text[16];
        std::snprintf(text, sizeof(text), "%i", remaining_count ? static_cast<int>(max - value) : n);
        count->set_text(text);
        count->refresh_layout();
    }
}

bool SpriteProgressIndicator::shows_progress() const
{
    return value != 0.0f || (max != 0.0f && remaining_count);
}

void SpriteProgressIndicator::draw_progress()
{
    if (!shows_progress())
        return;
    overlay->draw();
    if (show_count)
        count->draw();
}

void SpriteProgressIndicator::draw()
{
    Orvane::Sprite::draw();
    draw_progress();
}

void SpriteProgressIndicator::draw_at(const Orvane::Vector2<float>& box)
{
    const float w = get_width();
    const float h = get_height();
    Orvane::Vector2<float> drawn(w, h);
    // Keeps the ratio below from dividing by zero.
    if (w > 0.0f && h > 0.0f)
    {
        // In a 42 by 42 box, a 64 by 32 icon has r = 0.5 and becomes 42 by 21, while a 32 by 64
        // one becomes 21 by 42. Smaller icons are enlarged by the last two branches.
        const float r = h / w;
        if (w >= box.x && r <= 1.0f)
            drawn = Orvane::Vector2<float>(box.x, r * box.x);
        else if (h >= box.y)
            drawn = Orvane::Vector2<float>(box.y / r, box.y);
        else if (box.x >= w && r <= 1.0f)
            drawn = Orvane::Vector2<float>(box.x, r * box.x);
        else if (box.y >= h)
            drawn = Orvane::Vector2<float>(box.y / r, box.y);
    }
    if (visible && texture != nullptr && color.a != 0 && Orvane::SpriteBatch::instance != nullptr &&
        source.width != 0.0f && source.height != 0.0f)
    {
        // Scales from the source rectangle for this one call, so the sprite's own scale stays as
        // the owner set it.
        const Orvane::Vector2<float> fitted_scale(drawn.x / source.width, drawn.y / source.height);
        Orvane::SpriteBatch::instance->draw_at(texture, position, source, uv, color, rotation, origin, fitted_scale,
                                               flags, depth);
    }
    draw_progress();
}
} // namespace Murkhollow
