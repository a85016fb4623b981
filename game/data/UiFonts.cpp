/*
 * Chooses font names and sizes by exact language name and reads the visible area of the screen.
 * The forms without a language ask Localization at each call, so a new language affects the next
 * text built.
 */
#include "game/data/UiFonts.h"
#include "engine/graphics/Gfx.h"
#include "game/data/Localization.h"

namespace Murkhollow
{
namespace
{
std::string current_language()
{
    return Localization::instance ? Localization::instance->current_language() : "";
}
} // namespace

std::string ui_font_name()
{
    return ui_font_name_for(current_language());
}

int ui_font_size()
{
    return ui_font_size_for(current_language());
}

std::string ui_font_name_for(const std::string& language)
{
    if (language == "russian")
        return "visitor_russian";
    if (language == "japanese")
        return "jackeyfont";
    return "visitor1";
}

int ui_font_size_for(const std::string& language)
{
    return language == "japanese" ? 14 : 15;
}

int ui_small_font_size()
{
    return current_language() == "japanese" ? 10 : 12;
}

void visible_screen_rectangle(Orvane::Rectangle<float>* out, float scale)
{
    if (!out)
        return;
    *out = Orvane::Gfx::instance ? Orvane::Gfx::instance->get_safe_area() : Orvane::Rectangle<float>();
    // At scale 2 an area of 1280 by 720 becomes 640 by 360; zero or a negative scale fails this
    // test too.
    if (scale > 1.0f)
    {
        out->x /= scale;
        out->y /= scale;
        out->width /= scale;
        out->height /= scale;
    }
}
} // namespace Murkhollow
