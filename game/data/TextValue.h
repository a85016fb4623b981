#pragma once
#include <string>

namespace Murkhollow
{
// One value handed to a translated text: a string, an int or a floating-point number, with the text the
// numbered template shows for it (as a text stream prints it).
class TextValue
{
public:
    TextValue(const std::string& value);
    TextValue(const char* value); // null reads as ""
    TextValue(int value);
    TextValue(double value);

    char kind; // 's', 'i' or 'f', the letters of TranslatedText::arguments
    std::string text;
    int integer = 0;
    double real = 0.0;
};
} // namespace Murkhollow
