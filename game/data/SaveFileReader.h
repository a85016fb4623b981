#pragma once
#include "game/data/LittleEndianReader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Murkhollow
{
// Reads the fields of a saved file (the save game, "ghosts.sav") from a LittleEndianReader with the limits a
// damaged or hostile file must not get past: strings of 0 to MAX_STRING_LENGTH bytes, counts that are neither
// negative nor larger than the bytes left can hold, indices inside their range. The first refusal is kept as a
// sentence for the log ("cut short in the hero's level at byte 40"), and every read after it fails too, so a
// reader can chain its reads and look at the reason once. `what` names the field in that sentence.
class SaveFileReader
{
public:
    static constexpr int32_t MAX_STRING_LENGTH = 4095;

    explicit SaveFileReader(LittleEndianReader& reader) : reader(reader) {}

    // In the header, as read_byte: a save reads it for every object.
    [[nodiscard]] bool read_int32(int32_t& out, const char* what)
    {
        return (!failed() && reader.read_int32(out)) || cut_short(what);
    }
    [[nodiscard]] bool read_float(float& out, const char* what);
    // In the header, as the flags and signed bytes: a saved floor reads them for every cell.
    [[nodiscard]] bool read_byte(uint8_t& out, const char* what)
    {
        return (!failed() && reader.read_byte(out)) || cut_short(what);
    }
    // One byte taken as a signed number (0xff is -1).
    [[nodiscard]] bool read_signed_byte(int32_t& out, const char* what)
    {
        uint8_t byte = 0;
        if (!read_byte(byte, what))
            return false;
        out = static_cast<int8_t>(byte);
        return true;
    }
    [[nodiscard]] bool read_string(std::string& out, const char* what);
    // As read_string, the text left where it lies (valid until the reader's contents change): a string made from
    // it is built once, where assigning to one went through the library's general replace.
    [[nodiscard]] bool read_text(std::string_view& out, const char* what);
    // A 32-bit flag, true only when it is 1.
    [[nodiscard]] bool read_bool32(bool& out, const char* what);
    // A one-byte flag, true only when it is the character '1'.
    [[nodiscard]] bool read_char_flag(bool& out, const char* what)
    {
        uint8_t value = 0;
        if (!read_byte(value, what))
            return false;
        out = value == '1';
        return true;
    }
    // The next `count` bytes where they lie (see LittleEndianReader::read_span).
    [[nodiscard]] bool read_span(size_t count, const uint8_t*& out, const char* what)
    {
        return (!failed() && reader.read_span(count, out)) || cut_short(what);
    }
    // The bytes left where they lie, for a reader that checks its own bounds within them and then takes what it
    // used with consume (a save's records are read so); none once a read has failed.
    std::span<const uint8_t> rest() const
    {
        const uint8_t* bytes = nullptr;
        if (failed() || !reader.peek_span(bytes))
            return {};
        return std::span<const uint8_t>(bytes, reader.remaining());
    }
    // Takes `count` bytes of rest(), which must hold them.
    void consume(size_t count)
    {
        const uint8_t* ignored = nullptr;
        [[maybe_unused]] const bool taken = reader.read_span(count, ignored);
    }
    // A 32-bit integer inside low..high, both included.
    [[nodiscard]] bool read_int32_in(int32_t& out, int32_t low, int32_t high, const char* what);
    // The count of a list whose entries each take at least min_entry_bytes: refused when negative or when that
    // many entries cannot fit in the bytes left, so no list is ever sized from a damaged number.
    // In the header: a save reads one for every object's pairs.
    [[nodiscard]] bool read_count(int32_t& out, size_t min_entry_bytes, const char* what)
    {
        int32_t value = 0;
        if (!read_int32(value, what))
            return false;
        if (value < 0 || static_cast<size_t>(value) * (min_entry_bytes > 0 ? min_entry_bytes : 1) > reader.remaining())
            return refuse_count(value, what);
        out = value;
        return true;
    }

    // Records the reason (when none is kept yet) and answers false.
    bool refuse(const std::string& reason);

    bool failed() const { return !reason.empty(); }
    const std::string& get_reason() const { return reason; }
    size_t get_position() const { return reader.get_position(); }
    size_t remaining() const { return reader.remaining(); }

private:
    bool cut_short(const char* what);
    // The reason a count read by read_count cannot be right.
    bool refuse_count(int32_t value, const char* what);

    LittleEndianReader& reader;
    std::string reason;
};
} // namespace Murkhollow
