#include "game/data/SaveFileReader.h"

#include "engine/core/StringUtils.h"

namespace Murkhollow
{
bool SaveFileReader::refuse(const std::string& text)
{
    if (reason.empty())
        reason = text.empty() ? "refused" : text;
    return false;
}

bool SaveFileReader::cut_short(const char* what)
{
    if (failed())
        return false;
    return refuse(Orvane::format_string("cut short in %s at byte %zu", what, reader.get_position()));
}

bool SaveFileReader::read_float(float& out, const char* what)
{
    if (failed())
        return false;
    return reader.read_float(out) || cut_short(what);
}

bool SaveFileReader::read_string(std::string& out, const char* what)
{
    if (failed())
        return false;
    int32_t length = 0;
    if (!reader.peek_int32(length))
        return cut_short(what);
    if (length < 0 || length > MAX_STRING_LENGTH)
        return refuse(Orvane::format_string("%s is a string of %i bytes", what, length));
    return reader.read_string(out, MAX_STRING_LENGTH) || cut_short(what);
}

bool SaveFileReader::read_bool32(bool& out, const char* what)
{
    int32_t value = 0;
    if (!read_int32(value, what))
        return false;
    out = value == 1;
    return true;
}

bool SaveFileReader::read_int32_in(int32_t& out, int32_t low, int32_t high, const char* what)
{
    int32_t value = 0;
    if (!read_int32(value, what))
        return false;
    if (value < low || value > high)
        return refuse(Orvane::format_string("%s %i is outside %i..%i", what, value, low, high));
    out = value;
    return true;
}

bool SaveFileReader::read_count(int32_t& out, size_t min_entry_bytes, const char* what)
{
    int32_t value = 0;
    if (!read_int32(value, what))
        return false;
    if (value < 0)
        return refuse(Orvane::format_string("%s count %i is negative", what, value));
    const size_t needed = static_cast<size_t>(value) * (min_entry_bytes > 0 ? min_entry_bytes : 1);
    if (needed > reader.remaining())
        return refuse(
            Orvane::format_string("%s count %i does not fit in the %zu bytes left", what, value, reader.remaining()));
    out = value;
    return true;
}
} // namespace Murkhollow
