/*
 * Keeps a bounded list of coloured messages and draws the newest of them from the bottom of a
 * translucent box upwards. add_message trims the list, punctuates the text and stores it; draw
 * later wraps and measures each line with the one shared font, so how many lines are kept and how
 * many fit are settled separately. The font must exist before fit_width sizes the box, because the
 * height is measured from it.
 */
#include "game/gui/AdventureLog.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/PresentationParameters.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr float WIDE_SCREEN = 1280.0f;
constexpr float BOX_WIDTH = 400.0f;
constexpr float WIDE_BOX_WIDTH = 450.0f;
const Orvane::Color OUTLINE(0, 0, 0, 220);
// Behind the line's letters, in front of the box.
constexpr float OUTLINE_BEHIND_TEXT = 0.0000005f;
const Orvane::Vector2<float> OUTLINE_OFFSETS[] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
} // namespace

AdventureLog* AdventureLog::instance = nullptr;

AdventureLog::AdventureLog()
{
    name = "AdventureLog";
    if (Orvane::ResourceManager::instance != nullptr)
        set_texture(Orvane::ResourceManager::instance->get_white_texture());
    color = Orvane::Color(0, 0, 0, 70);
    origin = Orvane::Vector2<float>(0.0f, 0.0f);

    // Japanese sentences take no full stop of ours.
    if (Localization::instance != nullptr && Localization::instance->current_language() == "japanese")
        add_full_stop = false;
    font = new Orvane::Font(ui_font_name(), ui_font_size());

    const Orvane::PresentationParameters* presentation =
        Orvane::Gfx::instance != nullptr ? Orvane::Gfx::instance->get_presentation() : nullptr;
    // Without a presentation the width passed is 0, which gives the 400-wide box.
    fit_width(presentation != nullptr ? static_cast<float>(presentation->back_buffer_width) : 0.0f);
    instance = this;
}

void AdventureLog::fit_width(float back_buffer_width)
{
    const float width = back_buffer_width >= WIDE_SCREEN ? WIDE_BOX_WIDTH : BOX_WIDTH;
    // Room for max_shown one-row lines as draw stacks them, each its height and line_spacing, under the free top.
    const float letter_height = font->measure_text("T").y;
    // With a row 20 high the default height is 15 + 7 * (20 + 4) = 183. Later changes to
    // max_shown, line_spacing or margins reach the height only when this runs again.
    set_size(width, margins.y + static_cast<float>(max_shown) * (letter_height + line_spacing));
}

AdventureLog::~AdventureLog()
{
    delete font;
    // A log built before the old one is deleted has already taken the pointer and must keep it.
    if (instance == this)
        instance = nullptr;
}

void AdventureLog::add_message(const std::string& text, const Orvane::Color& line_color)
{
    if (disabled || !is_visible())
        return;
    if (static_cast<int>(lines.size()) >= MAX_LINES)
        lines.erase(lines.begin());
    std::string line = text;
    // back() on an empty string is undefined, so an empty text is stored without a stop.
    if (add_full_stop && !line.empty())
    {
        const char last = line.back();
        if (last != '!' && last != '.' && last != '?' && last != ']')
            line += '.';
    }
    lines.push_back(ColoredText{line, line_color});
    shown = std::min(static_cast<int>(lines.size()), max_shown);
}

void AdventureLog::remove_last_message()
{
    if (lines.empty())
        return;
    lines.pop_back();
    shown = std::max(shown - 1, 0);
}

void AdventureLog::draw()
{
    // Reset before the early returns, so a hidden log reports no lines drawn.
    drawn = 0;
    if (!is_visible())
        return;
    const float alpha_share = over_creature ? FADED_ALPHA : 1.0f;
    const auto faded = [alpha_share](Orvane::Color c)
    {
        c.a = static_cast<uint8_t>(std::lround(static_cast<float>(c.a) * alpha_share));
        return c;
    };
    const Orvane::Color box_colour = color;
    // The faded colour is only lent to the member for the sprite's draw; left there, the share
    // would apply again next frame, taking alpha 70 to 21 and then to 6.
    color = faded(box_colour);
    Orvane::Sprite::draw();
    color = box_colour;
    if (shown <= 0)
        return;

    const float box_bottom = position.y + get_height();
    Orvane::Vector2<float> cursor(position.x + margins.x, box_bottom);
    const float text_depth = depth - 0.000001f;
    const float wrap_width = 0.93f * get_width();
    float room = get_height() - margins.y;
    if (room <= 0.0f)
        return;
    const int count = std::min(shown, static_cast<int>(lines.size()));
    for (int i = 0; i < count; ++i)
    {
        const ColoredText& line = lines[lines.size() - 1 - static_cast<size_t>(i)];
        font->set_text(line.text);
        font->refresh_layout();
        font->wrap_to_width(wrap_width);
        font->color = line.color;
        font->depth = text_depth;
        const float font_height = font->get_scaled_size().y;
        const float step = font_height + line_spacing;
        // With rows 20 high the room starts at 168 and a one-row line takes 24, so seven bring it
        // to exactly 0. A line wrapped to two rows takes 44 and leaves 124, enough for five single
        // rows more.
        room -= step;
        if (room < 0.0f)
            break;
        if (i == 0)
            cursor.y = box_bottom - std::max(0.0f, std::ceil(font_height)); // whole pixels up from the bottom edge
        else
        {
            // step holds this older line's own height, so its bottom lands line_spacing above the
            // top of the newer line below.
            cursor.y -= step;
        }
        // A dark rim one pixel around the letters first: the box is faint, and a line must read over any floor,
        // the lit stone as much as the dark.
        font->color = faded(OUTLINE);
        font->depth = text_depth + OUTLINE_BEHIND_TEXT;
        for (const Orvane::Vector2<float>& offset : OUTLINE_OFFSETS)
            font->draw_at(cursor + offset);
        font->color = faded(line.color);
        font->depth = text_depth;
        font->draw_at(cursor);
        ++drawn;
        if (room <= 0.0f)
            break;
    }
}
} // namespace Murkhollow
