/*
 * Covers two sides of the statistics: static lookups between lifetime ids, keys and display names,
 * and the per-game counters held by an instance. Bad input to a lookup gives a fixed fallback,
 * while the counts by name stop at INT_MAX.
 */
#include "game/data/GameStatistics.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Murkhollow;

TEST(GameStatisticsTest, KeysAndNamesOfTheLifetimeStatistics)
{
    struct KeyCase
    {
        const char* key;
        int id;
    };
    // An unknown key gives 0, which is also the id of NumGames, so the result alone can't tell a
    // caller that a key was wrong.
    const KeyCase CASES[] = {
        {"NumGames", 0},        {"GoldCollected", 15}, {"PlayedTime", 29},
        {"FinishInRothar", 53}, {"ChooseRothar", 54}, // the last one
        {"numgames", 0},        {"choosemansion", 0},  {"", 0},
        {"ChooseRothar ", 0}, // exact matches only
    };
    for (const KeyCase& c : CASES)
        EXPECT_EQ(GameStatistics::id_of_key(c.key), c.id) << c.key;
    // Every key maps back to its own id.
    for (int id = 0; id < STATISTIC_COUNT; id++)
        EXPECT_EQ(GameStatistics::id_of_key(GameStatistics::key_of(id)), id);

    EXPECT_EQ(GameStatistics::key_of(55), "NONE");
    EXPECT_EQ(GameStatistics::key_of(-1), "NONE");
    EXPECT_EQ(GameStatistics::display_name(0), "Games Started");
    EXPECT_EQ(GameStatistics::display_name(54), "Games in Rothar");
    // Ids 46 to 50 and 53 have working keys but no display name; 55 and -1 lie outside the table
    // and give the same text.
    for (int id : {46, 47, 48, 49, 50, 53, 55, -1})
        EXPECT_EQ(GameStatistics::display_name(id), "??") << id;
}

TEST(GameStatisticsTest, CountersOfTheGameInProgress)
{
    GameStatistics statistics;
    statistics.counters[GameCounter_GoldCollected] = 250.0f;
    statistics.increment_named("rat");
    statistics.increment_named("rat");
    statistics.set_named("bat", 5);
    // Two increments of rat plus the 5 set for bat.
    EXPECT_EQ(statistics.named_total(), 7);

    statistics.reset();
    EXPECT_EQ(statistics.counters[GameCounter_GoldCollected], 0.0f);
    ASSERT_EQ(statistics.named.size(), 2u); // the names stay
    EXPECT_EQ(statistics.named.at("rat"), 0);
    EXPECT_EQ(statistics.named_total(), 0);

    // Neither a counter nor the total wraps.
    statistics.set_named("rat", INT_MAX);
    statistics.increment_named("rat");
    EXPECT_EQ(statistics.named.at("rat"), INT_MAX);
    statistics.set_named("bat", INT_MAX);
    // Both names hold INT_MAX here, so a plain int sum would overflow.
    EXPECT_EQ(statistics.named_total(), INT_MAX);

    // The unit brings its own leading space, so it can follow a number directly.
    EXPECT_EQ(GameStatistics::counter_unit(GameCounter_Walked), " m");
    EXPECT_EQ(GameStatistics::counter_unit(GameCounter_Turns), "");
    EXPECT_EQ(GameStatistics::counter_name(GameCounter_GhostsKilled), "Ghosts Killed");
    EXPECT_EQ(GameStatistics::counter_name(10), "Unknown");
    EXPECT_EQ(GameStatistics::counter_name(-1), "Unknown");
}
