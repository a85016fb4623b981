#pragma once
#include "game/data/AchievementId.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Murkhollow
{
// The name of the achievement in the current language; "UNKNOWN" for a number that is none.
std::string achievement_name(int32_t id);

// Twenty-six counters, each with a target; game code counts them up, and the one count that reaches a target
// unlocks the achievement: the banner shows it, the statistics store is told its report id, and the counters are
// saved at once to stats.sav in the save folder (a 32-bit count, then that many 32-bit counters, little-endian;
// targets are not stored). Counters of unlocked achievements never change again. One object exists, created by the
// start-up hook and saved and deleted by the shut-down hook; reached through Achievements::instance.
class Achievements
{
public:
    static Achievements* instance;

    struct Counter
    {
        int32_t current = 0;
        int32_t target = 0;
    };

    // Becomes the instance and reads stats.sav from the save folder.
    Achievements();
    // Reads and writes the file at path instead.
    explicit Achievements(const std::string& path);
    virtual ~Achievements();
    Achievements(const Achievements&) = delete;
    Achievements& operator=(const Achievements&) = delete;

    // Every counter 0 and every target as shipped.
    void reset();
    // Counts one towards the achievement unless it is already unlocked; the count that reaches the target
    // unlocks and saves. Numbers outside 0..25 are logged and ignored.
    void increment(int32_t id);
    // The same by amount, added in 64 bits and held within the int32 range, so a huge amount cannot wrap a
    // counter below its target.
    void add_progress(int32_t id, const int32_t& amount);
    // The banner and the report to the statistics store; the counters are left alone.
    void unlock(int32_t id);
    // reset, then read_local of the file; with an available cloud the file is downloaded first and read when the
    // download ends (on_downloaded).
    void load();
    // The cloud's copy of the file arrived (or not): the file is read.
    void on_downloaded(bool success, const std::string& local_path);
    // Counters from the file, in id order (read_counter_file): at most 26 values are taken, a file with fewer
    // leaves the rest at 0. A file that does not open reads nothing; a damaged one (its size disagrees with its
    // count, or a counter is negative) reads nothing, is logged once and kept aside as "stats.sav.bad" (numbered past
    // the damaged copies kept already).
    void read_local(const std::string& file_path);
    // The same over bytes in memory, without the log line and the copy.
    void read_bytes(const uint8_t* data, size_t size);
    // Writes the file through a temporary one, then uploads it to an available cloud. A failure logs "Error saving
    // Achievements to <path>", keeps the old file and the counters in memory, and returns false.
    bool save();

    bool is_unlocked(int32_t id) const;
    // Zeroes for a number outside 0..25.
    Counter get_counter(int32_t id) const;
    const std::string& get_path() const { return path; }

    // The id the outside achievement service knows an achievement by; "" for a number that is none.
    static std::string report_id(int32_t id);

private:
    void count(int32_t id, int64_t step);
    void take_currents(const std::array<int32_t, ACHIEVEMENT_COUNT>& currents);

    std::string path;
    Counter counters[ACHIEVEMENT_COUNT];
};
} // namespace Murkhollow
