/*
 * Draws a bar as two pictures: this sprite is the background, and a second sprite over it is
 * cropped to the current fraction. on_changed recuts the foreground after a change of value or
 * range, while draw hands it position and depth.
 */
#include "game/gui/GenericProgress_Bar.h"

namespace Murkhollow
{
GenericProgress_Bar::GenericProgress_Bar(const Orvane::Vector2<float>& bar_size, const std::string& sheet_name,
                                         const std::string& background_image, const std::string& foreground_image)
    : Orvane::Sprite(sheet_name, background_image)
{
    set_size(bar_size);
    set_scale(1.0f, 1.0f);
    origin = Orvane::Vector2<float>(0.0f, 0.0f);

    foreground = new Orvane::Sprite(sheet_name, foreground_image);
    foreground->origin = origin;
    foreground->set_height(get_height());
    // Kept before the first cut, because on_changed overwrites the foreground's source and
    // measures each cut from the whole picture.
    full_source = foreground->get_source_rectangle();

    GenericProgress_Bar::on_changed();
    set_enabled(true);
}

GenericProgress_Bar::~GenericProgress_Bar()
{
    delete foreground;
}

void GenericProgress_Bar::on_changed()
{
    const float f = fraction();
    foreground->set_width(get_width() * f);
    foreground->set_height(get_height());
    // Width and source shrink by the same factor: at 0.25, a 200 wide source gives its left 50.
    foreground->source = Orvane::Rectangle<float>(full_source.x, full_source.y, f * full_source.width, full_source.height);
    foreground->update_texture_coords();
}

void GenericProgress_Bar::draw()
{
    if (!is_visible())
        return;
    Orvane::Sprite::draw();
    foreground->position = position;
    foreground->depth = depth - 0.0000001f;
    foreground->draw();
}

void GenericProgress_Bar::update(float& /*elapsed_ms*/) {}
} // namespace Murkhollow
