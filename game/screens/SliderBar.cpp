/*
 * Turns pointer positions into a slider value and that value into a knob position. A press sets
 * `dragging`, moves change `value` only while it is set, and on_changed places the knob from
 * `value`.
 */
#include "game/screens/SliderBar.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
// Share of the bar the knob travels over, and where its track starts.
constexpr float KNOB_TRACK = 0.95f;
constexpr float KNOB_START = 3.0f;
} // namespace

SliderBar::SliderBar(const std::string& sheet, const std::string& bar_image, const std::string& knob_image)
{
    set_sprite(sheet, bar_image);
    knob = new Orvane::Sprite();
    knob->set_sprite(sheet, knob_image);
    min = 0.0f;
    max = 100.0f;
    value = 0.0f;
    on_changed();
    dragging = false;
}

SliderBar::~SliderBar()
{
    knob->release();
}

void SliderBar::on_changed()
{
    const float f = fraction();
    knob->position = position;
    knob->position.x = std::ceil(knob->position.x + KNOB_START + f * (get_width() * KNOB_TRACK));
}

void SliderBar::begin_drag(const Orvane::Vector2<float>& point)
{
    const Orvane::Rectangle<float> box = knob->get_bounds();
    const float right = box.x + box.width * 3.0f;
    const float bottom = box.y + box.height * 1.5f;
    dragging = point.x >= box.x && point.x <= right && point.y >= box.y && point.y <= bottom;
}

void SliderBar::end_drag(const Orvane::Vector2<float>&)
{
    dragging = false;
}

void SliderBar::drag_to(const Orvane::Vector2<float>& point)
{
    const float width = get_width();
    if (!dragging || !(width > 0.0f))
        return;
    const float x = std::clamp(point.x, position.x, position.x + width);
    knob->position.x = x;
    // The pointer is measured over the full width: with the bar at x 100, 200 wide and range 0 to
    // 100, pointer x 150 gives 25. std::clamp needs its low bound first, hence min and max.
    value = std::clamp((max - min) * (x - position.x) / width + min, std::min(min, max), std::max(min, max));
    on_changed();
}

void SliderBar::draw()
{
    Sprite::draw();
    // The slightly smaller depth keeps the knob in front of its bar.
    knob->depth = depth - 0.000001f;
    knob->draw();
}
} // namespace Murkhollow
