/*
 * Times a caption and lays its words out against a picture. show_story measures the words, takes
 * its place from the picture and starts the clock; update lets the picture go at the end and
 * reports through on_expired instead of returning to the pool. draw works out the text position
 * only after the caption itself has moved, so a picture moving alone does not shift the words.
 */
#include "game/gui/DialogStory.h"
#include "engine/graphics/Font.h"
#include "game/data/ConfigManager.h"
#include "game/data/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
DialogStory::DialogStory() : DialogBalloon(ui_font_name(), ui_font_size())
{
    name = "DialogStory";
    // Fixed here for the caption's lifetime, while draw asks compact() anew for its gaps.
    max_width = compact() ? 220.0f : 300.0f;
}

DialogStory::~DialogStory()
{
    // Otherwise the picture would keep a deleted caption among its listeners.
    set_picture(nullptr);
}

void DialogStory::set_picture(Orvane::Object2d* new_picture)
{
    if (picture != nullptr)
        picture->remove_listener(this);
    picture = new_picture;
    if (picture != nullptr)
        picture->add_listener(this);
}

void DialogStory::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == picture)
        picture = nullptr;
    DialogBalloon::unlink(other);
}

bool DialogStory::compact() const
{
    return ConfigManager::compact_interface();
}

void DialogStory::show_story(const std::string& words, Orvane::Object2d* new_picture, float& duration_ms,
                             float& scale, const Orvane::Color& text_color)
{
    set_picture(new_picture);
    text->set_scale(scale);
    text->color = text_color;
    text->set_text(words);
    text->refresh_layout();
    text->wrap_to_width(max_width);
    text->refresh_layout();
    const Orvane::Vector2<float> words_size = text->get_scaled_size();
    set_size(std::max(words_size.x + 3.0f, MIN_WIDTH), std::max(words_size.y + 2.0f, MIN_HEIGHT));
    last_position = Orvane::Vector2<float>(-1.0f, -1.0f);
    // A picture at (200.4, 300) with height 100 puts the caption at (201, 150). Without a picture
    // the caption keeps the position it had.
    if (picture != nullptr)
        position = Orvane::Vector2<float>(std::ceil(picture->position.x),
                                          std::ceil(picture->position.y - picture->get_height() * 1.5f));
    time_left = duration_ms;
    set_enabled(true);
    set_visible(true);
}

void DialogStory::update(float& elapsed_ms)
{
    time_left -= elapsed_ms;
    if (time_left <= 0.0f)
    {
        set_picture(nullptr);
        if (on_expired != nullptr)
            (*on_expired)();
    }
}

void DialogStory::draw()
{
    if (!is_visible())
        return;
    if (position != last_position)
    {
        last_position = position;
        text->position = position;
        if (text_over_picture)
        {
            text->position.y += get_bounds().y - text->get_bounds().y;
            if (!compact())
                text->position.y -= 30.0f;
        }
        else if (picture != nullptr)
        {
            const Orvane::Rectangle<float> bounds = picture->get_bounds();
            // With the picture's bottom at 200 and words 20 high, the text goes to 220 in the
            // compact interface and to 240 otherwise.
            text->position.y = bounds.y + bounds.height + text->get_scaled_size().y / 2.0f + (compact() ? 10.0f : 30.0f);
        }
    }
    text->depth = depth - 0.0001f;
    text->draw();
}
} // namespace Murkhollow
