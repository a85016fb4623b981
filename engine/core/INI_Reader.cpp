// The INI reader: reading the file (regular files only, bounded), the line loop (pieces, continuation lines,
// the line buffer), the rules for one line, then the typed getters over the INI library's dictionary.
#include "engine/core/INI_Reader.h"
#include "engine/core/LogManager.h"
#include "engine/core/RegularFile.h"
#include "engine/core/StringTokenizer.h"
#include "engine/core/StringUtils.h"

#include <iniparser/dictionary.h>
#include <iniparser/iniparser.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace Orvane
{
namespace
{
// A line, continuation lines joined, holds at most this many characters including the line break added to it and
// its terminator's slot; what does not fit refuses the file.
constexpr size_t LINE_CAPACITY = 1024;
// The text is taken in pieces of at most this many characters, each ending at a line break.
constexpr size_t PIECE_CAPACITY = 8191;
// Settings and layout files are a few kilobytes; a file beyond this is no INI file of ours.
constexpr size_t MAX_FILE_BYTES = 4u * 1024u * 1024u;

// False when the file cannot be read. The text ends at the first NUL byte: what follows it is no INI text.
bool read_text(const std::string& path, std::vector<char>& text)
{
    text.clear();
    std::vector<uint8_t> bytes;
    bool longer = false;
    if (!read_regular_file(path, MAX_FILE_BYTES, bytes, &longer))
        return false;
    if (longer)
        log_message(LogLevel_Warning, format_string("INI file %s is longer than %zu bytes; reading stops there",
                                                    path.c_str(), MAX_FILE_BYTES));
    text.assign(bytes.begin(), bytes.end());
    const void* nul = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size());
    if (nul != nullptr)
    {
        log_message(LogLevel_Warning, format_string("INI file %s holds a NUL byte; reading stops there", path.c_str()));
        text.resize(static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
    }
    return true;
}

// White space as the C library sees it, off both ends, in place.
void strip(char* text)
{
    size_t length = std::strlen(text);
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1])))
        text[--length] = '\0';
    size_t start = 0;
    while (start < length && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    std::memmove(text, text + start, length - start + 1);
}

void lower(char* text)
{
    for (; *text != '\0'; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
}

enum LineKind
{
    Line_Empty,
    Line_Comment,
    Line_Section,
    Line_Value,
    Line_Error,
};

// What one line holds. A section line whose brackets hold nothing keeps the section before it, as the INI library
// does.
struct LineParts
{
    char section[LINE_CAPACITY + 1] = {};
    char key[LINE_CAPACITY + 1] = {};
    char value[LINE_CAPACITY + 1] = {};
};

LineKind parse_line(const char* input, LineParts& parts)
{
    char line[LINE_CAPACITY + 1];
    std::snprintf(line, sizeof(line), "%s", input);
    strip(line);
    size_t length = std::strlen(line);
    if (length == 0)
        return Line_Empty;
    if (line[0] == '#' || line[0] == ';')
        return Line_Comment;
    if (line[0] == '[' && line[length - 1] == ']')
    {
        std::sscanf(line, "[%1024[^]]", parts.section);
        strip(parts.section);
        lower(parts.section);
        return Line_Section;
    }
    char* key = parts.key;
    char* value = parts.value;
    if (std::sscanf(line, "%1024[^=] = \"%1024[^\"]\"", key, value) == 2 ||
        std::sscanf(line, "%1024[^=] = '%1024[^\']'", key, value) == 2)
    {
        // Blanks inside quotes are part of the value.
        strip(key);
        lower(key);
        return Line_Value;
    }
    if (std::sscanf(line, "%1024[^=] = %1024[^;#]", key, value) == 2)
    {
        strip(key);
        lower(key);
        strip(value);
        // The patterns cannot match an empty pair of quotes: it arrives here as two characters.
        if (std::strcmp(value, "\"\"") == 0 || std::strcmp(value, "''") == 0)
            value[0] = '\0';
        return Line_Value;
    }
    // "key =", "key = ;remark", "key = #remark": the key with an empty value.
    if (std::sscanf(line, "%1024[^=] = %1024[;#]", key, value) == 2 ||
        std::sscanf(line, "%1024[^=] %1024[=]", key, value) == 2)
    {
        strip(key);
        lower(key);
        value[0] = '\0';
        return Line_Value;
    }
    return Line_Error;
}

// The dictionary of the text, or null with the reason. Every message goes to the standard error stream the way the
// INI library words it. Line numbers count the lines that hold more than a line break.
_dictionary_* parse_text(const std::vector<char>& text, const std::string& path, std::string& reason)
{
    dictionary* result = dictionary_new(0);
    if (result == nullptr)
    {
        reason = "memory allocation failure";
        return nullptr;
    }
    LineParts parts;
    char line[LINE_CAPACITY + 1] = {};
    size_t cursor = 0;
    size_t continuation = 0; // where the next piece goes in `line`: after a backslash, over it
    int line_number = 0;
    int errors = 0;
    const char* path_text = path.c_str();
    while (cursor < text.size())
    {
        size_t start = cursor;
        while (cursor < text.size() && cursor - start < PIECE_CAPACITY)
            if (text[cursor++] == '\n')
                break;
        size_t piece_length = cursor - start;
        if (piece_length <= 1)
            continue;
        ++line_number;
        // The piece, one more line break and the terminator must fit.
        if (continuation + piece_length + 2 > LINE_CAPACITY)
        {
            std::fprintf(stderr, "iniparser: input line too long in %s (%d)\n", path_text, line_number);
            reason = format_string("input line too long (line %d)", line_number);
            dictionary_del(result);
            return nullptr;
        }
        std::memcpy(line + continuation, text.data() + start, piece_length);
        line[continuation + piece_length] = '\n';
        line[continuation + piece_length + 1] = '\0';

        size_t length = continuation + piece_length + 1;
        while (length > 0 && (line[length - 1] == '\n' || std::isspace(static_cast<unsigned char>(line[length - 1]))))
            line[--length] = '\0';
        if (length > 0 && line[length - 1] == '\\')
        {
            continuation = length - 1;
            continue;
        }

        switch (parse_line(line, parts))
        {
        case Line_Section:
            errors = dictionary_set(result, parts.section, nullptr);
            break;
        case Line_Value:
            errors = dictionary_set(result, format_string("%s:%s", parts.section, parts.key).c_str(), parts.value);
            break;
        case Line_Error:
            std::fprintf(stderr, "iniparser: syntax error in %s (%d):\n-> %s\n", path_text, line_number, line);
            reason = format_string("syntax error in line %d: %s", line_number, line);
            ++errors;
            break;
        default:
            break;
        }
        std::memset(line, 0, sizeof(line));
        continuation = 0;
        if (errors < 0)
        {
            std::fprintf(stderr, "iniparser: memory allocation failure\n");
            reason = "memory allocation failure";
            break;
        }
    }
    // A good section or key line resets the count, so only errors that nothing good follows refuse the file.
    if (errors != 0)
    {
        dictionary_del(result);
        return nullptr;
    }
    return result;
}
} // namespace

