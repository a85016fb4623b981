/*
 * Keeps a vertical gauge and its number in step with one stat of a bound creature. bind registers
 * the gauge as a listener; update then polls the creature, changes the number at once and moves
 * displayed_value towards it step by step. Each step is clamped into value, and on_changed cuts
 * the fill to match. unlink and stop_listening both end the bond, the first when the creature
 * goes, the second when the gauge lets go.
 */
#include "game/gui/HealthIndicator.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/rules/LiveObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Murkhollow
{
namespace
{
constexpr float TEXT_SCALE = 1.3f;
constexpr float JAPANESE_TEXT_SCALE = 1.0f;
constexpr int TEXT_SIZE = 15;
constexpr int JAPANESE_TEXT_SIZE = 14;
constexpr float FILL_IN_FRONT = 0.00001f;
constexpr float LOW_PERCENT = 40.0f;
constexpr float CRITICAL_PERCENT = 20.0f;
const Orvane::Color PLENTY_COLOUR(255, 255, 255, 255);
const Orvane::Color LOW_COLOUR(255, 255, 0, 255);
const Orvane::Color CRITICAL_COLOUR(255, 0, 0, 255);

bool japanese()
{
    // Without a Localization object the ordinary text size and scale apply.
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese";
}
} // namespace

HealthIndicator::HealthIndicator(const Orvane::Vector2<float>& at, const std::string& sheet,
                                 const std::string& background_area, const std::string& fill_area,
                                 bool colour_by_percent_value)
    : colour_by_percent(colour_by_percent_value)
{
    set_sprite(sheet, background_area);
    position = at;
    fill = new Orvane::Sprite(sheet, fill_area);
    fill->position = at;
    fill->color.a = FILL_ALPHA;
    // The uncut picture area, read before on_changed first replaces the fill's source; later cuts
    // are measured from it.
    fill_source = fill->get_source_rectangle();
    value_text = new Orvane::Font(ui_font_name(), japanese() ? JAPANESE_TEXT_SIZE : TEXT_SIZE);
    value_text->set_scale(japanese() ? JAPANESE_TEXT_SCALE : TEXT_SCALE);
    value_text->set_alignment(Orvane::TextAlignment_Center);
    // std::clamp needs its lower bound not to exceed its upper one, hence the inner max for a
    // range that is empty or reversed.
    value = std::clamp(value, min, std::max(min, max));
    on_changed();
}

HealthIndicator::~HealthIndicator()
{
    stop_listening();
    delete value_text;
    delete fill;
}

void HealthIndicator::stop_listening()
{
    if (creature_reference != nullptr)
        creature_reference->remove_listener(this);
    creature_reference = nullptr;
    creature = nullptr;
}

void HealthIndicator::bind(int stat_index, LiveObject* bound)
{
    // The old creature must be let go before the pointers are overwritten, or it would keep this
    // gauge as a listener. Binding null just leaves the gauge unbound.
    stop_listening();
    stat = stat_index;
    creature = bound;
    creature_reference = bound;
    if (creature_reference != nullptr)
        creature_reference->add_listener(this);
}

void HealthIndicator::place_value_text()
{
    // The offset depends on the text's height, so this runs again after the number changes as well
    // as after a move.
    value_text->position =
        Orvane::Vector2<float>(std::ceil(position.x), std::ceil(position.y + value_text->get_height()));
}

void HealthIndicator::set_position(const Orvane::Vector2<float>& at)
{
    position = at;
    fill->position = at;
    place_value_text();
    on_changed();
}

void HealthIndicator::on_changed()
{
    const float fill_height = fill_source.height * percent() / 100.0f;
    fill->set_height(fill_height);
    fill->set_scale(get_scale());
    // Keeps the lower part of the picture: at 30 percent of a 100 high source, the cut is 30 high
    // and starts 70 rows down.
    fill->source = Orvane::Rectangle<float>(fill_source.x, fill_source.y + fill_source.height - fill_height,
                                            fill_source.width, fill_height);
    fill->update_texture_coords();
    // The gauges are scaled alike on both axes, so the horizontal factor stands for the vertical one.
    fill->position.y = position.y + get_scale().x * fill_source.height - fill->get_height();
}

void HealthIndicator::update(float& elapsed_ms)
{
    if (creature != nullptr)
    {
        bool text_changed = false;
        const int maximum = creature->get_stat(stat);
        if (maximum != shown_max)
        {
            shown_max = maximum;
            min = 0.0f;
            max = static_cast<float>(maximum);
            text_changed = true;
        }
        const int current = stat == Stat_Hp     ? creature->current_hp
                            : stat == Stat_Mana ? creature->current_mana
                                                : creature->get_stat(stat);
        if (current != shown_value)
        {
            // The slide's speed comes from the size of the change: from 80 to 50 the span is 30,
            // so an update of 100 ms moves the fill by 5 and six such updates complete it.
            slide_span = std::fabs(static_cast<float>(current) - static_cast<float>(shown_value));
            shown_value = current;
            text_changed = true;
        }
        if (text_changed)
        {
            // The new number at once; only the fill slides.
            value_text->set_text(Orvane::format_string("%i", current));
            place_value_text();
        }
    }
    const float target = static_cast<float>(shown_value);
    // Exact comparison of floats works here because the min and max below land on the target
    // itself instead of stepping past it.
    if (displayed_value == target)
        return;
    const float step = slide_span * elapsed_ms / SLIDE_MS;
    if (displayed_value < target)
        displayed_value = std::min(displayed_value + step, target);
    else
        displayed_value = std::max(displayed_value - step, target);
    // Only value is clamped. displayed_value may lie outside the range, for example when the stat
    // exceeds its maximum, and still has to reach the target for the slide to end.
    value = std::clamp(displayed_value, min, std::max(min, max));
    on_changed();
    if (colour_by_percent && has_range())
    {
        const float p = percent();
        // The percentage is that of the sliding fill, so the colour changes as the fill passes a
        // limit, not when the number does. Exactly 20 is still yellow and exactly 40 is white.
        value_text->color = p < CRITICAL_PERCENT ? CRITICAL_COLOUR : p < LOW_PERCENT ? LOW_COLOUR : PLENTY_COLOUR;
    }
}

void HealthIndicator::draw()
{
    if (!visible)
        return;
    Orvane::Sprite::draw();
    // Depths are derived at each draw, so moving the gauge in depth needs no further call. The
    // number shares the fill's depth and is drawn after it.
    fill->depth = depth - FILL_IN_FRONT;
    fill->draw();
    value_text->depth = fill->depth;
    value_text->draw();
}

void HealthIndicator::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == creature_reference)
    {
        // The last number stays: without a creature update stops polling, but a slide under way
        // still runs to its end.
        creature_reference = nullptr;
        creature = nullptr;
    }
    Orvane::Sprite::unlink(other);
}
} // namespace Murkhollow
