/*
 * Counts progress towards a fixed table of achievements and announces each one when its counter
 * reaches its target. increment and add_progress both go through count, which calls unlock and
 * then save on the crossing. No unlocked flag is kept: that state follows from comparing current
 * with target. Loading clears the counters, then fills them from the file, directly or after a
 * cloud download, and touches neither targets nor banners.
 */
#include "game/play/Achievements.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/CounterFile.h"
#include "game/data/Localization.h"
#include "game/data/SafeFileWriter.h"
#include "game/data/SaveFolder.h"
#include "game/gui/AchievementPopUp.h"
#include "game/play/CloudAPI.h"
#include "game/play/LeaderboardsAPI.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Murkhollow
{
namespace
{
constexpr const char* ACHIEVEMENTS_FILE_NAME = "stats.sav";
constexpr const char* POP_UP_SHEET = "achievements";
constexpr const char* POP_UP_IMAGE = "achiev_%i_on";
constexpr float REPORTED_PERCENT = 100.0f;
// The count and 26 counters: nothing past them is ever read.

struct AchievementInfo
{
    // The row index is the achievement id, so moving a row would attach saved counters to the
    // wrong achievement.
    int32_t target;
    const char* report_id;
    const char* name;
};
// The report ids of 16 and 17 are crossed on purpose: they are the outside service's keys and stay as it has them.
// One achievement a line, in id order.
// clang-format off
const AchievementInfo INFO[ACHIEVEMENT_COUNT] = {
    {1, "grp.mkh.000", "Beat Game in Easy"},
    {1, "grp.mkh.001", "Beat Game in Normal"},
    {1, "grp.mkh.002", "Beat Game in Hard"},
    {1, "grp.mkh.003", "Beat Game with Shaman"},
    {1, "grp.mkh.004", "Beat Game with Warrior"},
    {1, "grp.mkh.005", "Beat Game with Wizard"},
    {1, "grp.mkh.006", "Beat Game with Assassin"},
    {1, "grp.mkh.007", "Beat Game in 30m"},
    {1, "grp.mkh.008", "Unlock a door"},
    {1, "grp.mkh.009", "Unlock Chest"},
    {1, "grp.mkh.010", "Buy all stock"},
    {1, "grp.mkh.011", "Complete a quest"},
    {50, "grp.mkh.012", "Complete 50 quests"},
    {1, "grp.mkh.013", "Beat a Boss"},
    {50, "grp.mkh.014", "Find 50 hidden stash"},
    {500000, "grp.mkh.015", "Pick 500k Gold"},
    {1, "grp.mkh.017", "Beat Game in Hell"},
    {1, "grp.mkh.016", "Listen closely"},
    {3, "grp.mkh.018", "Ghost from the Past"},
    {1, "grp.mkh.019", "Beat the Rackan Mansion"},
    {1, "grp.mkh.020", "Beat a Custom Game"},
    {1, "grp.mkh.021", "Beat Game with Tombstepper"},
    {1, "grp.mkh.022", "Beat the odds"},
    {20, "grp.mkh.023", "Beat 20 Bosses"},
    {1, "grp.mkh.024", "Alternate Reality"},
    {1, "grp.mkh.025", "Beat the Rothar Mansion"},
};
// clang-format on

bool is_achievement(int32_t id)
{
    return id >= 0 && id < ACHIEVEMENT_COUNT;
}

bool unlocked(const Achievements::Counter& counter)
{
    // The target check keeps a zeroed Counter, such as get_counter gives for an unknown id, from
    // passing as unlocked through 0 >= 0.
    return counter.target > 0 && counter.current >= counter.target;
}
} // namespace

std::string achievement_name(int32_t id)
{
    if (!is_achievement(id))
        return "UNKNOWN";
    return translated(INFO[id].name);
}

Achievements* Achievements::instance = nullptr;

Achievements::Achievements() : Achievements(get_save_folder() + "/" + ACHIEVEMENTS_FILE_NAME)
{
}

Achievements::Achievements(const std::string& path) : path(path)
{
    // Set before load, so the instance is already reachable while the file is read or a download
    // is started.
    instance = this;
    reset();
    load();
}

Achievements::~Achievements()
{
    // A later object may have taken over the pointer; only the current holder clears it.
    if (instance == this)
        instance = nullptr;
}

// Changes memory only; stats.sav keeps its old counters until the next save.
void Achievements::reset()
{
    for (int32_t id = 0; id < ACHIEVEMENT_COUNT; id++)
        counters[id] = Counter{0, INFO[id].target};
}

void Achievements::increment(int32_t id)
{
    count(id, 1);
}

void Achievements::add_progress(int32_t id, const int32_t& amount)
{
    count(id, amount);
}

void Achievements::count(int32_t id, int64_t step)
{
    if (!is_achievement(id))
    {
        Orvane::log_message(Orvane::LogLevel_Warning, Orvane::format_string("Unknown achievement %i", id));
        return;
    }
    Counter& counter = counters[id];
    // Makes the unlock happen once. With target 50, the step from 49 to 50 goes on to unlock
    // below, and the next call returns here.
    if (unlocked(counter))
        return;
    // With current 499999 and step 2147483647 the sum is 2147983646, above the 32-bit limit; it is
    // held at 2147483647, which still passes the 500000 target.
    int64_t sum = static_cast<int64_t>(counter.current) + step;
    if (sum > INT32_MAX)
        sum = INT32_MAX;
    if (sum < INT32_MIN)
        sum = INT32_MIN;
    counter.current = static_cast<int32_t>(sum);
    // Only the crossing writes the file. Smaller steps stay in memory until something calls save.
    if (unlocked(counter))
    {
        unlock(id);
        save();
    }
}

void Achievements::unlock(int32_t id)
{
    if (!is_achievement(id))
        return;
    // The banner and the report are independent: either receiver may be absent and the other still
    // gets its call.
    if (AchievementPopUp::instance)
        AchievementPopUp::instance->show(POP_UP_SHEET, Orvane::format_string(POP_UP_IMAGE, id), achievement_name(id));
    if (LeaderboardsAPI::instance)
    {
        const float percent = REPORTED_PERCENT;
        // The service gets the table's key, not one built from the id: id 16 is reported as
        // grp.mkh.017.
        LeaderboardsAPI::instance->report_achievement(INFO[id].report_id, &percent);
    }
}

void Achievements::load()
{
    // Clearing first means a missing or rejected file leaves zeros, not the counters of an earlier
    // load.
    reset();
    CloudAPI* cloud = CloudAPI::available_instance();
    // A download refused at once never reports: the local file is read at once instead.
    if (cloud == nullptr ||
        !cloud->download(ACHIEVEMENTS_FILE_NAME, path, CloudAPI::DownloadDone(this, &Achievements::on_downloaded)))
        read_local(path);
}

void Achievements::on_downloaded(bool success, const std::string& local_path)
{
    (void)success;
    (void)local_path;
    // Whatever the transfer did, the file in the save folder is the one to read.
    read_local(path);
}

void Achievements::read_local(const std::string& file_path)
{
    // Starts at zero, so a short file leaves the tail at 0. The counters are replaced only when
    // the whole read succeeds.
    std::array<int32_t, ACHIEVEMENT_COUNT> currents{};
    if (read_counter_file(file_path, currents))
        take_currents(currents);
}

void Achievements::read_bytes(const uint8_t* data, size_t size)
{
    std::array<int32_t, ACHIEVEMENT_COUNT> currents{};
    std::string reason;
    if (parse_counter_file(data, size, currents, reason))
        take_currents(currents);
}

// Copies without going through count, so achievements already reached in the file raise no banner,
// report or save.
void Achievements::take_currents(const std::array<int32_t, ACHIEVEMENT_COUNT>& currents)
{
    for (int32_t id = 0; id < ACHIEVEMENT_COUNT; id++)
        counters[id].current = currents[static_cast<size_t>(id)];
}

bool Achievements::save()
{
    SafeFileWriter file(path);
    if (file.is_open())
    {
        // The count goes first and the counters follow in id order: 4 bytes plus 26 times 4 makes
        // 108.
        file.write_int32(ACHIEVEMENT_COUNT);
        for (const Counter& counter : counters)
            file.write_int32(counter.current);
        // The upload waits for the commit, so the cloud is handed the finished file. Its result is
        // not checked: true means only that the local file was written.
        if (file.commit())
        {
            if (CloudAPI* cloud = CloudAPI::available_instance())
                cloud->upload(path, CloudAPI::UPLOAD_STATS_FILE, ACHIEVEMENTS_FILE_NAME);
            return true;
        }
    }
    // Reached both when the file does not open and when the commit fails.
    Orvane::log_message(Orvane::LogLevel_Error, Orvane::format_string("Error saving Achievements to %s", path.c_str()));
    return false;
}

bool Achievements::is_unlocked(int32_t id) const
{
    return is_achievement(id) && unlocked(counters[id]);
}

Achievements::Counter Achievements::get_counter(int32_t id) const
{
    return is_achievement(id) ? counters[id] : Counter{};
}

std::string Achievements::report_id(int32_t id)
{
    return is_achievement(id) ? INFO[id].report_id : "";
}
} // namespace Murkhollow