INI_Reader::INI_Reader() = default;

INI_Reader::~INI_Reader()
{
    if (dictionary != nullptr)
        iniparser_freedict(dictionary);
}

bool INI_Reader::load(const std::string& path)
{
    if (dictionary != nullptr)
        iniparser_freedict(dictionary);
    dictionary = nullptr;

    std::vector<char> text;
    if (!read_text(path, text))
    {
        std::fprintf(stderr, "iniparser: cannot open %s\n", path.c_str());
        return false;
    }
    std::string reason;
    dictionary = parse_text(text, path, reason);
    if (dictionary == nullptr)
        log_message(LogLevel_Error, format_string("Refused INI file %s: %s", path.c_str(), reason.c_str()));
    return dictionary != nullptr;
}

const char* INI_Reader::find_value(const std::string& key) const
{
    if (dictionary == nullptr)
        return nullptr;
    // A section is stored as a key whose value is null: for a lookup that is no value at all.
    return iniparser_getstring(dictionary, key.c_str(), nullptr);
}

bool INI_Reader::get_bool(const std::string& key, bool default_value) const
{
    const char* value = find_value(key);
    if (value == nullptr)
        return default_value;
    switch (value[0])
    {
    case '1':
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return true;
    case '0':
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return false;
    default:
        return default_value;
    }
}

double INI_Reader::get_double(const std::string& key, double default_value) const
{
    const char* value = find_value(key);
    if (value == nullptr)
        return default_value;
    // Callers clamp what they read, and a NaN passes every clamp unchanged.
    double number = std::atof(value);
    return std::isfinite(number) ? number : default_value;
}

int INI_Reader::get_int(const std::string& key, int default_value) const
{
    const char* value = find_value(key);
    if (value == nullptr)
        return default_value;
    return static_cast<int>(std::strtol(value, nullptr, 0));
}

std::string INI_Reader::get_string(const std::string& key, const std::string& default_value) const
{
    const char* value = find_value(key);
    return value != nullptr ? std::string(value) : default_value;
}

std::string INI_Reader::get_string(const std::string& key) const
{
    return get_string(key, "");
}

Vector2<float> INI_Reader::get_vector2(const std::string& key, const Vector2<float>& default_value) const
{
    StringTokenizer tokenizer;
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter(',');
    if (tokenizer.tokenize(get_string(key), 0) != 2)
    {
        log_message(LogLevel_Warning, format_string("Invalid INI Vector2 Value %s", key.c_str()));
        return default_value;
    }
    float x = 0.0f;
    float y = 0.0f;
    std::istringstream(tokenizer.get_token(0)) >> x;
    std::istringstream(tokenizer.get_token(1)) >> y;
    return Vector2<float>(x, y);
}
} // namespace Orvane
