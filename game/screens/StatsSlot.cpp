/*
 * Builds a list row from two texts, one left-aligned and one right-aligned, and joins them with
 * dots. The width has to be set before the text, because set_text counts the dots from it and
 * layout hangs the second text on the right edge. The texts live as long as the row, and layout
 * works out their places from the row's position each time it runs.
 */
#include "game/screens/StatsSlot.h"
#include "engine/core/Color.h"
#include "engine/graphics/Font.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"

#include <string>

namespace Murkhollow
{
namespace
{
const Orvane::Color TEXT_COLOUR(255, 255, 255, 255);

Orvane::Font* make_text(int alignment)
{
    auto* text = new Orvane::Font(ui_font_name(), ui_font_size());
    text->color = TEXT_COLOUR;
    text->set_alignment(alignment);
    return text;
}
} // namespace

StatsSlot::StatsSlot()
{
    name = make_text(Orvane::TextAlignment_Left);
    value = make_text(Orvane::TextAlignment_Right);
}

StatsSlot::~StatsSlot()
{
    name->release();
    value->release();
}

void StatsSlot::set_width(float w)
{
    GuiElement::set_width(w);
    set_height(name->measure_text("T").y);
}

void StatsSlot::set_text(const std::string& name_text, const std::string& value_text)
{
    // Kept apart because the drawn text gets dots added: sorting and later set_text calls need the
    // bare name, or the dots would pile up.
    plain_name = name_text;
    name->set_text(name_text);
    name->refresh_layout();
    value->set_text(value_text);
    value->refresh_layout();
    layout();
    const bool japanese =
        Localization::instance != nullptr && Localization::instance->current_language() == "japanese";
    const float dot_width = name->measure_text(".").x;
    if (!japanese && dot_width > 0.0f)
    {
        // The cast rounds down so the dots do not overrun the gap: a row 300 wide with texts of 80
        // and 37 leaves 183, and dots 6 wide give 30.
        const int dots = static_cast<int>((get_width() - name->get_width() - value->get_width()) / dot_width);
        if (dots > 0)
        {
            name->set_text(name_text + std::string(static_cast<size_t>(dots), '.'));
            name->refresh_layout();
        }
    }
    // The first draw places everything again.
    name->position = value->position = position = Orvane::Vector2<float>(0.0f, 0.0f);
    last_position = Orvane::Vector2<float>(-1.0f, -1.0f);
}

void StatsSlot::layout()
{
    // A text stands on its y: at the row's bottom the line fills the row, so the first row is not cut by the top
    // of the list's clip window.
    name->position = position + Orvane::Vector2<float>(0.0f, get_height());
    value->position = Orvane::Vector2<float>(position.x + get_width(), name->position.y);
}

void StatsSlot::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
    layout();
}

void StatsSlot::draw()
{
    GuiElement::draw();
    name->draw();
    value->draw();
}
} // namespace Murkhollow
