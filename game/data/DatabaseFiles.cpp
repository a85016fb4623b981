/*
 * Reads attribute values and text from tinyxml2 elements, taking a quick path for plain numbers
 * and leaving other texts to the library. An Attributes object lists an element's attributes once
 * at construction, and each search moves a cursor through that list, so questions asked in file
 * order are answered at the first compare. The query methods find the attribute, try plain_int or
 * plain_float, and pass what those refuse to tinyxml2. The object keeps pointers into the
 * document, which must outlive it.
 */
#include "game/data/DatabaseFiles.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"

#include <cstdint>
#include <cstring>

namespace Murkhollow::DatabaseFiles
{
namespace
{
// Up to seven digits make a whole number below 2^24, which a float holds exactly, as it holds the powers of ten up
// to 10^7: one division of the two is then the correctly rounded float of the decimal, as strtof gives it.
constexpr int EXACT_FLOAT_DIGITS = 7;
// Indexed by the number of decimals, which cannot pass seven, so the eight entries are enough.
constexpr float POWERS_OF_TEN[] = {1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f, 100000.0f, 1000000.0f, 10000000.0f};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// strcmp's answer to "equal?", inline: attribute names are a few bytes, and most searches end at the first name.
bool same_name(const char* a, const char* b)
{
    for (; *a == *b; ++a, ++b)
    {
        if (*a == '\0')
            return true;
    }
    return false;
}
} // namespace

// "-12.50" is read as mantissa 1250 with 2 decimals, so 1250 / 100 gives 12.5, negated at the end.
bool plain_float(const char* text, float* out)
{
    const bool negative = *text == '-';
    const char* p = negative ? text + 1 : text;
    std::int32_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; *p != '\0'; ++p)
    {
        if (is_digit(*p))
        {
            // Leading zeros count too: "0.0000001" has eight digits and is refused.
            if (++digits > EXACT_FLOAT_DIGITS)
                return false;
            mantissa = mantissa * 10 + (*p - '0');
            if (point)
                ++decimals;
        }
        else if (*p == '.' && !point && digits > 0 && is_digit(p[1]))
        {
            // A digit is needed on both sides, so ".5" and "5." are refused.
            point = true;
        }
        else
        {
            return false;
        }
    }
    if (digits == 0)
        return false;
    const float value = static_cast<float>(mantissa) / POWERS_OF_TEN[decimals];
    *out = negative ? -value : value;
    return true;
}

bool plain_int(const char* text, int* out)
{
    const bool negative = *text == '-';
    const char* p = negative ? text + 1 : text;
    int value = 0;
    int digits = 0;
    for (; *p != '\0'; ++p)
    {
        // Nine digits reach at most 999999999, which fits an int; a tenth digit is refused before
        // it can overflow.
        if (!is_digit(*p) || ++digits > 9)
            return false;
        value = value * 10 + (*p - '0');
    }
    if (digits == 0)
        return false;
    *out = negative ? -value : value;
    return true;
}

Attributes::Attributes(const tinyxml2::XMLElement* element) : owner(element)
{
    for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
    {
        if (count == LISTED)
        {
            // From here on find() asks the element itself, since the list would miss the
            // attributes left over.
            listed = false;
            break;
        }
        attributes[count] = attribute;
        names[count] = attribute->Name();
        ++count;
    }
}

const tinyxml2::XMLAttribute* Attributes::find(const char* name)
{
    if (!listed)
        return owner->FindAttribute(name);
    // The search wraps round: with three attributes and next at 2 it looks at 2, 0 and 1. The step
    // count ends it after one full turn, and an empty list gives null at once.
    int index = next;
    for (int step = 0; step < count; ++step)
    {
        const char* candidate = names[index];
        if (same_name(candidate, name))
        {
            // A hit moves the start just past it; a miss leaves it where it was.
            next = index + 1 == count ? 0 : index + 1;
            return attributes[index];
        }
        index = index + 1 == count ? 0 : index + 1;
    }
    return nullptr;
}

const char* Attributes::text(const char* name)
{
    const tinyxml2::XMLAttribute* attribute = find(name);
    return attribute != nullptr ? attribute->Value() : nullptr;
}

void Attributes::read_text(const char* name, std::string& out)
{
    if (const char* value = text(name))
        out = value;
}

tinyxml2::XMLError Attributes::query_int(const char* name, int* out)
{
    const tinyxml2::XMLAttribute* attribute = find(name);
    if (attribute == nullptr)
        return tinyxml2::XML_NO_ATTRIBUTE;
    int value = 0;
    // Text that plain_int refuses, such as " 5" or "+5", gets the library's own verdict.
    if (!plain_int(attribute->Value(), &value))
        return attribute->QueryIntValue(out);
    *out = value;
    return tinyxml2::XML_SUCCESS;
}

tinyxml2::XMLError Attributes::query_float(const char* name, float* out)
{
    const tinyxml2::XMLAttribute* attribute = find(name);
    if (attribute == nullptr)
        return tinyxml2::XML_NO_ATTRIBUTE;
    float value = 0.0f;
    if (!plain_float(attribute->Value(), &value))
        return attribute->QueryFloatValue(out);
    *out = value;
    return tinyxml2::XML_SUCCESS;
}

tinyxml2::XMLError Attributes::query_bool(const char* name, bool* out)
{
    const tinyxml2::XMLAttribute* attribute = find(name);
    if (attribute == nullptr)
        return tinyxml2::XML_NO_ATTRIBUTE;
    const char* text = attribute->Value();
    int value = 0;
    // Numbers come first: "0" is false and any other plain number true.
    if (plain_int(text, &value))
        *out = value != 0;
    else if (std::strcmp(text, "true") == 0)
        *out = true;
    else if (std::strcmp(text, "false") == 0)
        *out = false;
    else
        return attribute->QueryBoolValue(out);
    return tinyxml2::XML_SUCCESS;
}

const char* element_text(const tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return "";
    const tinyxml2::XMLNode* first = element->FirstChild();
    if (first == nullptr || first->ToText() == nullptr)
        return "";
    // Points into the document, so it lasts only as long as the document does.
    return first->Value();
}

const char* required_text(Attributes& attributes, const char* name, const std::string& path)
{
    const char* value = attributes.text(name);
    if (value == nullptr)
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Skipping <%s> without attribute '%s' in %s",
                                                  attributes.element()->Name(), name, path.c_str()));
    return value;
}
} // namespace Murkhollow::DatabaseFiles
