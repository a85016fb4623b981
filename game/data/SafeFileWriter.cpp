#include "game/data/SafeFileWriter.h"
#include "game/data/LittleEndianWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Murkhollow
{
namespace
{
// The longest file name the file systems we run on take.
constexpr size_t MAX_FILE_NAME_BYTES = 255;
constexpr const char* TEMP_SUFFIX = ".tmp";

std::string system_error(const char* what, const std::string& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}
} // namespace

std::string SafeFileWriter::temp_path_for(const std::string& path)
{
    // The process id keeps two copies of the game on one folder from writing, and renaming, each other's file.
    // The name is cut so that it fits whatever the target's own name: a target name the file system takes always
    // gets a temporary file beside it.
    const size_t slash = path.find_last_of('/');
    const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    const std::string tail = "." + std::to_string(static_cast<long>(::getpid())) + TEMP_SUFFIX;
    const size_t name_bytes = std::min(path.size() - name_start, MAX_FILE_NAME_BYTES - tail.size());
    return path.substr(0, name_start + name_bytes) + tail;
}

SafeFileWriter::SafeFileWriter(const std::string& path) : path(path), temp_path(temp_path_for(path))
{
    // O_EXCL keeps us from writing through a link someone put in the temporary file's place. A temporary file of
    // ours left by an earlier failure is stale: it is removed and the file made again.
    constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    descriptor = ::open(temp_path.c_str(), FLAGS, 0644);
    if (descriptor < 0 && errno == EEXIST && ::unlink(temp_path.c_str()) == 0)
        descriptor = ::open(temp_path.c_str(), FLAGS, 0644);
    if (descriptor < 0)
        error = system_error("cannot create", temp_path);
}

SafeFileWriter::~SafeFileWriter()
{
    abandon();
}

void SafeFileWriter::abandon()
{
    if (descriptor < 0)
        return;
    ::close(descriptor);
    descriptor = -1;
    ::unlink(temp_path.c_str());
}

void SafeFileWriter::write_bytes(const void* data, size_t size)
{
    if (!is_good() || size == 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // What the buffer holds goes first whenever it cannot take the block, so that the bytes stay in order.
    if (buffer.size() + size > DIRECT_WRITE_BYTES)
        flush_buffer();
    if (size >= DIRECT_WRITE_BYTES)
    {
        write_all(bytes, size);
        return;
    }
    if (buffer.capacity() == 0)
        buffer.reserve(DIRECT_WRITE_BYTES);
    buffer.insert(buffer.end(), bytes, bytes + size);
}

void SafeFileWriter::flush_buffer()
{
    write_all(buffer.data(), buffer.size());
    buffer.clear();
}

void SafeFileWriter::write_all(const uint8_t* data, size_t size)
{
    while (size > 0 && !failed)
    {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            if (written == 0)
                errno = EIO;
            failed = true;
            error = system_error("cannot write", temp_path);
            return;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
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
    if (descriptor < 0)
        return false;
    flush_buffer();
    bool ok = !failed;
    if (ok && ::fsync(descriptor) != 0)
    {
        error = system_error("cannot write", temp_path);
        ok = false;
    }
    // The close is checked too: some file systems report a failed write only there.
    if (::close(descriptor) != 0 && ok)
    {
        error = system_error("cannot write", temp_path);
        ok = false;
    }
    descriptor = -1;
    if (ok && std::rename(temp_path.c_str(), path.c_str()) == 0)
        return true;
    if (ok)
        error = system_error("cannot rename the temporary file over", path);
    ::unlink(temp_path.c_str());
    return false;
}
} // namespace Murkhollow
