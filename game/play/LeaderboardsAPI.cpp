/*
 * Publishes the current statistics store through a static pointer and supplies defaults that do
 * nothing. Construction sets the pointer, and count_statistic() goes through it to the virtual
 * add_stat_int(), so a derived store receives the call.
 */
#include "game/play/LeaderboardsAPI.h"
#include "engine/core/Reference.h"

namespace Murkhollow
{
LeaderboardsAPI* LeaderboardsAPI::instance = nullptr;

void LeaderboardsAPI::count_statistic(const std::string& key)
{
    if (instance == nullptr)
        return;
    // The add methods take their amount by address, so the 1 needs a variable.
    const int32_t one = 1;
    instance->add_stat_int(key, &one);
}

LeaderboardsAPI::LeaderboardsAPI()
{
    instance = this;
}

LeaderboardsAPI::~LeaderboardsAPI()
{
    // A store built later has taken over instance, and destroying the older one must not clear it.
    if (instance == this)
        instance = nullptr;
}

void LeaderboardsAPI::report_achievement(const std::string&, const float*)
{
}

bool LeaderboardsAPI::get_stat_float(const std::string&, float*)
{
    return false;
}

// out stays untouched, so a caller may read it only after true.
bool LeaderboardsAPI::get_stat_int(const std::string&, int32_t*)
{
    return false;
}

void LeaderboardsAPI::set_stat_float(const std::string&, const float*)
{
}

void LeaderboardsAPI::set_stat_int(const std::string&, const int32_t*)
{
}

void LeaderboardsAPI::add_stat_float(const std::string&, const float*)
{
}

void LeaderboardsAPI::add_stat_int(const std::string&, const int32_t*)
{
}

void LeaderboardsAPI::submit_score(const std::string&, const int32_t*, int32_t, int32_t)
{
}

std::string LeaderboardsAPI::user_name() const
{
    return user ? user->get_name() : "";
}

void LeaderboardsAPI::set_user(Orvane::Reference* new_user)
{
    user = new_user;
}

void LeaderboardsAPI::clear_user()
{
    user = nullptr;
}
} // namespace Murkhollow
