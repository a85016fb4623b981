#include "game/data/CounterFile.h"
#include "engine/core/LogManager.h"
#include "engine/core/RegularFile.h"
#include "engine/core/StringUtils.h"
#include "game/data/LittleEndianReader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Murkhollow
{
namespace
{
constexpr size_t VALUE_BYTES = 4;
constexpr const char* DAMAGED_SUFFIX = ".bad";
// How many damaged copies of one file are kept: far more than a player meets, and a bound on the names tried.
constexpr int MAX_KEPT_DAMAGED = 1000;

// Moves the damaged file at path to the first free name of "<path>.bad", "<path>.bad.1", "<path>.bad.2" and so on,
// so that no damaged file ever replaces one kept earlier; the name it got, or "" when it could not be moved.
std::string move_aside(const std::string& path)
{
    for (int number = 0; number < MAX_KEPT_DAMAGED; ++number)
    {
        const std::string aside = path + DAMAGED_SUFFIX + (number == 0 ? "" : "." + std::to_string(number));
        // Refused by the file system itself when the name is taken, so that two copies of the game moving their
        // damaged files aside at once both keep theirs.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return "";
        // A file system that cannot be asked not to replace: the name is looked at first instead.
        struct stat status
        {
        };
        if (::lstat(aside.c_str(), &status) == 0 || errno != ENOENT)
            continue;
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : "";
    }
    return "";
}
} // namespace

bool parse_counter_file(const uint8_t* data, size_t size, std::span<int32_t> values, std::string& reason)
{
    LittleEndianReader reader(data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>());
    int32_t count = 0;
    if (!reader.read_int32(count))
    {
        reason = Orvane::format_string("%zu bytes hold no count", size);
        return false;
    }
    if (count < 0 || count > MAX_STORED_COUNTERS)
    {
        reason = Orvane::format_string("the count %i is not one of 0..%i", count, MAX_STORED_COUNTERS);
        return false;
    }
    if (size != VALUE_BYTES * (1 + static_cast<size_t>(count)))
    {
        reason = Orvane::format_string("%zu bytes do not hold a count of %i and its values", size, count);
        return false;
    }
    std::vector<int32_t> read(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        if (!reader.read_int32(read[static_cast<size_t>(i)]) || read[static_cast<size_t>(i)] < 0)
        {
            reason = Orvane::format_string("value %i is %i", i, read[static_cast<size_t>(i)]);
            return false;
        }
    }
    for (size_t i = 0; i < read.size() && i < values.size(); ++i)
        values[i] = read[i];
    return true;
}

bool read_counter_file(const std::string& path, std::span<int32_t> values)
{
    std::vector<uint8_t> bytes;
    // One byte more than the largest sound file: a longer file shows as the wrong size.
    if (!Orvane::read_regular_file(path, VALUE_BYTES * (2 + static_cast<size_t>(MAX_STORED_COUNTERS)), bytes))
        return false;
    std::string reason;
    if (parse_counter_file(bytes.data(), bytes.size(), values, reason))
        return true;
    const std::string aside = move_aside(path);
    Orvane::log_message(
        Orvane::LogLevel_Warning,
        Orvane::format_string("Refused damaged %s (%s): %s", path.c_str(), reason.c_str(),
                              !aside.empty() ? ("kept as " + aside).c_str() : "it could not be moved aside"));
    return false;
}
} // namespace Murkhollow
