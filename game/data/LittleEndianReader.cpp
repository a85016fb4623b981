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
    return read_file(path, max_bytes, true);
}

bool LittleEndianReader::load_start(const std::string& path, size_t count)
{
    return read_file(path, count, false);
}

bool LittleEndianReader::read_file(const std::string& path, size_t max_bytes, bool warn_when_longer)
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
    // One read where the file tells its size; then chunks for whatever else there is (a file that grew
    // meanwhile).
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        const long size = std::ftell(file);
        if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0)
        {
            bytes.resize(std::min(static_cast<size_t>(size), max_bytes));
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        }
        else
            std::rewind(file);
    }
    uint8_t chunk[4096];
    size_t count = 0;
    while (bytes.size() < max_bytes &&
           (count = std::fread(chunk, 1, std::min(sizeof(chunk), max_bytes - bytes.size()), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    bool ok = std::ferror(file) == 0;
    const bool more = warn_when_longer && ok && bytes.size() >= max_bytes && std::fgetc(file) != EOF;
    std::fclose(file);
    if (!ok)
        bytes.clear();
    if (more)
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("%s is longer than the %zu bytes it can hold; the rest is ignored",
                                                  path.c_str(), max_bytes));
    return ok;
}

bool LittleEndianReader::peek_int32(int32_t& out) const
{
    if (remaining() < 4)
        return false;
    const uint8_t* p = bytes.data() + position;
    uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    out = static_cast<int32_t>(bits);
    return true;
}

bool LittleEndianReader::read_int32(int32_t& out)
{
    if (!peek_int32(out))
        return false;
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

bool LittleEndianReader::read_span(size_t count, const uint8_t*& out)
{
    if (remaining() < count)
        return false;
    out = bytes.data() + position;
    position += count;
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
