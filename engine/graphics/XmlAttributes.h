#pragma once
#include <tinyxml2.h>

#include <cstdio>

namespace Orvane
{
// A number attribute of the sprite sheets and animation banks, read with "%f". An absent attribute, or text that is
// not a number, leaves `value` as it was.
inline void read_float_attribute(const tinyxml2::XMLElement* element, const char* attribute, float& value)
{
    const char* text = element->Attribute(attribute);
    float parsed = 0.0f;
    if (text != nullptr && std::sscanf(text, "%f", &parsed) == 1)
        value = parsed;
}
} // namespace Orvane
