/*
 * Sizes a speech box to its wrapped words, runs its clock and recycles it through a free list. A
 * balloon taken from get_balloon goes through show, which ties it to an owner and lets show_words
 * measure the box; update or the owner's unlink then ends in return_to_pool.
 * DialogSystem::instance decides what follows there: with a pool the balloon waits for reuse,
 * without one it deletes itself, so a caller must not rely on the pointer afterwards.
 */
#include "game/gui/DialogBalloon.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "game/data/UiFonts.h"

#include <algorithm>

namespace Murkhollow
{
DialogSystem* DialogSystem::instance = nullptr;

DialogBalloon::DialogBalloon(const std::string& font_name, int font_size)
{
    name = "DialogBalloon";
    if (Orvane::ResourceManager::instance != nullptr)
        set_texture(Orvane::ResourceManager::instance->get_white_texture());
    color = Orvane::Color(203, 203, 203, 204);
    origin = Orvane::Vector2<float>(source.width / 2.0f, source.height / 2.0f);
    text = new Orvane::Font(font_name, font_size);
    text->color = Orvane::Color(0, 0, 0, 255);
    text->set_alignment(Orvane::TextAlignment_Center);
}

DialogBalloon::~DialogBalloon()
{
    if (owner != nullptr)
    {
        owner->remove_listener(this);
        remove_listener(owner);
    }
    delete text;
}

void DialogBalloon::show(const std::string& words, Orvane::Reference* new_owner, float& duration_ms, float scale)
{
    if (owner != nullptr)
    {
        // The previous owner forgets the balloon; the balloon forgets it in turn.
        Orvane::Reference* previous = owner;
        // Cleared before the calls below, so an unlink arriving from the previous owner no longer
        // matches and cannot send the balloon to the pool in the middle of show.
        owner = nullptr;
        previous->remove_listener(this);
        remove_listener(previous);
        previous->unlink(this);
    }
    owner = new_owner;
    if (owner != nullptr)
    {
        owner->add_listener(this);
        add_listener(owner);
    }
    show_words(words, scale, max_width, duration_ms);
    set_enabled(true);
}

void DialogBalloon::show_words(const std::string& words, float scale, float wrap_width, float duration_ms)
{
    text->set_text(words);
    text->refresh_layout();
    text->set_scale(scale);
    text->wrap_to_width(wrap_width);
    text->refresh_layout();
    const Orvane::Vector2<float> words_size = text->get_scaled_size();
    // Words measuring 20 by 6 would need 23 by 8 with the padding, so the least size applies and
    // the box is 50 by 10.
    set_size(std::max(words_size.x + 3.0f, MIN_WIDTH), std::max(words_size.y + 2.0f, MIN_HEIGHT));
    place_text();
    time_left = duration_ms;
}

void DialogBalloon::place_text()
{
    text->position = position;
    // Measured after the text takes the box position, so an earlier offset is not counted. With
    // the box top at 100 and the text top at 96, the text moves down by 4.
    text->position.y += get_bounds().y - text->get_bounds().y;
}

void DialogBalloon::draw()
{
    if (position != last_position)
    {
        last_position = position;
        place_text();
    }
    text->depth = depth - 0.0001f;
    if (is_visible())
        text->draw();
    Orvane::Sprite::draw();
}

void DialogBalloon::return_to_pool()
{
    set_enabled(false);
    time_left = 0.0f;
    if (owner != nullptr)
    {
        Orvane::Reference* previous = owner;
        owner = nullptr;
        previous->remove_listener(this);
        remove_listener(previous);
        previous->unlink(this);
    }
    if (DialogSystem::instance != nullptr)
        DialogSystem::instance->give_back(this);
    else
        delete this; // nothing holds a balloon without an owner once the pool is gone
}

void DialogBalloon::update(float& elapsed_ms)
{
    time_left -= elapsed_ms;
    // Stays the last step: the balloon may have deleted itself when this returns.
    if (time_left <= 0.0f)
        return_to_pool();
}

void DialogBalloon::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == owner)
    {
        Orvane::Sprite::unlink(other);
        // Held by nobody now: back to the pool instead of lost. The owner is told on the way, so that one going away
        // with the pool already gone (a run left while a monster speaks) no longer points at the deleted balloon.
        return_to_pool();
        // Falling through would use a balloon that return_to_pool may have deleted.
        return;
    }
    Orvane::Sprite::unlink(other);
}

DialogSystem::DialogSystem()
{
    name = "DialogSystem";
    instance = this;
}

DialogSystem::~DialogSystem()
{
    // A newer system that has taken over the pointer keeps it.
    if (instance == this)
        instance = nullptr;
    for (DialogBalloon* balloon : free_balloons)
        delete balloon;
    free_balloons.clear();
}

DialogBalloon* DialogSystem::get_balloon()
{
    if (free_balloons.empty())
        return new DialogBalloon(ui_font_name(), ui_font_size());
    DialogBalloon* balloon = free_balloons.front();
    free_balloons.erase(free_balloons.begin());
    return balloon;
}

void DialogSystem::give_back(DialogBalloon* balloon)
{
    // A balloon listed twice would be handed to two speakers and deleted twice by the destructor.
    if (std::find(free_balloons.begin(), free_balloons.end(), balloon) == free_balloons.end())
        free_balloons.push_back(balloon);
}
} // namespace Murkhollow
