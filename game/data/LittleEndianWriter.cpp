#include "game/data/LittleEndianWriter.h"

#include <cstring>

namespace Murkhollow
{
void LittleEndianWriter::write_int32(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t encoded[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    bytes.insert(bytes.end(), encoded, encoded + sizeof(encoded));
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
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

void LittleEndianWriter::write_string(const std::string& text)
{
    write_int32(static_cast<int32_t>(text.size()));
    write_bytes(text.data(), text.size());
}
} // namespace Murkhollow
