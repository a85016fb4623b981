#pragma once
#include "game/data/TextValue.h"
#include "game/data/TranslatedTexts.h"

#include <string>
#include <vector>

namespace Murkhollow
{
// The one way the game translates a text and fills it with values. The source text goes through
// Localization::translate; the translation is filled in the text's style, printf-style with its conversions
// checked against the values, or by the numbered template. A translation that does not fit its values is logged
// once (with its key) and the source text is filled instead, so a faulty language file can neither crash the game
// nor blank a line. When no translation applies (no language loaded, or no line for the text) the source is filled
// printf-style. Returns "" only when the caller's values do not fit the table's argument list, a mistake of ours
// that is logged too.
std::string fill_text(TextId id, const std::vector<TextValue>& values);
std::string fill_text(const TranslatedText& text, const std::vector<TextValue>& values);

// "" when the translation fits the text's style and argument list, else why it does not. A numbered translation
// holding "%s", "%i" or "%d" is refused too: it was written for printf and would show those letters. The content
// checker runs every language line of the table's texts through it.
std::string check_translation(const TranslatedText& text, const std::string& translation);

// printf-style filling with checking instead of undefined behaviour: the format's conversions must match the
// values one to one ('s' takes a string; d, i, u, o, x, X and c an int; f, F, e, E, g, G, a and A a floating-point
// number). Flags, a width and a precision are allowed; "%n", "*", "$" positions and length modifiers are not.
// False, with the reason, when they do not fit; out is then left as it was.
bool fill_printf(const std::string& format, const std::vector<TextValue>& values, std::string& out,
                 std::string& reason);

// Forgets which faulty texts were already logged, so that they are logged again.
void reset_reported_text_faults();
} // namespace Murkhollow
