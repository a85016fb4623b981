#include "game/data/SafeFileWriter.h"
#include "game/data/LittleEndianWriter.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Murkhollow
{
SafeFileWriter::SafeFileWriter(const std::string& path) : path(path), temp_path(path + ".tmp")
{
    // A temporary file left by an earlier crash is stale; O_EXCL after removing it keeps us from writing through
    // a link someone put in its place.
    ::unlink(temp_path.c_str());
    int descriptor = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return;
    file = ::fdopen(descriptor, "wb");
    if (!file)
    {
        ::close(descriptor);
        ::unlink(temp_path.c_str());
    }
}

SafeFileWriter::~SafeFileWriter()
{
    abandon();
}

void SafeFileWriter::abandon()
{
    if (!file)
        return;
    std::fclose(file);
    file = nullptr;
    ::unlink(temp_path.c_str());
}

void SafeFileWriter::write_bytes(const void* data, size_t size)
{
    if (!is_good() || size == 0)
        return;
    if (std::fwrite(data, 1, size, file) != size)
        failed = true;
}

void SafeFileWriter::write_text(const std::string& text)
{
    write_bytes(text.data(), text.size());
}

void SafeFileWriter::write_int32(int32_t value)
{
    uint8_t bytes[4];
    encode_int32(value, bytes);
    write_bytes(bytes, sizeof(bytes));
}

void SafeFileWriter::write_float(float value)
{
    int32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    write_int32(bits);
}

void SafeFileWriter::write_byte(uint8_t value)
{
    write_bytes(&value, 1);
}

void SafeFileWriter::write_string(const std::string& text)
{
    write_int32(static_cast<int32_t>(text.size()));
    write_text(text);
}

bool SafeFileWriter::commit()
{
    if (!file)
        return false;
    bool ok = !failed && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // The close is checked too: some file systems report a failed write only there.
    ok = (std::fclose(file) == 0) && ok;
    file = nullptr;
    if (ok && std::rename(temp_path.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp_path.c_str());
    return false;
}
} // namespace Murkhollow
