#include "engine/core/RegularFile.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvane
{
namespace
{
// Paths already refused, with the kind of thing found there: the settings, the achievements and a preview are
// asked for again later (a new user, a second look at the load dialog), and one line says all there is to say
// until something else takes the path's place.
std::set<std::pair<std::string, mode_t>>& refused_paths()
{
    static std::set<std::pair<std::string, mode_t>> paths;
    return paths;
}

// read(2) through interruptions; -1 on an error. The descriptors read_regular_file reads keep the non-blocking
// flag of their open: a regular file's reads never wait on the file systems we know, and clearing the flag took two
// system calls a file. A file system that answers "would block" all the same has the flag cleared and is asked again.
ssize_t read_some(int descriptor, uint8_t* into, size_t count)
{
    for (;;)
    {
        const ssize_t got = ::read(descriptor, into, count);
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        const int flags = errno == EAGAIN || errno == EWOULDBLOCK ? ::fcntl(descriptor, F_GETFL) : -1;
        if (flags < 0 || (flags & O_NONBLOCK) == 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return -1;
    }
}

// The path opened without blocking and checked to be a regular file, with what fstat told of it; -1 otherwise.
int open_checked(const std::string& path, struct stat& status)
{
    if (path.empty())
        return -1;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return -1;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(descriptor);
        if (refused_paths().insert({path, status.st_mode & S_IFMT}).second)
            log_message(LogLevel_Warning, format_string("Not reading %s: it is not a regular file", path.c_str()));
        return -1;
    }
    return descriptor;
}
} // namespace

int open_regular_file(const std::string& path)
{
    struct stat status
    {
    };
    const int descriptor = open_checked(path, status);
    if (descriptor < 0)
        return -1;
    // Reads of a regular file never wait for a writer; the flag only mattered for the open.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return descriptor;
}

int open_regular_file_for_writing(const std::string& path, bool empty)
{
    if (path.empty())
    {
        errno = ENOENT;
        return -1;
    }
    // Without O_NONBLOCK a FIFO with no reader blocks the open for ever; with it the open fails at once (ENXIO) or,
    // with a reader, succeeds and fstat tells. Nothing is emptied before the type is known: O_TRUNC would act on
    // the open.
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (empty ? 0 : O_APPEND);
    // Made as fopen makes a file: read and write for all, less the umask.
    const int descriptor = ::open(path.c_str(), flags, 0666);
    struct stat status
    {
    };
    if (descriptor < 0)
    {
        // A FIFO with no reader, a socket or a folder: said as what it is rather than as the open's own error.
        const int reason = errno;
        errno = ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) ? ENODEV : reason;
        return -1;
    }
    int reason = 0;
    if (::fstat(descriptor, &status) != 0)
        reason = errno;
    else if (!S_ISREG(status.st_mode))
        reason = ENODEV;
    else if (empty && ::ftruncate(descriptor, 0) != 0)
        reason = errno;
    if (reason != 0)
    {
        ::close(descriptor);
        errno = reason;
        return -1;
    }
    const int open_flags = ::fcntl(descriptor, F_GETFL);
    if (open_flags >= 0)
        ::fcntl(descriptor, F_SETFL, open_flags & ~O_NONBLOCK);
    return descriptor;
}

namespace
{
template <class Bytes>
bool read_regular_file_into(const std::string& path, size_t max_bytes, Bytes& bytes, bool* longer)
{
    bytes.clear();
    if (longer != nullptr)
        *longer = false;
    struct stat status
    {
    };
    const int descriptor = open_checked(path, status);
    if (descriptor < 0)
        return false;
    // The bytes go straight into `bytes`, in one read where the file tells its size (a save is 700 KB: copying it
    // through a small buffer took more reads and a copy of every byte); then in steps for whatever else there is (a
    // file that tells no size, as the kernel's own files do, or a read cut short). A read that brings the told size
    // whole ends it: asking again only to hear of the end cost a system call a file. The file is as long as it
    // told when it was opened, even if it grows meanwhile.
    constexpr size_t STEP = 16384;
    const size_t told = status.st_size > 0 ? static_cast<size_t>(status.st_size) : 0;
    bool ok = true;
    size_t filled = 0;
    bytes.resize(std::min(told > 0 ? told : STEP, max_bytes));
    while (filled < max_bytes && (told == 0 || filled < told))
    {
        if (filled == bytes.size())
            bytes.resize(std::min(filled + STEP, max_bytes));
        const ssize_t got = read_some(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    if (ok && filled >= max_bytes && longer != nullptr)
    {
        // A told size past the bound says it; a file that tells none is asked for one more byte.
        uint8_t one = 0;
        *longer = told > 0 ? told > max_bytes : read_some(descriptor, &one, 1) > 0;
    }
    ::close(descriptor);
    if (!ok)
        bytes.clear();
    return ok;
}
} // namespace

bool read_regular_file(const std::string& path, size_t max_bytes, std::vector<uint8_t>& bytes, bool* longer)
{
    return read_regular_file_into(path, max_bytes, bytes, longer);
}

bool read_regular_file(const std::string& path, size_t max_bytes, FileBytes& bytes, bool* longer)
{
    return read_regular_file_into(path, max_bytes, bytes, longer);
}
} // namespace Orvane
