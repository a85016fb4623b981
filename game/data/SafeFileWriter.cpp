#include "game/data/SafeFileWriter.h"
#include "game/data/LittleEndianWriter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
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

namespace
{
// Whether `name` is a temporary name of the target named `target` (temp_path_for) of a process other than `own`;
// its process id goes to `pid`.
bool names_temp_file_of(std::string_view name, std::string_view target, pid_t own, pid_t& pid)
{
    if (!name.ends_with(TEMP_SUFFIX))
        return false;
    const size_t name_length = name.size();
    name.remove_suffix(std::strlen(TEMP_SUFFIX));
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 == name.size())
        return false;
    long number = 0;
    const char* digits = name.data() + dot + 1;
    const auto [end, failure] = std::from_chars(digits, name.data() + name.size(), number);
    if (failure != std::errc() || end != name.data() + name.size() || *digits == '0' || number <= 0 ||
        number > std::numeric_limits<pid_t>::max() || number == own)
        return false;
    pid = static_cast<pid_t>(number);
    const std::string_view stem = name.substr(0, dot);
    // The target's whole name, or its start where temp_path_for cut it to fit.
    return stem == target || (name_length == MAX_FILE_NAME_BYTES && target.starts_with(stem));
}
} // namespace

int SafeFileWriter::remove_stale_temp_files(const std::string& path)
{
    // A temporary file is stale when no copy of the game is writing it. Two facts say so together, each where the
    // other cannot: its process is gone (kill answers ESRCH), and no one holds the lock each writer takes on its
    // file from its creation until it closes it to rename or remove it. The process alone would misjudge a copy in
    // another process namespace sharing the folder (a container), whose ids mean other processes here; the lock
    // alone would miss the instants before a writer takes it and after its close. A pid used again since only keeps
    // a stale file longer.
    // The lock is tried on the file opened by name, then the name is checked to still be that file, so that a
    // file renamed into its place meanwhile is never the one removed.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string target = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    const pid_t own = ::getpid();
    int removed = 0;
    while (const dirent* entry = ::readdir(listing))
    {
        pid_t pid = 0;
        if (!names_temp_file_of(entry->d_name, target, own, pid) || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const int stale = ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (stale < 0)
            continue;
        struct stat opened
        {
        };
        struct stat named
        {
        };
        if (::flock(stale, LOCK_EX | LOCK_NB) == 0 && ::fstat(stale, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::fstatat(::dirfd(listing), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlinkat(::dirfd(listing), entry->d_name, 0) == 0)
            ++removed;
        ::close(stale);
    }
    ::closedir(listing);
    return removed;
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
    {
        error = system_error("cannot create", temp_path);
        return;
    }
    // Held until the descriptor's close: it tells other copies of the game that this file is being written
    // (remove_stale_temp_files). On a file system without locks the process id alone tells it.
    ::flock(descriptor, LOCK_EX | LOCK_NB);
    // Once a path for the life of the program: what copies killed before it started left is gone at its first write,
    // and no save after it reads through the folder again. A copy killed while this one runs leaves a file that the
    // next start removes.
    static std::mutex looked_mutex;
    static std::set<std::string> looked;
    bool first = false;
    {
        const std::lock_guard<std::mutex> lock(looked_mutex);
        first = looked.insert(path).second;
    }
    if (first)
        remove_stale_temp_files(path);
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
