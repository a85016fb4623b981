/*
 * Reads the fields whose checks go beyond a plain byte or integer, turning each failure into a
 * kept sentence. Failures end in refuse, and a non-empty reason is itself the failed state, so
 * later reads stop before touching the underlying reader. Strings, flags and ranged integers reach
 * the caller's variable only once their checks have passed.
 */
#include "game/data/SaveFileReader.h"

#include "engine/core/StringUtils.h"

namespace Murkhollow
{
bool SaveFileReader::refuse(const std::string& text)
{
    // An empty text is stored as "refused", since an empty reason would mean that nothing had
    // failed.
    if (reason.empty())
        reason = text.empty() ? "refused" : text;
    return false;
}

bool SaveFileReader::cut_short(const char* what)
{
    // Chained reads also arrive here after an earlier failure, where building a new sentence would
    // be wasted because the first is kept.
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
    std::string_view text;
    if (!read_text(text, what))
        return false;
    out.assign(text);
    return true;
}

bool SaveFileReader::read_text(std::string_view& out, const char* what)
{
    if (failed())
        return false;
    int32_t length = 0;
    // Peeking leaves the position at the length field, so a bad length moves nothing; a length of
    // 5 then takes 9 bytes and shows the last 5.
    if (!reader.peek_int32(length))
        return cut_short(what);
    if (length < 0 || length > MAX_STRING_LENGTH)
        return refuse(Orvane::format_string("%s is a string of %i bytes", what, length));
    // The length and the text in one step: a save reads a name for every object.
    const uint8_t* bytes = nullptr;
    if (!reader.read_span(4 + static_cast<size_t>(length), bytes))
        return cut_short(what);
    out = std::string_view(reinterpret_cast<const char*>(bytes) + 4, static_cast<size_t>(length));
    return true;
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

bool SaveFileReader::refuse_count(int32_t value, const char* what)
{
    if (value < 0)
        return refuse(Orvane::format_string("%s count %i is negative", what, value));
    return refuse(
        Orvane::format_string("%s count %i does not fit in the %zu bytes left", what, value, reader.remaining()));
}
} // namespace Murkhollow
