#include "engine/core/Random.h"
#include "engine/core/LogManager.h"
#include "engine/core/SFMT19937.h"
#include "engine/core/iLogger.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
struct RandomLogger : iLogger
{
    std::vector<std::string> lines;
    RandomLogger() { owned_by_manager = false; }
    void write(int level, const std::string& text) override { lines.push_back(std::to_string(level) + ":" + text); }
};

// Every case starts from a known seed, so counts below are reproducible and a failure can be replayed.
class RandomTest : public testing::Test
{
protected:
    void SetUp() override
    {
        random_set_seed(20261214);
        manager.add_logger(&logger);
    }

    // The next raw output of the global generator: tells whether a call consumed a draw.
    static uint32_t next_raw() { return random_generator().gen_rand32(); }

    RandomLogger logger; // declared first: the manager reads its loggers while it goes away
    LogManager manager;
};
} // namespace

TEST_F(RandomTest, IntegerRangesIncludeBothEndsAndNothingElse)
{
    struct RangeCase
    {
        int a;
        int b;
    };
    const RangeCase CASES[] = {
        {0, 1}, {-3, 3}, {10, 12}, {-7, -5}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3},
    };
    for (const RangeCase& c : CASES)
    {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i)
        {
            const int value = random_int(c.a, c.b);
            ASSERT_GE(value, c.a);
            ASSERT_LE(value, c.b);
            ++seen[value];
        }
        EXPECT_EQ(seen.size(), size_t(int64_t(c.b) - c.a + 1)); // every value, both ends included
    }
    for (int i = 0; i < 1000; ++i)
    {
        const int value = random_int(INT_MIN, INT_MAX); // the full range must neither overflow nor stall
        (void)value;
    }
}

TEST_F(RandomTest, EmptyOrReversedIntegerRangeGivesFirstEndWithoutDraw)
{
    struct DegenerateCase
    {
        int a;
        int b;
    };
    const DegenerateCase CASES[] = {{5, 5}, {7, 3}, {INT_MAX, INT_MIN}};
    for (const DegenerateCase& c : CASES)
    {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        random_set_seed(1);
        const uint32_t expected_next = next_raw();
        random_set_seed(1);
        EXPECT_EQ(random_int(c.a, c.b), c.a);
        EXPECT_EQ(next_raw(), expected_next);
    }
}

// A range of 3 * 2^30 values is where a plain modulo of a 32-bit draw shows: its lowest 2^30 values would come
// up half of the time instead of a third.
TEST_F(RandomTest, IntegerDrawIsUnbiasedForRangesThatDoNotDivideTwoToThe32)
{
    const int low = INT_MIN;
    const int high = (1 << 30) - 1;
    ASSERT_EQ(int64_t(high) - int64_t(low) + 1, int64_t(3) << 30);
    const int first_third_end = INT_MIN + (1 << 30);
    const int draws = 60000;
    int in_first_third = 0;
    for (int i = 0; i < draws; ++i)
    {
        if (random_int(low, high) < first_third_end)
            ++in_first_third;
    }
    EXPECT_NEAR(double(in_first_third) / draws, 1.0 / 3.0, 0.015);
}

TEST_F(RandomTest, FloatStaysBetweenTheEndsInEitherOrder)
{
    struct FloatCase
    {
        float a;
        float b;
    };
    const FloatCase CASES[] = {{0.0f, 1.0f}, {-3.5f, 2.25f}, {0.1f, 0.3f}, {10.0f, -10.0f}, {1e6f, 1e6f + 1.0f}};
    for (const FloatCase& c : CASES)
    {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        const float low = std::fmin(c.a, c.b);
        const float high = std::fmax(c.a, c.b);
        float smallest = high;
        float largest = low;
        for (int i = 0; i < 5000; ++i)
        {
            const float value = random_float(c.a, c.b);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            smallest = std::fmin(smallest, value);
            largest = std::fmax(largest, value);
        }
        // Spread over the range, not stuck near one end.
        EXPECT_LE(smallest, low + (high - low) * 0.01f);
        EXPECT_GE(largest, high - (high - low) * 0.01f);
    }
    EXPECT_EQ(random_float(4.0f, 4.0f), 4.0f);
}

TEST_F(RandomTest, ChanceHonoursCertaintiesAndProbability)
{
    const float NAN_P = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_FALSE(random_chance(0.0f));
        ASSERT_FALSE(random_chance(-0.5f));
        ASSERT_FALSE(random_chance(NAN_P));
        ASSERT_TRUE(random_chance(1.0f));
        ASSERT_TRUE(random_chance(3.0f));
    }
    struct ChanceCase
    {
        float p;
    };
    const ChanceCase CASES[] = {{0.25f}, {0.5f}, {0.9f}, {0.01f}};
    for (const ChanceCase& c : CASES)
    {
        SCOPED_TRACE(c.p);
        const int draws = 100000;
        int hits = 0;
        for (int i = 0; i < draws; ++i)
            hits += random_chance(c.p) ? 1 : 0;
        EXPECT_NEAR(double(hits) / draws, c.p, 0.008);
    }
}

