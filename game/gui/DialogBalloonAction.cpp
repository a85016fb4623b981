/*
 * Builds a pad-button hint over a target and delays its appearance. show_action fills the glyph,
 * sizes the box and places it, but does not make it visible; set_visible starts a delay that
 * update runs down, and draw moves the glyph whenever the box has moved. This update replaces the
 * balloon's countdown, so time_left plays no part here.
 */
#include "game/gui/DialogBalloonAction.h"
#include "engine/graphics/Font.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButtonGamePadButton.h"

#include <algorithm>

namespace Murkhollow
{
DialogBalloonAction::DialogBalloonAction() : DialogBalloon(ui_font_name(), ui_font_size())
{
    name = "DialogBalloonAction";
    max_width = 220.0f;
    color = Orvane::Color(203, 203, 203, 234);
    glyph = new ImageButtonGamePadButton();
    Orvane::Sprite::set_visible(false); // shown only through the delayed set_visible
}

DialogBalloonAction::~DialogBalloonAction()
{
    delete glyph;
}

void DialogBalloonAction::show_action(int button, const std::string& words, Orvane::Object2d* target, float& scale,
                                      bool only_glyph)
{
    glyph_only = only_glyph;
    glyph->bind_button(button, true);
    if (glyph_only)
    {
        glyph->set_scale(scale * 0.5f);
        set_size(glyph->get_width(), glyph->get_height());
    }
    else
    {
        // This text is only measured, to size the box; the words on screen are the glyph's own
        // label.
        text->set_text(words);
        text->set_scale(scale);
        text->refresh_layout();
        text->wrap_to_width(220.0f);
        text->refresh_layout();
        // Black, as every balloon's words: white words were lost on the light grey box they stand on.
        glyph->set_label(words, ui_font_name(), ui_font_size(), Orvane::Color(0, 0, 0, 255), scale,
                         Orvane::TextAlignment_Left);
        glyph->set_scale(scale * 0.5f);
        // A glyph 16 wide and high with words 40 wide gives 16 + 40 + 3 + 4 = 63 by 18.
        set_size(std::max(glyph->get_width() + text->get_scaled_size().x + 3.0f + 4.0f, 30.0f),
                 std::max(glyph->get_height() + 2.0f, MIN_HEIGHT));
    }
    if (target != nullptr)
    {
        const Orvane::Rectangle<float> bounds = target->get_bounds();
        // Centred over the target, half a glyph above its top: bounds at x 100, y 50, width 32 and
        // a glyph 16 high give (116, 42).
        position = Orvane::Vector2<float>(bounds.x + bounds.width / 2.0f, bounds.y - glyph->get_height() * 0.5f);
    }
    // Makes the next draw place the glyph again even if the box stays put, as its size may have
    // changed.
    last_position = Orvane::Vector2<float>(-1.0f, -1.0f);
    set_enabled(true);
}

void DialogBalloonAction::set_visible(bool value)
{
    if (value)
    {
        if (is_visible())
            return;
        // Another true while the show is pending starts the full delay over.
        showing_soon = true;
        show_delay = SHOW_DELAY_MS;
        return;
    }
    showing_soon = false;
    Orvane::Sprite::set_visible(false);
}

void DialogBalloonAction::update(float& elapsed_ms)
{
    if (!showing_soon)
        return;
    // With updates of 16 ms the hint appears on the sixteenth, when 256 ms have passed.
    show_delay -= elapsed_ms;
    if (show_delay <= 0.0f)
    {
        showing_soon = false;
        Orvane::Sprite::set_visible(true);
    }
}

void DialogBalloonAction::draw()
{
    if (!is_visible())
        return;
    if (position != last_position)
    {
        last_position = position;
        const Orvane::Rectangle<float> bounds = get_bounds();
        const float w = glyph->get_width();
        // For bounds at (100, 40) and a glyph 16 wide, the glyph goes to (108, 48) alone, or to
        // (109, 49) inside the box's one-unit border.
        const Orvane::Vector2<float> at = glyph_only ? Orvane::Vector2<float>(bounds.x + w / 2.0f, bounds.y + w / 2.0f)
                                                     : Orvane::Vector2<float>(bounds.x + 1.0f + w / 2.0f,
                                                                              bounds.y + 1.0f + w / 2.0f);
        glyph->set_button_position(at);
        // With its label: a label left at the depth it was made with lay behind the box, which covered it.
        glyph->set_button_depth(depth - 0.0001f);
        text->position = at;
    }
    glyph->draw();
    if (!glyph_only)
        Orvane::Sprite::draw();
}
} // namespace Murkhollow
