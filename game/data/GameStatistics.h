#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace Murkhollow
{
// Counters of the game in progress, by index into GameStatistics::counters.
enum GameCounter : int
{
    GameCounter_Turns = 0,
    GameCounter_Walked = 1,
    GameCounter_FoodConsumed = 2,
    GameCounter_GoldCollected = 3,
    GameCounter_TrapsTriggered = 4,
    GameCounter_ObjectsBroken = 5,
    GameCounter_MousePressed = 6,
    GameCounter_QuestsCompleted = 7,
    GameCounter_BossKilled = 8,
    GameCounter_GhostsKilled = 9,
};
constexpr int GAME_COUNTER_COUNT = 10;

// The lifetime statistics kept by the statistics store, by number. The numbers index statistics.sav, so they
// must not change.
enum StatisticId : int
{
    StatisticId_NumGames = 0,
    StatisticId_LostGames = 1,
    StatisticId_FinishEasy = 2,
    StatisticId_FinishNormal = 3,
    StatisticId_FinishHard = 4,
    StatisticId_GoldCollected = 15,
    StatisticId_MonstersKilled = 16,
    StatisticId_PlayedTime = 29,
    StatisticId_FinishHell = 30,
    StatisticId_ChooseRothar = 54,
};
constexpr int STATISTIC_COUNT = 55;

// The counters of the game in progress, owned by the Profile and stored in the save game, and the names of the
// lifetime statistics (their persistent keys and display names).
class GameStatistics
{
public:
    GameStatistics() = default;
    virtual ~GameStatistics() = default;

    // Every counter to 0; the named counters keep their names with the value 0.
    void reset();
    void set_named(const std::string& key, int32_t value);
    void increment_named(const std::string& key);
    // Sum of the named counters (the run's kills), in 64 bits and held to the int32 range.
    int32_t named_total() const;

    // Translated GameCounter name; "Unknown" for any other index.
    static std::string counter_name(int index);
    // " m" for the distance walked, "" for the others.
    static std::string counter_unit(int index);
    // The persistent key of a statistic; "NONE" for any other number.
    static std::string key_of(int id);
    // The id of a key, compared exactly; any other text gives 0 (NumGames).
    static int id_of_key(const std::string& key);
    // Translated display name; "??" where a statistic has none and for any other number.
    static std::string display_name(int id);

    float counters[GAME_COUNTER_COUNT] = {};
    std::map<std::string, int32_t> named; // per-name counters: the run's kills by monster name
};
} // namespace Murkhollow
