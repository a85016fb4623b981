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

// read(2) through interruptions; -1 on an error.
ssize_t read_some(int descriptor, uint8_t* into, size_t count)
{
    ssize_t got = 0;
    do
        got = ::read(descriptor, into, count);
    while (got < 0 && errno == EINTR);
    return got;
}
} // namespace

int open_regular_file(const std::string& path)
{
    if (path.empty())
        return -1;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return -1;
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(descriptor);
        if (refused_paths().insert({path, status.st_mode & S_IFMT}).second)
            log_message(LogLevel_Warning, format_string("Not reading %s: it is not a regular file", path.c_str()));
        return -1;
    }
    // Reads of a regular file never wait for a writer; the flag only mattered for the open.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return descriptor;
}

bool read_regular_file(const std::string& path, size_t max_bytes, std::vector<uint8_t>& bytes, bool* longer)
{
    bytes.clear();
    if (longer != nullptr)
        *longer = false;
    const int descriptor = open_regular_file(path);
    if (descriptor < 0)
        return false;
    // One read where the file tells its size; then chunks for whatever else there is (a file that grew meanwhile).
    struct stat status;
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0)
        bytes.reserve(std::min(static_cast<size_t>(status.st_size), max_bytes));
    bool ok = true;
    uint8_t chunk[16384];
    while (bytes.size() < max_bytes)
    {
        const ssize_t got = read_some(descriptor, chunk, std::min(sizeof(chunk), max_bytes - bytes.size()));
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (ok && bytes.size() >= max_bytes && longer != nullptr)
    {
        uint8_t one = 0;
        *longer = read_some(descriptor, &one, 1) > 0;
    }
    ::close(descriptor);
    if (!ok)
        bytes.clear();
    return ok;
}
} // namespace Orvane
