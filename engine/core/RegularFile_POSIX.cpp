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

namespace
{
template <class Bytes>
bool read_regular_file_into(const std::string& path, size_t max_bytes, Bytes& bytes, bool* longer)
{
    bytes.clear();
    if (longer != nullptr)
        *longer = false;
    const int descriptor = open_regular_file(path);
    if (descriptor < 0)
        return false;
    // The bytes go straight into `bytes`, in one read where the file tells its size (a save is 700 KB: copying it
    // through a small buffer took more reads and a copy of every byte); then in steps for whatever else there is (a
    // file that grew meanwhile, or one whose size is not told). The byte of room past the told size lets the read
    // that finds the end need no growth.
    constexpr size_t STEP = 16384;
    struct stat status;
    size_t expected = STEP;
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0)
        expected = static_cast<size_t>(status.st_size) + 1;
    bool ok = true;
    size_t filled = 0;
    bytes.resize(std::min(expected, max_bytes));
    while (filled < max_bytes)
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
