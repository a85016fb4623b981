#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Murkhollow
{
// The four bytes of a 32-bit integer, least significant first, as every binary file of the game stores it.
inline void encode_int32(int32_t value, uint8_t* out)
{
    const auto bits = static_cast<uint32_t>(value);
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
    out[2] = static_cast<uint8_t>(bits >> 16);
    out[3] = static_cast<uint8_t>(bits >> 24);
}

// Builds the bytes of one of the game's binary files in memory, in the encoding LittleEndianReader reads back
// (little-endian 32-bit integers, IEEE singles, bytes, strings as a 32-bit length and the bytes), so that the
// file can then be written at once through SafeFileWriter.
// A save makes hundreds of thousands of small writes: the buffer is grown ahead of them and filled up to a mark,
// so that each is a bounds check and a store, inline, with no growth path of a vector's behind it.
class LittleEndianWriter
{
public:
    void write_int32(int32_t value) { encode_int32(value, extend(4)); }
    void write_float(float value);
    void write_byte(uint8_t value) { *extend(1) = value; }
    void write_bytes(const void* data, size_t size);
    // A 32-bit length, then the bytes; inline, with room for both taken at once: a save writes a name for every
    // object of every floor.
    void write_string(const std::string& text)
    {
        uint8_t* at = extend(4 + text.size());
        encode_int32(static_cast<int32_t>(text.size()), at);
        if (!text.empty())
            std::memcpy(at + 4, text.data(), text.size());
    }

    // `count` more bytes at the end, for a writer that fills a block itself; valid until the next write.
    uint8_t* extend(size_t count)
    {
        if (count > capacity - used) [[unlikely]]
            grow(count);
        uint8_t* at = buffer.get() + used;
        used += count;
        return at;
    }

    // Forgets the bytes past the first `size` (room taken by extend and not filled); a larger size does nothing.
    void cut_to(size_t size) { used = size < used ? size : used; }
    void reserve(size_t size);
    void clear() { used = 0; }
    // The bytes written so far: size() of them from data() (null before the first write), or a copy.
    const uint8_t* data() const { return buffer.get(); }
    size_t size() const { return used; }
    std::vector<uint8_t> get_bytes() const { return std::vector<uint8_t>(buffer.get(), buffer.get() + used); }

private:
    // Room for `count` more bytes at least; the buffer at least doubles.
    void grow(size_t count);

    std::unique_ptr<uint8_t[]> buffer; // its first `used` bytes are written, the rest is room
    size_t capacity = 0;
    size_t used = 0;
};
} // namespace Murkhollow
