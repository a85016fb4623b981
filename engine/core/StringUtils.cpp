#include "engine/core/StringUtils.h"
#include "engine/core/StringTokenizer.h"

#include <utf8cpp/utf8.h>

#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Orvane
{
namespace
{
// Bytes of a UTF-8 sequence announced by its lead byte; 1 for anything that is not a lead byte.
int utf8_sequence_length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// A cut at length may split a multi-byte sequence; returns the length that leaves the last sequence whole.
size_t length_without_split_sequence(const char* text, size_t length)
{
    size_t lead = length;
    int continuation_bytes = 0;
    while (lead > 0 && continuation_bytes < 3 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
    {
        --lead;
        ++continuation_bytes;
    }
    if (lead == 0)
        return length;
    --lead;
    const int expected = utf8_sequence_length(static_cast<unsigned char>(text[lead]));
    if (expected > 1 && static_cast<size_t>(expected) > length - lead)
        return lead;
    return length;
}

bool is_wrap_break(uint32_t code_point)
{
    return code_point == 0x20 || code_point == 0x3000;
}

size_t file_name_start(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}
} // namespace

std::string format_string(const char* format, ...)
{
    // Per thread rather than one shared buffer, so a call made off the main thread cannot corrupt another result.
    thread_local char buffer[FORMAT_STRING_MAX_LENGTH + 1];
    if (format == nullptr)
        return "";
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    if (written < 0)
        return "";
    size_t length = static_cast<size_t>(written);
    if (length > FORMAT_STRING_MAX_LENGTH)
        length = length_without_split_sequence(buffer, FORMAT_STRING_MAX_LENGTH);
    return std::string(buffer, length);
}

std::string int_to_string(int value)
{
    return std::to_string(value);
}

std::string float_to_text(float value)
{
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 6);
    return std::string(text, written.ptr);
}

bool string_equals(const std::string& a, const char* b)
{
    if (b == nullptr)
        return false;
    return std::strcmp(a.c_str(), b) == 0;
}

std::string trim(const std::string& text, const std::string& characters)
{
    const size_t last = text.find_last_not_of(characters);
    if (last == std::string::npos)
        return "";
    const size_t first = text.find_first_not_of(characters);
    return text.substr(first, last - first + 1);
}

int utf8_length(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* end = text + std::strlen(text);
    // utf8::distance throws on a truncated sequence; validating first keeps every exception out.
    if (!utf8::is_valid(text, end))
        return 0;
    return static_cast<int>(utf8::unchecked::distance(text, end));
}

bool word_wrap(const std::string& text, int max_per_line, std::vector<std::string>& out_lines)
{
    using Iterator = std::string::const_iterator;
    if (!utf8::is_valid(text.begin(), text.end()))
        return false;
    // Below zero no line could ever hold a code point; treating it as 0 gives each word its own line.
    const long max = max_per_line < 0 ? 0 : max_per_line;

    Iterator line_start = text.begin();
    while (line_start != text.end())
    {
        Iterator last_break = line_start;
        Iterator line_end = text.end();
        Iterator position = line_start;
        long count = 0;
        // Set once the line has gone past max without a break: that word stays whole, and the line ends at the
        // first break after it, so no further words are piled onto a line that is already too long.
        bool overlong = false;
        bool cut = false;
        while (position != text.end())
        {
            const uint32_t code_point = utf8::unchecked::next(position);
            ++count;
            if (is_wrap_break(code_point))
            {
                last_break = position;
                if (overlong)
                {
                    cut = true;
                    break;
                }
            }
            if (count > max)
            {
                if (last_break != line_start)
                {
                    cut = true;
                    break;
                }
                overlong = true;
            }
        }
        // The end of the text counts as one more code point, so a last line exactly max long is still cut.
        if (!cut && count + 1 > max && last_break != line_start)
            cut = true;
        if (cut)
            line_end = last_break;

        const std::string line = trim(std::string(line_start, line_end));
        if (!line.empty())
            out_lines.push_back(line);
        line_start = line_end;
    }
    return true;
}

std::string path_directory(const std::string& path)
{
    StringTokenizer tokenizer;
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter('/');
    tokenizer.add_delimiter('\\');
    const int count = tokenizer.tokenize(path, 0);

    const bool absolute = !path.empty() && path[0] == '/';
    if (count <= 1)
        return absolute ? "/" : ".";

    std::string directory = absolute ? "/" : "";
    directory += tokenizer.get_token(0);
    for (int i = 1; i < count - 1; ++i)
        directory += "/" + tokenizer.get_token(i);
    return directory;
}

std::string to_lower(const std::string& text)
{
    // Not std::tolower: its result depends on the global locale and could rewrite bytes of UTF-8 sequences.
    std::string lower = text;
    for (char& character : lower)
    {
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    }
    return lower;
}

std::string file_base_name(const std::string& path)
{
    const size_t start = file_name_start(path);
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        return path.substr(start);
    return path.substr(start, dot - start);
}

std::string file_extension(const std::string& path)
{
    const size_t start = file_name_start(path);
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        return "";
    return path.substr(dot + 1);
}

std::string join_path(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    if (a.back() == '/' || b.front() == '/')
        return a + b;
    return a + "/" + b;
}

std::string capitalize_first(const std::string& text)
{
    std::string result = text;
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z')
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    return result;
}

std::string string_replace_all(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    if (pattern.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    size_t copied = 0;
    for (size_t found = text.find(pattern); found != std::string::npos; found = text.find(pattern, copied))
    {
        result.append(text, copied, found - copied);
        result += replacement;
        copied = found + pattern.size();
    }
    result.append(text, copied, std::string::npos);
    return result;
}
} // namespace Orvane
