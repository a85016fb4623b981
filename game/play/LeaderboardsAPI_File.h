#pragma once
#include "game/data/GameStatistics.h"
#include "game/play/LeaderboardsAPI.h"

#include <cstdint>
#include <string>

namespace Murkhollow
{
// The statistics store of the desktop game: the lifetime statistics as integers in statistics.sav in the save
// folder (a 32-bit count, then that many 32-bit values, little-endian). Scores and achievement reports have no
// service behind them and are ignored. Every eleventh change since the last save writes the file; the destructor
// saves what is left.
class LeaderboardsAPI_File : public LeaderboardsAPI
{
public:
    // Reads statistics.sav from the save folder.
    LeaderboardsAPI_File();
    // Reads and writes the file at path instead.
    explicit LeaderboardsAPI_File(const std::string& path);
    ~LeaderboardsAPI_File() override;

    // Every value 0, then what the file holds (read_counter_file): values past the last statistic are skipped, a
    // file with fewer leaves the rest at 0. A damaged file (its size disagrees with its count, or a value is
    // negative) reads nothing, is logged once and kept aside as "statistics.sav.bad" before the next save (numbered
    // past the damaged copies kept already).
    void load();

    bool get_stat_float(const std::string& key, float* out) override;
    bool get_stat_int(const std::string& key, int32_t* out) override;
    // Not finite or outside the int32 range after truncation: dropped.
    void set_stat_float(const std::string& key, const float* value) override;
    void set_stat_int(const std::string& key, const int32_t* value) override;
    // A sum that would reach 2147483647 (or fall below the int32 range) is dropped: a value never wraps.
    void add_stat_float(const std::string& key, const float* value) override;
    void add_stat_int(const std::string& key, const int32_t* value) override;
    // Writes the file through a temporary one; a failure keeps the old file and the change count.
    void save() override;

    const std::string& get_path() const { return path; }
    int32_t get_changes() const { return changes; }

private:
    void count_change();

    std::string path;
    int32_t values[STATISTIC_COUNT] = {};
    int32_t changes = 0; // since the last save
};
} // namespace Murkhollow
