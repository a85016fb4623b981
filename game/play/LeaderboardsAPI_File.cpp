/*
 * Keeps the lifetime statistics in an array that is read from a file at construction and written
 * back as a whole. Setters and adders turn the key into an index, drop what does not fit an int32,
 * and report each accepted change to count_change(), which saves from time to time. Reading never
 * touches the file.
 */
#include "game/play/LeaderboardsAPI_File.h"
#include "game/data/CounterFile.h"
#include "game/data/SafeFileWriter.h"
#include "game/data/SaveFolder.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Murkhollow
{
namespace
{
constexpr const char* STATISTICS_FILE_NAME = "statistics.sav";
// The eleventh change since the last save writes the file.
constexpr int32_t CHANGES_BEFORE_SAVE = 10;
// Integer sums at or above this are dropped, so a statistic stops short of the largest int32.
constexpr int64_t ADD_LIMIT = 2147483647;

bool fits_add(int64_t sum)
{
    // A sum of 2147483646 passes and 2147483647 does not, while INT32_MIN itself is still
    // accepted.
    return sum < ADD_LIMIT && sum >= INT32_MIN;
}
} // namespace

LeaderboardsAPI_File::LeaderboardsAPI_File() : LeaderboardsAPI_File(get_save_folder() + "/" + STATISTICS_FILE_NAME)
{
}

LeaderboardsAPI_File::LeaderboardsAPI_File(const std::string& path) : path(path)
{
    available = false;
    load();
}

LeaderboardsAPI_File::~LeaderboardsAPI_File()
{
    // Within a destructor the virtual call resolves to this class's save(), so a further derived
    // override would not run here.
    save();
}

void LeaderboardsAPI_File::load()
{
    // Cleared first because the file may fill only part of the array. Calling load() later
    // discards changes not yet saved.
    std::fill(std::begin(values), std::end(values), 0);
    changes = 0;
    read_counter_file(path, values);
}

bool LeaderboardsAPI_File::get_stat_float(const std::string& key, float* out)
{
    // A float holds whole numbers exactly only up to 16777216, so larger values may come back
    // rounded.
    if (out)
        *out = static_cast<float>(values[GameStatistics::id_of_key(key)]);
    return true;
}

bool LeaderboardsAPI_File::get_stat_int(const std::string& key, int32_t* out)
{
    if (out)
        *out = values[GameStatistics::id_of_key(key)];
    return true;
}

void LeaderboardsAPI_File::set_stat_float(const std::string& key, const float* value)
{
    if (!value || !std::isfinite(*value))
        return;
    // Cuts toward zero, so 2.9 becomes 2 and -2.9 becomes -2. A double holds both int32 limits
    // exactly, which makes the range test reliable.
    double whole = std::trunc(static_cast<double>(*value));
    if (whole > INT32_MAX || whole < INT32_MIN)
        return;
    values[GameStatistics::id_of_key(key)] = static_cast<int32_t>(whole);
    count_change();
}

void LeaderboardsAPI_File::set_stat_int(const std::string& key, const int32_t* value)
{
    if (!value)
        return;
    values[GameStatistics::id_of_key(key)] = *value;
    count_change();
}

void LeaderboardsAPI_File::add_stat_float(const std::string& key, const float* value)
{
    if (!value || !std::isfinite(*value))
        return;
    int32_t& stored = values[GameStatistics::id_of_key(key)];
    // The fraction is cut from each amount before adding, so adding 0.5 twice leaves the value
    // unchanged.
    double sum = static_cast<double>(stored) + std::trunc(static_cast<double>(*value));
    if (sum > INT32_MAX || sum < INT32_MIN)
        return;
    stored = static_cast<int32_t>(sum);
    count_change();
}

void LeaderboardsAPI_File::add_stat_int(const std::string& key, const int32_t* value)
{
    if (!value)
        return;
    int32_t& stored = values[GameStatistics::id_of_key(key)];
    // Widened to 64 bits before adding, since an int32 sum could overflow before fits_add() sees
    // it.
    int64_t sum = static_cast<int64_t>(stored) + *value;
    if (!fits_add(sum))
        return;
    stored = static_cast<int32_t>(sum);
    count_change();
}

void LeaderboardsAPI_File::count_change()
{
    changes++;
    // If the save at the eleventh change fails, the count stays at 11 and the twelfth change tries
    // again.
    if (changes > CHANGES_BEFORE_SAVE)
        save();
}

void LeaderboardsAPI_File::save()
{
    SafeFileWriter file(path);
    if (!file.is_open())
        return;
    file.write_int32(STATISTIC_COUNT);
    for (int32_t value : values)
        file.write_int32(value);
    if (file.commit())
        changes = 0;
}
} // namespace Murkhollow
