#include "game/data/LittleEndianReader.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Murkhollow
{
bool LittleEndianReader::load_file(const std::string& path, size_t max_bytes)
{
    bytes.clear();
    position = 0;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return false;
    if (!std::filesystem::is_regular_file(status))
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Not reading %s: it is not a regular file", path.c_str()));
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t chunk[4096];
    size_t count = 0;
    while (bytes.size() < max_bytes &&
           (count = std::fread(chunk, 1, std::min(sizeof(chunk), max_bytes - bytes.size()), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    bool ok = std::ferror(file) == 0;
    const bool more = ok && bytes.size() >= max_bytes && std::fgetc(file) != EOF;
    std::fclose(file);
    if (!ok)
        bytes.clear();
    if (more)
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("%s is longer than the %zu bytes it can hold; the rest is ignored",
                                                  path.c_str(), max_bytes));
    return ok;
}

bool LittleEndianReader::read_int32(int32_t& out)
{
    if (remaining() < 4)
        return false;
    const uint8_t* p = bytes.data() + position;
    uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    out = static_cast<int32_t>(bits);
    position += 4;
    return true;
}

bool LittleEndianReader::read_float(float& out)
{
    int32_t bits = 0;
    if (!read_int32(bits))
        return false;
    std::memcpy(&out, &bits, sizeof(out));
    return true;
}

bool LittleEndianReader::read_byte(uint8_t& out)
{
    if (remaining() < 1)
        return false;
    out = bytes[position++];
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
        position = start;
        return false;
    }
    out.assign(reinterpret_cast<const char*>(bytes.data() + position), static_cast<size_t>(length));
    position += static_cast<size_t>(length);
    return true;
}
} // namespace Murkhollow
