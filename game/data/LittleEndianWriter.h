#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
// The four bytes of a 32-bit integer, least significant first, as every binary file of the game stores it.
void encode_int32(int32_t value, uint8_t* out);

// Builds the bytes of one of the game's binary files in memory, in the encoding LittleEndianReader reads back
// (little-endian 32-bit integers, IEEE singles, bytes, strings as a 32-bit length and the bytes), so that the
// file can then be written at once through SafeFileWriter.
class LittleEndianWriter
{
public:
    void write_int32(int32_t value);
    void write_float(float value);
    void write_byte(uint8_t value);
    void write_bytes(const void* data, size_t size);
    // A 32-bit length, then the bytes.
    void write_string(const std::string& text);

    // `count` more bytes at the end, for a writer that fills a block itself; valid until the next write.
    uint8_t* extend(size_t count);

    void reserve(size_t size) { bytes.reserve(size); }
    void clear() { bytes.clear(); }
    const std::vector<uint8_t>& get_bytes() const { return bytes; }
    size_t size() const { return bytes.size(); }

private:
    std::vector<uint8_t> bytes;
};
} // namespace Murkhollow
