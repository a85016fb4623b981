#pragma once
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Orvane
{
// What went wrong in a numbered template. The engine throws nothing, so format_numbered hands these back by value
// where a throwing template would raise FormatStringException; format_error_message gives the exception's text.
enum FormatError
{
    FormatError_None = 0,
    FormatError_UnexpectedEnd,        // "{" or "{" and digits at the end of the text
    FormatError_InvalidBraceContents, // "{" then neither "{" nor a digit, or digits then anything but "}"
    FormatError_InvalidValueNumber,   // a placeholder index not below the number of values
    FormatError_UnescapedRightBrace,  // "}" not followed by "}"
};

// The fixed message of an error: "Unexpected end of string", "Invalid brace contents: must be positive integer",
// "Invalid format value number", "Un-escaped right brace"; "" for FormatError_None.
const char* format_error_message(FormatError error);

// The filled text, or "" with the reason when the template is malformed. Nothing is built for a malformed template.
struct FormatResult
{
    std::string text;
    FormatError error = FormatError_None;

    bool ok() const { return error == FormatError_None; }
};

// Fills "{0}", "{1}", ... of the template with the values' texts; "{{" and "}}" stand for single braces, and every
// other character is copied. A value may be used any number of times, or not at all.
[[nodiscard]] FormatResult format_numbered_texts(std::string_view pattern, const std::vector<std::string>& values);

// A value as a text stream prints it: integers in decimal, strings unchanged. The classic locale keeps numbers free
// of the user's digit grouping.
template <typename Value>
std::string to_format_text(const Value& value)
{
    if constexpr (std::is_convertible_v<const Value&, std::string_view>)
    {
        return std::string(std::string_view(value));
    }
    else
    {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << value;
        return stream.str();
    }
}

// format_numbered("{0} took {1} damage from {2}", "Rat", 5, "Poison") gives "Rat took 5 damage from Poison".
// Each value is turned into text once, however often the template names it.
template <typename... Values>
[[nodiscard]] FormatResult format_numbered(std::string_view pattern, const Values&... values)
{
    return format_numbered_texts(pattern, std::vector<std::string>{to_format_text(values)...});
}
} // namespace Orvane
