/*
 * Loads a file's bytes into memory and decodes floats and length-prefixed strings at a shared read
 * position. Both public loaders go through read_file and differ in whether a file longer than the
 * limit is reported.
 */
#include "game/data/LittleEndianReader.h"
#include "engine/core/LogManager.h"
#include "engine/core/RegularFile.h"
#include "engine/core/StringUtils.h"

#include <cstring>

namespace Murkhollow
{
bool LittleEndianReader::load_file(const std::string& path, size_t max_bytes)
{
    return read_file(path, max_bytes, true);
}

bool LittleEndianReader::load_start(const std::string& path, size_t count)
{
    return read_file(path, count, false);
}

bool LittleEndianReader::read_file(const std::string& path, size_t max_bytes, bool warn_when_longer)
{
    // Starts again at the first byte, so a reader can be reused for another file.
    position = 0;
    bool more = false;
    const bool ok = Orvane::read_regular_file(path, max_bytes, bytes, warn_when_longer ? &more : nullptr);
    if (ok && more && warn_when_longer)
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("%s is longer than the %zu bytes it can hold; the rest is ignored",
                                                  path.c_str(), max_bytes));
    return ok;
}

bool LittleEndianReader::read_float(float& out)
{
    int32_t bits = 0;
    if (!read_int32(bits))
        return false;
    // Copies the bit pattern, where a cast would convert the number: the bits 0x3F800000 become
    // 1.0.
    std::memcpy(&out, &bits, sizeof(out));
    return true;
}

bool LittleEndianReader::read_string(std::string& out, int32_t max_length)
{
    size_t start = position;
    int32_t length = 0;
    if (!read_int32(length))
        return false;
    if (length < 0 || length > max_length || remaining() < static_cast<size_t>(length))
    {
        // The length has already been consumed, so the position goes back over its four bytes to
        // leave a failed read without effect.
        position = start;
        return false;
    }
    out.assign(reinterpret_cast<const char*>(bytes.data() + position), static_cast<size_t>(length));
    position += static_cast<size_t>(length);
    return true;
}
} // namespace Murkhollow
