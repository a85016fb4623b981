#pragma once
#include "engine/core/Rectangle.h"

#include <string>

namespace Murkhollow
{
// The user-interface font and its sizes follow the current language (names compare exactly, so "Japanese" is
// not "japanese"): Cyrillic and Japanese texts need fonts of their own.
std::string ui_font_name();
int ui_font_size();
// The same for a language given by name, whatever the current one.
std::string ui_font_name_for(const std::string& language);
int ui_font_size_for(const std::string& language);
int ui_small_font_size();

// The graphics device's visible rectangle (the back buffer less the TV-screen viewport scaling), in virtual
// coordinates; a scale above 1 divides position and size by it. An empty rectangle without a graphics device.
void visible_screen_rectangle(Orvane::Rectangle<float>* out, float scale);
} // namespace Murkhollow
