/*
 * Turns position changes into on_moved calls: draw compares position with last_position and does
 * nothing while they match.
 */
#include "game/gui/GuiElement.h"

namespace Murkhollow
{
void GuiElement::draw()
{
    if (position.x == last_position.x && position.y == last_position.y)
        return;
    on_moved(last_position - position);
    last_position = position;
}

void GuiElement::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
}
} // namespace Murkhollow
