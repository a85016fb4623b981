/*
 * Checks how the statistics store moves its values between memory and a binary file, which holds a
 * little-endian int32 count followed by that many int32 values. The tests write raw bytes, build a
 * store over them, then compare its values, change counter, log lines and the bytes left on disk.
 * The constructor loads and the destructor saves, so the scope around each store decides when the
 * file may be examined. The path comes from XDG_DATA_HOME, which the fixture points at its own
 * temporary folder before a test body runs.
 */
#include "game/play/LeaderboardsAPI_File.h"
#include "support/PlatformFixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace Murkhollow;

namespace
{
// Emits the lowest byte first whatever the host's byte order, so 55 becomes 37 00 00 00. The cast
// to unsigned keeps the shifts well defined for negative values: -1 becomes four FF bytes.
std::string leaderboard_int32_bytes(int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    std::string out;
    for (int i = 0; i < 4; i++)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return out;
}

class LeaderboardsAPI_FileTest : public TestSupport::PlatformFixture
{
protected:
    std::string folder() const { return temp / "Murkhollow"; }
    std::string path() const { return folder() + "/statistics.sav"; }

    // Replaces whatever the file held. The stream is a temporary that closes at the end of its
    // statement, so the bytes are on disk before a test builds its store.
    void write_statistics(const std::string& bytes)
    {
        std::filesystem::create_directories(folder());
        std::ofstream(path(), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string read_statistics() const
    {
        std::ifstream in(path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The start value -999 is one no test stores, so a getter that leaves its output alone shows
    // up as a mismatch.
    static int32_t stat(LeaderboardsAPI& store, int id)
    {
        int32_t value = -999;
        EXPECT_TRUE(store.get_stat_int(GameStatistics::key_of(id), &value));
        return value;
    }

    // Being a member, this is set before the test body creates a store, and it is built after the
    // base class that provides temp.
    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp.path()};
};
} // namespace

TEST_F(LeaderboardsAPI_FileTest, EveryEleventhChangeWritesTheFile)
{
    // A short file on purpose: the count says 2, so the other statistics have to start at 0.
    const std::string before =
        leaderboard_int32_bytes(2) + leaderboard_int32_bytes(4) + leaderboard_int32_bytes(6); // NumGames 4, LostGames 6
    write_statistics(before);
    LeaderboardsAPI_File store;
    EXPECT_EQ(LeaderboardsAPI::instance, &store);
    EXPECT_EQ(store.get_path(), path());
    EXPECT_FALSE(store.is_available());
    const int32_t one = 1;
    // Ten changes stay in memory only. The file must still hold its original 12 bytes and the
    // counter must stand at 10.
    for (int i = 0; i < 10; i++)
        store.add_stat_int("StepsTaken", &one);
    EXPECT_EQ(read_statistics(), before);
    EXPECT_EQ(store.get_changes(), 10);

    // The eleventh change triggers the save and returns the counter to 0. Values are kept as
    // integers, so 1234.9 is stored as 1234 and also reads back as 1234.0 through the float
    // getter.
    const float played = 1234.9f;
    store.set_stat_float("PlayedTime", &played);
    EXPECT_EQ(store.get_changes(), 0);
    // The save writes the full table, not just the two values that were loaded: a count of 55 and
    // 55 values, 224 bytes in all.
    std::string expected = leaderboard_int32_bytes(55);
    for (int id = 0; id < STATISTIC_COUNT; id++)
        expected += leaderboard_int32_bytes(id == 0 ? 4 : id == 1 ? 6 : id == 20 ? 10 : id == 29 ? 1234 : 0);
    EXPECT_EQ(read_statistics(), expected);
    // A leftover file of this name would mean that the save had not finished its work.
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

    float as_float = 0.0f;
    EXPECT_TRUE(store.get_stat_float("PlayedTime", &as_float));
    EXPECT_EQ(as_float, 1234.0f);

    // Scores and achievement reports have nowhere to go: no change, no file write.
    std::filesystem::remove(path());
    const int32_t score = 500;
    const float percent = 100.0f;
    store.submit_score("grp.mkh.points", &score, 0, 0);
    store.report_achievement("grp.mkh.000", &percent);
    EXPECT_EQ(store.get_changes(), 0);
    // The file was deleted before the two calls, so a save by either of them would have brought it
    // back.
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(LeaderboardsAPI_FileTest, AddsNeverWrap)
{
    struct AddCase
    {
        int32_t start;
        int32_t add;
        int32_t expected;
    };
    // A sum that does not fit is dropped whole, never clamped, so the start value stays. The
    // integer add also refuses a sum of exactly INT_MAX: 2147483640 + 6 is stored, while + 7 is
    // not.
    const AddCase INT_CASES[] = {
        {2147483640, 3, 2147483643},
        {2147483640, 6, 2147483646},
        {2147483640, 7, 2147483640}, // would reach 2147483647: dropped
        {2147483646, INT_MAX, 2147483646},
        {0, -5, -5},
        {INT_MIN, -1, INT_MIN},
        {-10, INT_MIN, -10},
    };
    LeaderboardsAPI_File store;
    for (const AddCase& c : INT_CASES)
    {
        SCOPED_TRACE(c.start);
        store.set_stat_int("GoldCollected", &c.start);
        store.add_stat_int("GoldCollected", &c.add);
        EXPECT_EQ(stat(store, StatisticId_GoldCollected), c.expected);
    }

    struct FloatCase
    {
        int32_t start;
        float add;
        int32_t expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The fraction is cut toward zero before the addition: 10 - 2.9 gives 10 - 2 = 8, where
    // cutting the sum 7.1 would give 7. Near the top the sum must not be formed in float, whose
    // steps there are 128 wide: 2147483520 + 127 has to give exactly 2147483647. Unlike the
    // integer add, this one may reach INT_MAX.
    const FloatCase FLOAT_CASES[] = {
        {10, 2.9f, 12},
        {10, -2.9f, 8},
        {10, nan, 10},
        {10, inf, 10},
        {10, -inf, 10},
        {0, 3e9f, 0},
        {2147483520, 127.0f, 2147483647},
        {2147483520, 128.0f, 2147483520},
        {-10, -3e9f, -10},
    };
    for (const FloatCase& c : FLOAT_CASES)
    {
        SCOPED_TRACE(c.add);
        store.set_stat_int("PlayedTime", &c.start);
        store.add_stat_float("PlayedTime", &c.add);
        EXPECT_EQ(stat(store, StatisticId_PlayedTime), c.expected);
    }
    // Setting follows the same rule as adding: a float that is not finite or lies outside int32
    // leaves the earlier 5 in place.
    const int32_t start = 5;
    for (float value : {nan, inf, 3e9f, -3e9f})
    {
        store.set_stat_int("PlayedTime", &start);
        store.set_stat_float("PlayedTime", &value);
        EXPECT_EQ(stat(store, StatisticId_PlayedTime), 5) << value;
    }

    // An unknown key changes statistic 0.
    const int32_t seven = 7;
    store.set_stat_int("NoSuchStatistic", &seven);
    EXPECT_EQ(stat(store, StatisticId_NumGames), 7);
}

TEST_F(LeaderboardsAPI_FileTest, LoadReadsOnlyWhatTheFileHolds)
{
    // Value i is 100 + i, so a value loaded into the wrong slot is told apart from the right one.
    auto values = [](int count)
    {
        std::string bytes;
        for (int i = 0; i < count; i++)
            bytes += leaderboard_int32_bytes(100 + i);
        return bytes;
    };
    struct LoadCase
    {
        const char* name;
        std::string bytes;
        int loaded;   // values 0..loaded-1 hold 100 + id, the rest 0
        bool damaged; // refused with one line and kept aside as statistics.sav.bad
    };
    // A sound file is exactly 4 * (1 + count) bytes long, with a count and values that are not
    // negative. A count above 55 is still sound: 60 values load as the first 55. One bad value
    // refuses the whole file, so the two good values before -4 are not kept either. The two-byte
    // strings pass their length because a zero byte would otherwise end the literal.
    const LoadCase CASES[] = {
        {"count 10", leaderboard_int32_bytes(10) + values(10), 10, false},
        {"count 60", leaderboard_int32_bytes(60) + values(60), 55, false},
        {"count 0", leaderboard_int32_bytes(0), 0, false},
        {"count -1", leaderboard_int32_bytes(-1) + values(55), 0, true},
        {"cut inside a value", leaderboard_int32_bytes(55) + values(3) + std::string("\x01\x02", 2), 0, true},
        {"count larger than the file", leaderboard_int32_bytes(55) + values(5), 0, true},
        {"more values than the count", leaderboard_int32_bytes(5) + values(6), 0, true},
        {"a negative value", leaderboard_int32_bytes(3) + values(2) + leaderboard_int32_bytes(-4), 0, true},
        {"cut inside the count", std::string("\x37\x00", 2), 0, true},
        {"empty", "", 0, true},
    };
    for (const LoadCase& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // With the earlier copy gone, this case's file gets the plain name again, and the
        // existence check below speaks for this case alone.
        std::filesystem::remove(path() + ".bad");
        write_statistics(c.bytes);
        logger.lines.clear();
        {
            // The checks on the loaded state sit inside this scope because the destructor rewrites
            // the file. It does so even with a change count of 0: the 44 bytes of "count 10" grow
            // to 224.
            LeaderboardsAPI_File store;
            EXPECT_EQ(store.get_changes(), 0);
            for (int id = 0; id < STATISTIC_COUNT; id++)
                EXPECT_EQ(stat(store, id), id < c.loaded ? 100 + id : 0) << "statistic " << id;
            EXPECT_EQ(logger.lines.size(), c.damaged ? 1u : 0u);
            EXPECT_EQ(std::filesystem::exists(path() + ".bad"), c.damaged);
            if (c.damaged)
            {
                EXPECT_NE(logger.lines[0].find("Refused damaged " + path()), std::string::npos) << logger.lines[0];
                std::ifstream aside(path() + ".bad", std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.bytes) << "kept as it was";
            }
        }
        // The store saves when it goes: a sound file, read back without a word.
        EXPECT_EQ(read_statistics().size(), 4u * (1 + STATISTIC_COUNT));
        logger.lines.clear();
        {
            LeaderboardsAPI_File again;
            EXPECT_EQ(stat(again, 0), c.loaded > 0 ? 100 : 0);
        }
        EXPECT_TRUE(logger.lines.empty());
        std::filesystem::remove(path());
    }
}

// Each damaged file met is kept beside those kept before it, none written over: the first as statistics.sav.bad, the
// later ones numbered. Each start between them saves a sound file again.
TEST_F(LeaderboardsAPI_FileTest, EveryDamagedFileIsKeptBesideTheEarlierOnes)
{
    // The three contents differ, so a copy that overwrote an earlier one would be noticed.
    const std::string damaged[] = {
        leaderboard_int32_bytes(-1),
        leaderboard_int32_bytes(3) + leaderboard_int32_bytes(1),
        std::string("\x37\x00", 2),
    };
    const std::string kept_as[] = {path() + ".bad", path() + ".bad.1", path() + ".bad.2"};
    for (size_t i = 0; i < std::size(damaged); ++i)
    {
        SCOPED_TRACE(i);
        write_statistics(damaged[i]);
        logger.lines.clear();
        {
            // Creating and destroying the store at once is the whole step: the constructor moves
            // the damaged file aside and the destructor writes a sound one.
            LeaderboardsAPI_File store;
        }
        ASSERT_EQ(logger.lines.size(), 1u);
        EXPECT_NE(logger.lines[0].find("kept as " + kept_as[i]), std::string::npos) << logger.lines[0];
        // Rereads the earlier copies too, since a later refusal could have replaced them.
        for (size_t earlier = 0; earlier <= i; ++earlier)
        {
            std::ifstream aside(kept_as[earlier], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged[earlier]) << kept_as[earlier];
        }
        EXPECT_FALSE(std::filesystem::exists(path() + ".bad." + std::to_string(i + 1)));
    }
}

TEST_F(LeaderboardsAPI_FileTest, SavedAtTheEndAndFailedSavesKeepCounting)
{
    {
        // One change is far below the eleven that trigger a save, so only the destructor can have
        // written the 3 read back below.
        LeaderboardsAPI_File store;
        const int32_t three = 3;
        store.add_stat_int("BossKills", &three);
    }
    EXPECT_EQ(LeaderboardsAPI::instance, nullptr);
    {
        LeaderboardsAPI_File store;
        EXPECT_EQ(stat(store, 22), 3);

        const std::string before = read_statistics();
        // Declared after the store and therefore destroyed before it: the folder is writable again
        // by the time the store's destructor saves. Swapping the two would lose the eleven adds.
        TestSupport::ReadOnlyFolder read_only(folder());
        // Some users, such as root, can write despite the folder's mode, and then the checks below
        // would prove nothing.
        ASSERT_FALSE(read_only.writable());
        const int32_t one = 1;
        // The eleventh add tries to save and fails. The counter stays at 11 instead of returning
        // to 0, the old file is untouched, and the values live on in memory: 3 + 11 = 14.
        for (int i = 0; i < 11; i++)
            store.add_stat_int("BossKills", &one);
        EXPECT_EQ(store.get_changes(), 11);
        EXPECT_EQ(read_statistics(), before);
        EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
    }
    LeaderboardsAPI_File store;
    EXPECT_EQ(stat(store, 22), 14); // saved by the destructor once the folder was writable again
}

// Only what a statistics file can hold is read, and only from a regular file: ten megabytes are refused at once with
// one line, and a pipe or a folder in the file's place is refused with one line instead of blocking or failing
// silently.
TEST_F(LeaderboardsAPI_FileTest, OnlyTheValuesOfARegularFileAreRead)
{
    const auto warnings = [this]
    {
        // Searching backwards from position 0 can only match at the start, so this counts the
        // lines that begin with "1:".
        return std::count_if(logger.lines.begin(), logger.lines.end(),
                             [](const std::string& line) { return line.rfind("1:", 0) == 0; });
    };
    {
        std::string bytes = leaderboard_int32_bytes(STATISTIC_COUNT);
        for (int i = 0; i < STATISTIC_COUNT; ++i)
            bytes += leaderboard_int32_bytes(i + 1);
        // The first 224 bytes alone would be a sound file whose statistic 0 is 1. Reading 0 below
        // therefore proves that the surplus refused the file, rather than being ignored.
        bytes.resize(10u * 1024u * 1024u, '\x7f');
        write_statistics(bytes);
        logger.lines.clear();
        const auto started = std::chrono::steady_clock::now();
        LeaderboardsAPI_File store;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        // Ten megabytes after 55 values are no statistics file: refused whole, as any file of the wrong size.
        EXPECT_EQ(stat(store, 0), 0);
        EXPECT_EQ(warnings(), 1);
        EXPECT_NE(logger.lines.back().find("Refused damaged"), std::string::npos) << logger.lines.back();
    }
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. They return
        // void, which ASSERT_EQ requires.
        void (*make)(const std::string& path);
    };
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a store
    // that simply opened the path would hang the test.
    const Case CASES[] = {
        {"a FIFO", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& at) { std::filesystem::create_directories(at); }},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        // The store of the block above saved a regular file here when it went, and mkfifo fails on
        // an existing path. remove_all also copes with a folder.
        std::filesystem::remove_all(path());
        c.make(path());
        logger.lines.clear();
        {
            LeaderboardsAPI_File store(path());
            EXPECT_EQ(stat(store, 0), 0);
            EXPECT_EQ(warnings(), 1);
            EXPECT_NE(logger.lines.front().find("not a regular file"), std::string::npos) << logger.lines.front();
            logger.lines.clear();
        }
        std::filesystem::remove_all(path());
    }
}
