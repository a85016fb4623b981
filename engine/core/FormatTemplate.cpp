#include "engine/core/FormatTemplate.h"

#include <cstddef>

namespace Orvane
{
namespace
{
// One scan of the template under the rules of format_numbered. The first pass (out null) validates and measures,
// the second writes into a string already sized by the first, so the result is allocated exactly once.
FormatError scan(std::string_view pattern, const std::vector<std::string>& values, size_t& length, char* out)
{
    length = 0;
    const size_t size = pattern.size();
    size_t i = 0;
    while (i < size)
    {
        const char c = pattern[i];
        if (c == '}')
        {
            if (i + 1 >= size || pattern[i + 1] != '}')
                return FormatError_UnescapedRightBrace;
            if (out)
                out[length] = '}';
            ++length;
            i += 2;
            continue;
        }
        if (c != '{')
        {
            if (out)
                out[length] = c;
            ++length;
            ++i;
            continue;
        }
        if (i + 1 >= size)
            return FormatError_UnexpectedEnd;
        if (pattern[i + 1] == '{')
        {
            if (out)
                out[length] = '{';
            ++length;
            i += 2;
            continue;
        }
        size_t j = i + 1;
        if (pattern[j] < '0' || pattern[j] > '9')
            return FormatError_InvalidBraceContents;
        // The index saturates once it passes the number of values, so a long run of digits cannot overflow.
        size_t index = 0;
        while (j < size && pattern[j] >= '0' && pattern[j] <= '9')
        {
            if (index <= values.size())
                index = index * 10 + static_cast<size_t>(pattern[j] - '0');
            ++j;
        }
        if (j >= size)
            return FormatError_UnexpectedEnd;
        if (pattern[j] != '}')
            return FormatError_InvalidBraceContents;
        if (index >= values.size())
            return FormatError_InvalidValueNumber;
        const std::string& value = values[index];
        if (out)
            value.copy(out + length, value.size());
        length += value.size();
        i = j + 1;
    }
    return FormatError_None;
}
} // namespace

const char* format_error_message(FormatError error)
{
    switch (error)
    {
    case FormatError_None:
        return "";
    case FormatError_UnexpectedEnd:
        return "Unexpected end of string";
    case FormatError_InvalidBraceContents:
        return "Invalid brace contents: must be positive integer";
    case FormatError_InvalidValueNumber:
        return "Invalid format value number";
    case FormatError_UnescapedRightBrace:
        return "Un-escaped right brace";
    }
    return "";
}

FormatResult format_numbered_texts(std::string_view pattern, const std::vector<std::string>& values)
{
    FormatResult result;
    size_t length = 0;
    result.error = scan(pattern, values, length, nullptr);
    if (result.error != FormatError_None)
        return result;
    result.text.resize(length);
    size_t written = 0;
    scan(pattern, values, written, result.text.data());
    return result;
}
} // namespace Orvane