TEST_F(RandomTest, WeightedIndexFollowsTheWeights)
{
    const int weights[3] = {0, 3, 1};
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 40000; ++i)
    {
        const int index = random_weighted_index(weights, 3);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++counts[index];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_NEAR(double(counts[1]) / counts[2], 3.0, 0.2);
    EXPECT_TRUE(logger.lines.empty());
}

// Uneven weights make the alias table pair slots with aliases that are themselves split; every index must still
// come out in proportion.
TEST_F(RandomTest, WeightedIndexIsProportionalForUnevenWeights)
{
    const int weights[6] = {1, 0, 7, 2, 40, 10};
    const int total = 60;
    const int draws = 120000;
    int counts[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < draws; ++i)
        ++counts[random_weighted_index(weights, 6)];
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(double(counts[i]) / draws, double(weights[i]) / total, 0.006);
    }
}

TEST_F(RandomTest, SingleWeightGivesZeroWithoutDraw)
{
    const int weight = 42;
    random_set_seed(3);
    const uint32_t expected_next = next_raw();
    random_set_seed(3);
    EXPECT_EQ(random_weighted_index(&weight, 1), 0);
    EXPECT_EQ(next_raw(), expected_next);

    const int one_positive[4] = {0, 0, 5, 0};
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(random_weighted_index(one_positive, 4), 2);
}

TEST_F(RandomTest, RefusedWeightsLogOneLineAndGiveZero)
{
    struct RefusedCase
    {
        std::vector<int> weights;
        const char* line;
    };
    const RefusedCase CASES[] = {
        {{0, 0, 0}, "0:RandomSelect: Zero total weight"},
        {{}, "0:RandomSelect: Zero total weight"},
        {{INT_MAX, 1}, "0:RandomSelect: Overflow"},
        {{INT_MAX / 2 + 1, INT_MAX / 2 + 1, 0}, "0:RandomSelect: Overflow"},
        {{4, -1, 2}, "0:RandomSelect: Illegal weight"},
    };
    for (const RefusedCase& c : CASES)
    {
        SCOPED_TRACE(c.line);
        logger.lines.clear();
        EXPECT_EQ(random_weighted_index(c.weights.data(), int(c.weights.size())), 0);
        EXPECT_EQ(logger.lines, std::vector<std::string>({c.line}));

        logger.lines.clear();
        std::vector<int> picks = {9, 9};
        random_weighted_picks(picks, 4, c.weights.data(), int(c.weights.size()));
        EXPECT_EQ(picks, std::vector<int>({0, 0, 0, 0}));
        EXPECT_EQ(logger.lines, std::vector<std::string>({c.line}));
    }
    EXPECT_EQ(random_weighted_index(nullptr, 3), 0);
}

