#pragma once
#include <cstdint>
#include <string>

namespace Orvane
{
class Reference;
}

namespace Murkhollow
{
// Where the game reports lifetime statistics, leaderboard scores and unlocked achievements. Statistics are named
// by their keys (GameStatistics::key_of); an unknown key addresses statistic 0. The base does nothing and knows no
// statistic; LeaderboardsAPI_File keeps them in a file. One store exists, created by the start-up hook and
// deleted at shut-down; reached through LeaderboardsAPI::instance.
class LeaderboardsAPI
{
public:
    static LeaderboardsAPI* instance;
    // Adds 1 to a lifetime statistic of the store; nothing without one.
    static void count_statistic(const std::string& key);

    LeaderboardsAPI();
    virtual ~LeaderboardsAPI();
    LeaderboardsAPI(const LeaderboardsAPI&) = delete;
    LeaderboardsAPI& operator=(const LeaderboardsAPI&) = delete;

    virtual void report_achievement(const std::string& id, const float* percent);
    virtual bool is_available() const { return available; }
    // False when the store keeps no statistics.
    virtual bool get_stat_float(const std::string& key, float* out);
    virtual bool get_stat_int(const std::string& key, int32_t* out);
    virtual void set_stat_float(const std::string& key, const float* value);
    virtual void set_stat_int(const std::string& key, const int32_t* value);
    virtual void add_stat_float(const std::string& key, const float* value);
    virtual void add_stat_int(const std::string& key, const int32_t* value);
    virtual void submit_score(const std::string& board, const int32_t* score, int32_t details, int32_t detail_count);
    // The user's name, or "" without a user.
    virtual std::string user_name() const;
    // The platform user; not owned.
    virtual void set_user(Orvane::Reference* user);
    virtual void clear_user();
    virtual void save() {}

    bool available = false;
    Orvane::Reference* user = nullptr;
};
} // namespace Murkhollow
