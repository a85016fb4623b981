/*
 * Shows a timed message, a fading icon and a waiting hourglass near the top of the screen. The
 * show methods set up the sprites and timers, update counts the timers down and hides what has run
 * out, and draw paints what is still shown. layout places the text and the hourglass and also
 * hides the icon, so an icon meant to accompany a message must be requested after show_alert. The
 * depth methods move all three pictures together.
 */
#include "game/gui/Gui_Alerts.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "game/data/UiFonts.h"

namespace Murkhollow
{
Gui_Alerts* Gui_Alerts::instance = nullptr;

namespace
{
const Orvane::Color ALERT_YELLOW(250, 213, 84, 255);
const Orvane::Color ALERT_GREEN(13, 250, 10, 255);
const Orvane::Color ALERT_RED(250, 20, 20, 255);
// Lower depth is nearer.
constexpr float TEXT_IN_FRONT = 0.0000001f;
constexpr float ICON_IN_FRONT = 0.000001f;
// In front of the overlay's own panels (the pause menu's options are 0.001 in front of it), behind the cursor.
constexpr float RAISED_IN_FRONT = 0.002f;
} // namespace

Gui_Alerts::Gui_Alerts(const Orvane::Vector2<float>& alerts_size, float alerts_depth)
{
    name = "Gui_Alerts";
    size = alerts_size;
    depth = alerts_depth;
    home_depth = alerts_depth;
    visible_screen_rectangle(&screen_rectangle, 1.0f);
    position = Orvane::Vector2<float>(screen_rectangle.x + screen_rectangle.width - 60.0f, screen_rectangle.y + 20.0f);

    icon = new Orvane::Sprite();
    icon->position = position;
    icon->depth = depth;

    text = new Orvane::Font(ui_font_name(), ui_font_size());
    text->set_scale(1.5f);
    text->set_alignment(Orvane::TextAlignment_Center);
    text->set_visible(false);
    text->color = ALERT_YELLOW;
    text->depth = depth - TEXT_IN_FRONT;

    hourglass = new Orvane::Sprite();
    hourglass->position = position;
    hourglass->depth = depth;
    hourglass->set_visible(false);

    instance = this;
    layout();
}

Gui_Alerts::~Gui_Alerts()
{
    // A newer object may have taken over the pointer; then it must stay.
    if (instance == this)
        instance = nullptr;
    delete hourglass;
    delete text;
    delete icon;
}

void Gui_Alerts::show_alert(const std::string& message, int kind)
{
    text->set_text(message);
    text->refresh_layout();
    if (text->measure_text(message).x > get_width())
    {
        // Wrapping to slightly less than the full width leaves a margin; the layout is refreshed
        // again because the line breaks change the bounds that layout reads.
        text->wrap_to_width(0.95f * get_width());
        text->refresh_layout();
    }
    text->set_visible(true);
    // Must follow the wrapping, since the text is placed by its measured bounds.
    layout();
    text_time_left = ALERT_MS;
    switch (kind)
    {
    case Alert_Info:
    case Alert_Notice:
        text->color = ALERT_YELLOW;
        break;
    case Alert_Good:
        text->color = ALERT_GREEN;
        break;
    case Alert_Bad:
        text->color = ALERT_RED;
        break;
    default:
        break;
    }
}

void Gui_Alerts::layout()
{
    visible_screen_rectangle(&screen_rectangle, 1.0f);
    const float top = screen_rectangle.y + 0.21f * screen_rectangle.height;
    text->position = Orvane::Vector2<float>(screen_rectangle.x + screen_rectangle.width / 2.0f, top);
    // The font's bounds rise above its pen line; move it so that the first row's top is the one asked for.
    text->position.y += top - text->get_bounds().y;
    icon_shown = false;
    hourglass->position = Orvane::Vector2<float>(screen_rectangle.x + screen_rectangle.width - 30.0f, position.y + 30.0f);
}

// Starts the fade afresh at full opacity. The scale is reset before fitting, so the size of an
// earlier icon does not carry over. The depth comes from the current one, so an icon requested
// while the alerts are raised is raised too.
void Gui_Alerts::show_icon(float duration_ms, const std::string& sheet_name, const std::string& image)
{
    icon_time_left = duration_ms;
    icon_duration = duration_ms;
    icon_shown = true;
    icon->set_sprite(sheet_name, image);
    icon->set_scale(1.0f);
    icon->scale_to_fit(Orvane::Vector2<float>(ICON_BOX, ICON_BOX));
    icon->depth = depth - ICON_IN_FRONT;
    icon->color.a = 255;
    const Orvane::Vector2<float> centre(position.x, position.y + ICON_BOX / 2.0f);
    icon->position = centre;
    const Orvane::Rectangle<float> bounds = icon->get_bounds();
    // Centres by measured bounds, whatever the sprite's origin: bounds from 90 with width 40 have
    // their middle at 110, so for a centre of 100 the icon moves 10 left.
    icon->position.x += centre.x - (bounds.x + bounds.width / 2.0f);
    icon->position.y += centre.y - (bounds.y + bounds.height / 2.0f);
}

void Gui_Alerts::show_waiting_turn()
{
    // The place is chosen at this moment only: an icon that appears or expires later does not move
    // the hourglass until this method or layout runs again.
    if (icon_shown)
        hourglass->position = Orvane::Vector2<float>(icon->position.x - icon->get_width() + 10.0f, position.y + 30.0f);
    else
        hourglass->position =
            Orvane::Vector2<float>(screen_rectangle.x + screen_rectangle.width - 30.0f, position.y + 30.0f);
    hourglass->set_visible(true);
    hourglass->play_animation("waiting_turn", "waiting_turn", true);
}

void Gui_Alerts::hide_waiting_turn()
{
    hourglass->stop_animation();
    hourglass->set_visible(false);
}

void Gui_Alerts::clear()
{
    // A negative time makes update skip the text timer altogether.
    text_time_left = -1.0f;
    text->set_visible(false);
    icon_time_left = 0.0f;
    icon_shown = false;
}

void Gui_Alerts::set_depth(float value)
{
    // home_depth is left alone here, which is what lets lower undo a raise.
    depth = value;
    text->depth = value - TEXT_IN_FRONT;
    icon->depth = value - ICON_IN_FRONT;
    hourglass->depth = value;
}

void Gui_Alerts::raise_above(float overlay_depth)
{
    // An overlay at 0.5 puts the alerts at 0.498, and the text and icon a little nearer still.
    set_depth(overlay_depth - RAISED_IN_FRONT);
}

void Gui_Alerts::lower()
{
    set_depth(home_depth);
}

void Gui_Alerts::update(float& elapsed_ms)
{
    if (text_time_left >= 0.0f)
    {
        text_time_left -= elapsed_ms;
        // The step that reaches zero or passes it hides the text; once the time is negative the
        // block is no longer entered.
        if (text_time_left <= 0.0f)
            text->set_visible(false);
    }
    if (icon_time_left > 0.0f)
    {
        icon_time_left -= elapsed_ms;
        const float left = icon_duration > 0.0f ? icon_time_left / icon_duration : 0.0f;
        // Fades from 255 towards 30, not to nothing: with half the time left, 255 - 112.5 is cut
        // to 142. The last step may overshoot below 30, but icon_shown is cleared in the same
        // update, so that value is not drawn.
        icon->color.a = static_cast<int>(255.0f - (1.0f - left) * 225.0f);
        if (icon_time_left <= 0.0f)
            icon_shown = false;
    }
}

void Gui_Alerts::draw()
{
    if (icon_shown)
        icon->draw();
    if (text->is_visible())
        text->draw();
    if (hourglass->is_visible())
        hourglass->draw();
}
} // namespace Murkhollow