TEST_F(RandomTest, LargeWeightsNearTheLimitStillPickProportionally)
{
    const int weights[2] = {INT_MAX / 4 * 3, INT_MAX / 4};
    const int draws = 40000;
    int first = 0;
    for (int i = 0; i < draws; ++i)
        first += random_weighted_index(weights, 2) == 0 ? 1 : 0;
    EXPECT_NEAR(double(first) / draws, 0.75, 0.015);
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(RandomTest, WeightedPicksReplaceTheListAndFollowTheWeights)
{
    const int weights[3] = {0, 3, 1};
    std::vector<int> picks = {7, 7, 7};
    std::vector<int>& result = random_weighted_picks(picks, 8000, weights, 3);
    EXPECT_EQ(&result, &picks);
    ASSERT_EQ(picks.size(), 8000u);
    int counts[3] = {0, 0, 0};
    for (int pick : picks)
    {
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        ++counts[pick];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_NEAR(double(counts[1]) / counts[2], 3.0, 0.35);

    random_weighted_picks(picks, 0, weights, 3);
    EXPECT_TRUE(picks.empty());
}

// Picks in draw order: the same seed gives the same list as the same number of single picks.
TEST_F(RandomTest, WeightedPicksMatchRepeatedSinglePicks)
{
    const int weights[5] = {5, 1, 0, 3, 8};
    random_set_seed(99);
    std::vector<int> singles;
    for (int i = 0; i < 50; ++i)
        singles.push_back(random_weighted_index(weights, 5));
    random_set_seed(99);
    std::vector<int> picks;
    random_weighted_picks(picks, 50, weights, 5);
    EXPECT_EQ(picks, singles);
}

TEST_F(RandomTest, SameSeedReplaysEveryFunction)
{
    const int weights[3] = {2, 5, 1};
    auto run = [&weights]()
    {
        std::vector<double> values;
        std::vector<int> picks;
        for (int i = 0; i < 50; ++i)
        {
            values.push_back(random_int(-100, 100));
            values.push_back(random_float(0.0f, 10.0f));
            values.push_back(random_chance(0.5f) ? 1.0 : 0.0);
            values.push_back(random_weighted_index(weights, 3));
            random_weighted_picks(picks, 3, weights, 3);
            values.insert(values.end(), picks.begin(), picks.end());
        }
        return values;
    };
    random_set_seed(555);
    const std::vector<double> first = run();
    random_set_seed(555);
    EXPECT_EQ(run(), first);
    random_set_seed(556);
    EXPECT_NE(run(), first);
}

// A loop's own hold on the generator draws what the global functions draw, for every kind of range and chance,
// across block ends (a few thousand draws cross several), and hands the place back and forth with them.
TEST_F(RandomTest, HeldDrawsMatchTheGlobalFunctions)
{
    struct Draw
    {
        int a;
        int b;
        float p; // a chance when a > b
    };
    const Draw DRAWS[] = {
        {0, 100, 0.0f},
        {1, 58, 0.0f},
        {5, 5, 0.0f},
        {9, 2, 0.5f},
        {9, 2, 0.0f},
        {9, 2, 1.0f},
        {9, 2, 0.3f},
        {9, 2, std::numeric_limits<float>::quiet_NaN()},
        {INT_MIN, INT_MAX, 0.0f},
        {0, 2000000000, 0.0f}, // rejected now and then
        {-7, 3, 0.0f},
        {9, 2, 0.999f},
    };
    const auto global = [](const Draw& d) -> long long
    { return d.a > d.b ? (random_chance(d.p) ? 1 : 0) : random_int(d.a, d.b); };
    const auto held = [](RandomDraws& draws, const Draw& d) -> long long
    { return d.a > d.b ? (draws.chance(d.p) ? 1 : 0) : draws.random_int(d.a, d.b); };
    for (const uint32_t seed : {1u, 7u, 20261214u})
    {
        SCOPED_TRACE(seed);
        random_set_seed(seed);
        std::vector<long long> expected;
        for (int round = 0; round < 400; ++round)
            for (const Draw& d : DRAWS)
                expected.push_back(global(d));
        expected.push_back(next_raw());

        random_set_seed(seed);
        std::vector<long long> got;
        {
            RandomDraws draws;
            for (int round = 0; round < 400; ++round)
            {
                for (const Draw& d : DRAWS)
                {
                    // Every third draw goes through the global functions, the place handed over around it.
                    if ((round + got.size()) % 3 == 0)
                    {
                        draws.store();
                        got.push_back(global(d));
                        draws.load();
                    }
                    else
                    {
                        got.push_back(held(draws, d));
                    }
                }
            }
        }
        got.push_back(next_raw()); // the place was given back when the hold ended
        EXPECT_EQ(got, expected);
    }
}

// Before anything seeds it, the inline draw finds a used-up generator: the first draw of each kind seeds the global
// generator from the system and is then drawn from it, in range, and the draws after it come from it too.
TEST_F(RandomTest, FirstDrawBeforeAnySeedingSeedsTheGlobalGenerator)
{
    struct Case
    {
        const char* name;
        bool (*first_draw)();
    };
    const Case CASES[] = {
        {"random_int", [] { return random_int(3, 9) >= 3 && random_int(3, 9) <= 9; }},
        {"random_chance", [] { return random_chance(0.5f) || true; }},
        {"random_float", [] { return random_float(1.0f, 2.0f) >= 1.0f; }},
    };
    SFMT19937 used_up{SFMT19937::UsedUp{}};
    uint32_t ignored = 0;
    EXPECT_FALSE(used_up.next_in_block(ignored));
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        RandomDetail::seeded = nullptr;
        RandomDetail::drawn = &used_up;
        EXPECT_TRUE(c.first_draw());
        ASSERT_NE(RandomDetail::seeded, nullptr);
        EXPECT_EQ(RandomDetail::drawn, RandomDetail::seeded);
        EXPECT_EQ(&random_generator(), RandomDetail::seeded);
        EXPECT_FALSE(used_up.next_in_block(ignored)) << "nothing was drawn from the used-up generator";
    }
    random_set_seed(20261214);
}
