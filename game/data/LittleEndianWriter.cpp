/*
 * Manages the writer's buffer: extend calls grow when the room runs out, and reserve moves the
 * written bytes into a larger block.
 */
#include "game/data/LittleEndianWriter.h"

#include <algorithm>
#include <cstring>

namespace Murkhollow
{
// The first growth gives at least 256 bytes. From 256, a total need of 300 gives 512 and one of
// 600 gives 600.
void LittleEndianWriter::grow(size_t count)
{
    reserve(std::max(used + count, std::max<size_t>(capacity * 2, 256)));
}

void LittleEndianWriter::reserve(size_t size)
{
    if (size <= capacity)
        return;
    // Left uninitialised: every byte up to `used` is written before it is read.
    std::unique_ptr<uint8_t[]> larger(new uint8_t[size]);
    if (used > 0)
        std::memcpy(larger.get(), buffer.get(), used);
    buffer = std::move(larger);
    capacity = size;
}

void LittleEndianWriter::write_float(float value)
{
    int32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    write_int32(bits);
}

void LittleEndianWriter::write_bytes(const void* data, size_t size)
{
    if (size > 0)
        std::memcpy(extend(size), data, size);
}
} // namespace Murkhollow
