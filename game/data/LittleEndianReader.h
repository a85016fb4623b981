#pragma once
#include "engine/core/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
// The 32-bit integer whose four bytes lie at `bytes`, least significant first (see encode_int32).
inline int32_t decode_int32(const uint8_t* bytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

// Reads the game's binary files (little-endian 32-bit integers, IEEE singles, bytes, length-prefixed strings)
// from a copy of the whole file in memory. Every read checks that the bytes are there: a short read gives false,
// leaves the output untouched and consumes nothing, so a cut or corrupt file can never be read past its end.
class LittleEndianReader
{
public:
    LittleEndianReader() = default;
    explicit LittleEndianReader(const std::vector<uint8_t>& bytes) : bytes(bytes.begin(), bytes.end()) {}

    // Replaces the contents with the file's bytes, at most max_bytes of them (one log line when the file holds
    // more); false (and empty) when it cannot be read. Only a regular file is read: a folder, a pipe or a device
    // (a link to /dev/zero never ends, a FIFO blocks until someone writes) is refused with one log line.
    [[nodiscard]] bool load_file(const std::string& path, size_t max_bytes = DEFAULT_MAX_BYTES);
    // As load_file, for a reader that needs only the first `count` bytes of a file: the rest is not read, and that
    // is no warning.
    [[nodiscard]] bool load_start(const std::string& path, size_t count);

    static constexpr size_t DEFAULT_MAX_BYTES = 64u * 1024u * 1024u;

    // These three in the header as read_byte: a save reads them for every object of every floor.
    [[nodiscard]] bool read_int32(int32_t& out)
    {
        if (!peek_int32(out))
            return false;
        position += 4;
        return true;
    }
    // The next 32-bit integer without consuming it; false when fewer than four bytes are left.
    [[nodiscard]] bool peek_int32(int32_t& out) const
    {
        if (remaining() < 4)
            return false;
        out = decode_int32(bytes.data() + position);
        return true;
    }
    [[nodiscard]] bool read_float(float& out);
    // In the header: a saved floor reads it for every cell.
    [[nodiscard]] bool read_byte(uint8_t& out)
    {
        if (position >= bytes.size())
            return false;
        out = bytes[position++];
        return true;
    }
    // The next `count` bytes where they lie, for a reader that decodes a block itself; valid until the contents
    // change. False (nothing consumed) when fewer are left.
    [[nodiscard]] bool read_span(size_t count, const uint8_t*& out)
    {
        if (remaining() < count)
            return false;
        out = bytes.data() + position;
        position += count;
        return true;
    }
    // Where the next byte lies (valid until the contents change), nothing consumed; false at the end.
    [[nodiscard]] bool peek_span(const uint8_t*& out) const
    {
        if (remaining() == 0)
            return false;
        out = bytes.data() + position;
        return true;
    }
    // A 32-bit length, then that many bytes. A negative length or one above max_length fails.
    [[nodiscard]] bool read_string(std::string& out, int32_t max_length = 4096);

    size_t remaining() const { return bytes.size() - position; }
    bool at_end() const { return position >= bytes.size(); }
    size_t get_position() const { return position; }

private:
    bool read_file(const std::string& path, size_t max_bytes, bool warn_when_longer);

    Orvane::FileBytes bytes;
    size_t position = 0;
};
} // namespace Murkhollow
