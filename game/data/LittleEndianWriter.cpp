#include "game/data/LittleEndianWriter.h"

#include <cstring>

namespace Murkhollow
{
void encode_int32(int32_t value, uint8_t* out)
{
    const auto bits = static_cast<uint32_t>(value);
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
    out[2] = static_cast<uint8_t>(bits >> 16);
    out[3] = static_cast<uint8_t>(bits >> 24);
}

uint8_t* LittleEndianWriter::extend(size_t count)
{
    const size_t at = bytes.size();
    bytes.resize(at + count);
    return bytes.data() + at;
}

void LittleEndianWriter::write_int32(int32_t value)
{
    encode_int32(value, extend(4));
}

void LittleEndianWriter::write_float(float value)
{
    int32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    write_int32(bits);
}

void LittleEndianWriter::write_byte(uint8_t value)
{
    bytes.push_back(value);
}

void LittleEndianWriter::write_bytes(const void* data, size_t size)
{
    if (size > 0)
        std::memcpy(extend(size), data, size);
}

void LittleEndianWriter::write_string(const std::string& text)
{
    write_int32(static_cast<int32_t>(text.size()));
    write_bytes(text.data(), text.size());
}
} // namespace Murkhollow
