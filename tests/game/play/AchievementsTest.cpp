/*
 * Exercises achievement counters from progress through unlocking to the save file and back.
 * Constructing an Achievements loads stats.sav from a temporary folder, so the tests write bytes
 * there first, build the object, then look at its counters. An unlock fans out to a banner in the
 * pop-up, a report in the store and a save, and the fixture records or exposes all three. Other
 * tests feed the loader damaged files, a FIFO and a folder that can't be written.
 */
#include "game/play/Achievements.h"
#include "game/data/Localization.h"
#include "game/gui/AchievementPopUp.h"
#include "game/play/LeaderboardsAPI.h"
#include "support/PlatformFixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Murkhollow;

namespace
{
// Lowest byte first, whatever the host's byte order: 26 gives 1A 00 00 00. The value is made
// unsigned before shifting, so -3 gives FD FF FF FF.
std::string int32_bytes(int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    std::string out;
    for (int i = 0; i < 4; i++)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return out;
}

// A statistics store that keeps what it is told about achievements.
class ReportingStore : public LeaderboardsAPI
{
public:
    // A null percent is kept as -1, which can't be confused with the 100 that an unlock reports.
    void report_achievement(const std::string& id, const float* percent) override
    {
        reports.push_back(id);
        percents.push_back(percent ? *percent : -1.0f);
    }
    std::vector<std::string> reports;
    std::vector<float> percents;
};

// The save folder in a temporary user folder, a store that records reports, and a pop-up that is never
// initialised, so that every banner request stays in its queue to be looked at.
class AchievementsTest : public TestSupport::PlatformFixture
{
protected:
    std::string folder() const { return temp / "Murkhollow"; }
    std::string path() const { return folder() + "/stats.sav"; }

    // The folder is made first because ofstream doesn't create directories. The stream is a
    // temporary, so it is closed, and the bytes written out, by the end of its statement.
    void write_file(const std::string& bytes)
    {
        std::filesystem::create_directories(folder());
        std::ofstream(path(), std::ios::binary) << bytes;
    }
    std::string read_file() const
    {
        std::ifstream in(path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Builds the expected file: the count, then one value per achievement, with 0 for those beyond
    // the end of currents. With 26 achievements that is 4 + 26 * 4 = 108 bytes, and an empty list
    // gives a complete file of zeros.
    static std::string file_of(const std::vector<int32_t>& currents)
    {
        std::string bytes = int32_bytes(ACHIEVEMENT_COUNT);
        for (int32_t id = 0; id < ACHIEVEMENT_COUNT; id++)
            bytes += int32_bytes(id < static_cast<int32_t>(currents.size()) ? currents[id] : 0);
        return bytes;
    }

    // Declared before the store and the pop-up and ready before a test body runs, since the save
    // path is derived from this variable.
    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp.path()};
    ReportingStore store;
    AchievementPopUp pop_up;
};
} // namespace

TEST_F(AchievementsTest, GoldUnlocksOnceWithOneBannerOneReportAndOneSave)
{
    Achievements achievements;
    EXPECT_EQ(Achievements::instance, &achievements);
    EXPECT_EQ(achievements.get_path(), path());

    // One short of the target of 500000, so the next single coin is what unlocks it.
    achievements.add_progress(Achievement_Pick500kGold, 499999);
    EXPECT_FALSE(achievements.is_unlocked(Achievement_Pick500kGold));
    EXPECT_TRUE(pop_up.get_pending().empty());
    EXPECT_FALSE(std::filesystem::exists(path())); // only unlocks write the file

    achievements.add_progress(Achievement_Pick500kGold, 1);
    EXPECT_TRUE(achievements.is_unlocked(Achievement_Pick500kGold));
    ASSERT_EQ(pop_up.get_pending().size(), 1u);
    EXPECT_EQ(pop_up.get_pending()[0].text, "Pick 500k Gold");
    EXPECT_EQ(pop_up.get_pending()[0].sheet, "achievements");
    EXPECT_EQ(pop_up.get_pending()[0].image, "achiev_15_on");
    EXPECT_EQ(store.reports, (std::vector<std::string>{"grp.mkh.015"}));
    EXPECT_EQ(store.percents, (std::vector<float>{100.0f}));
    std::vector<int32_t> currents(ACHIEVEMENT_COUNT, 0);
    currents[15] = 500000;
    EXPECT_EQ(read_file(), file_of(currents));

    // An unlocked counter is done: no change, no banner, no report, no write.
    std::filesystem::remove(path());
    achievements.add_progress(Achievement_Pick500kGold, 7);
    achievements.increment(Achievement_Pick500kGold);
    EXPECT_EQ(achievements.get_counter(Achievement_Pick500kGold).current, 500000);
    EXPECT_EQ(pop_up.get_pending().size(), 1u);
    EXPECT_EQ(store.reports.size(), 1u);
    // The file was deleted just above, so a save by either call would have brought it back.
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(AchievementsTest, FiftyQuestsUnlockOnTheFiftieth)
{
    Achievements achievements;
    for (int i = 0; i < 49; i++)
        achievements.increment(Achievement_Complete50Quests);
    EXPECT_FALSE(achievements.is_unlocked(Achievement_Complete50Quests));
    EXPECT_TRUE(store.reports.empty());
    achievements.increment(Achievement_Complete50Quests);
    EXPECT_TRUE(achievements.is_unlocked(Achievement_Complete50Quests));
    EXPECT_EQ(achievements.get_counter(Achievement_Complete50Quests).current, 50);
    EXPECT_EQ(store.reports, (std::vector<std::string>{"grp.mkh.012"}));
}

TEST_F(AchievementsTest, ProgressAddsInSixtyFourBitsAndStopsAtTheInt32Limits)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> amounts;
        int32_t expected;
        bool unlocked;
    };
    // In 32 bits the first sum would wrap to a negative counter that never reaches its target.
    const Case CASES[] = {
        {"wrap past the top", {10, INT32_MAX}, INT32_MAX, true},
        {"exactly the limit", {INT32_MAX}, INT32_MAX, true},
        {"wrap past the bottom", {-10, INT32_MIN}, INT32_MIN, false},
        {"back up from the bottom", {INT32_MIN, 600000}, INT32_MIN + 600000, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Achievements achievements;
        // The store outlives the rounds, so earlier reports are dropped to let the count below
        // cover this round alone.
        store.reports.clear();
        for (int32_t amount : c.amounts)
            achievements.add_progress(Achievement_Pick500kGold, amount);
        // In the first case 10 + 2147483647 is 2147483657, which is held at 2147483647. In the
        // last, the counter climbs from -2147483648 to -2146883648: more than a full target was
        // added, yet it stays locked.
        EXPECT_EQ(achievements.get_counter(Achievement_Pick500kGold).current, c.expected);
        EXPECT_EQ(achievements.is_unlocked(Achievement_Pick500kGold), c.unlocked);
        EXPECT_EQ(store.reports.size(), c.unlocked ? 1u : 0u);
        // The unlocking cases save their counter. Left in place, that file would be loaded by the
        // next round's Achievements, which would then start already unlocked.
        std::filesystem::remove(path());
    }
}

TEST_F(AchievementsTest, UnlockingReportsTheServiceIdsWithSixteenAndSeventeenCrossed)
{
    struct Case
    {
        AchievementId id;
        const char* report;
        const char* image;
    };
    // The image follows the achievement's own number while the report may not: image 16 goes with
    // report 017 and image 17 with 016. The rows for 0 and 25 show both numbers agreeing at the
    // two ends of the range.
    const Case CASES[] = {
        {Achievement_BeatGameHell, "grp.mkh.017", "achiev_16_on"},
        {Achievement_ListenClosely, "grp.mkh.016", "achiev_17_on"},
        {Achievement_BeatGameEasy, "grp.mkh.000", "achiev_0_on"},
        {Achievement_BeatRotharMansion, "grp.mkh.025", "achiev_25_on"},
    };
    Achievements achievements;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.report);
        achievements.increment(c.id);
        ASSERT_FALSE(store.reports.empty());
        EXPECT_EQ(store.reports.back(), c.report);
        EXPECT_EQ(pop_up.get_pending().back().image, c.image);
    }
    // Numbers that are no achievement change nothing and report nothing.
    for (int32_t id : {-1, 26, INT32_MIN})
    {
        // The ids lie just below the range, just past the last valid one, 25, and at the far
        // negative extreme. All three ways of changing a counter are tried on them.
        achievements.increment(id);
        achievements.add_progress(id, 5);
        achievements.unlock(id);
        EXPECT_EQ(achievement_name(id), "UNKNOWN");
        EXPECT_EQ(achievements.get_counter(id).target, 0);
    }
    // Four reports came from the four cases above, so the invalid ids added none.
    EXPECT_EQ(store.reports.size(), 4u);
}

TEST_F(AchievementsTest, TheFileIsReadWithinItsBounds)
{
    struct Case
    {
        const char* what;
        // Held as a std::string because the contents include zero bytes. The cut-short count
        // passes its length of 2 explicitly, or the literal would end at its zero byte.
        std::string bytes;
        std::vector<int32_t> expected; // counters 0.. in order, the rest 0
    };
    std::string thirty = int32_bytes(30);
    std::vector<int32_t> first26;
    for (int32_t i = 0; i < 30; i++)
    {
        // Values run from 1 to 30, so a counter read from the wrong slot shows up as a wrong
        // number.
        thirty += int32_bytes(i + 1);
        if (i < 26)
            first26.push_back(i + 1);
    }
    std::string ten = int32_bytes(10);
    for (int32_t i = 0; i < 10; i++)
        ten += int32_bytes(7);
    // A damaged file (its size disagrees with its count, or a counter is negative) is refused whole, logged once and
    // kept aside as stats.sav.bad; the next save is a sound file.
    const Case CASES[] = {
        {"count 30: the first 26", thirty, first26},
        {"count 10: the rest stay 0", ten, std::vector<int32_t>(10, 7)},
        {"a negative count", int32_bytes(-3) + int32_bytes(5), {}},
        {"a value cut short", int32_bytes(26) + int32_bytes(4) + int32_bytes(9) + "\x01\x02", {}},
        {"fewer values than the count", int32_bytes(26) + int32_bytes(4) + int32_bytes(9), {}},
        {"a negative counter", int32_bytes(2) + int32_bytes(4) + int32_bytes(-9), {}},
        {"a count cut short", std::string("\x1a\x00", 2), {}},
        {"an empty file", "", {}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        // Clears the copy set aside by an earlier round, so that its presence below speaks for
        // this one.
        std::filesystem::remove(path() + ".bad");
        write_file(c.bytes);
        logger.lines.clear();
        Achievements achievements;
        for (int32_t id = 0; id < ACHIEVEMENT_COUNT; id++)
        {
            const int32_t expected = id < static_cast<int32_t>(c.expected.size()) ? c.expected[id] : 0;
            EXPECT_EQ(achievements.get_counter(id).current, expected) << "achievement " << id;
        }
        // An empty expected list marks a damaged file; this works because both sound cases expect
        // at least one value.
        const bool damaged = c.expected.empty();
        EXPECT_EQ(logger.lines.size(), damaged ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(path() + ".bad"), damaged);
        if (damaged)
        {
            std::ifstream aside(path() + ".bad", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.bytes) << "kept as it was";
            // Saving after a refusal writes the full set of zeros, with nothing carried over from
            // the damaged bytes.
            ASSERT_TRUE(achievements.save());
            EXPECT_EQ(read_file(), file_of({}));
        }
    }
    // Targets are not stored: the file can neither lower nor raise them.
    write_file(file_of(std::vector<int32_t>(ACHIEVEMENT_COUNT, 1)));
    Achievements loaded;
    EXPECT_EQ(loaded.get_counter(Achievement_Pick500kGold).target, 500000);
    // The file holds counts and no unlock flags, so the state follows from count and target: a
    // stored 1 is short of 50 quests but enough for the boss.
    EXPECT_FALSE(loaded.is_unlocked(Achievement_Complete50Quests));
    EXPECT_TRUE(loaded.is_unlocked(Achievement_BeatBoss));
}

TEST_F(AchievementsTest, LoadStartsFromZeroAndAMissingFileLeavesZeros)
{
    Achievements achievements;
    // Progress below the target isn't saved, so the load that follows finds no file and must clear
    // the 1234 itself.
    achievements.add_progress(Achievement_Pick500kGold, 1234);
    achievements.load();
    EXPECT_EQ(achievements.get_counter(Achievement_Pick500kGold).current, 0);

    // The 3 sits in slot 12, the fifty quests counter. The gold slot holds 0, so gold reading 0
    // afterwards shows that loading replaces the counters in memory and doesn't add to them.
    write_file(file_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    achievements.add_progress(Achievement_Pick500kGold, 1234);
    achievements.load();
    EXPECT_EQ(achievements.get_counter(Achievement_Pick500kGold).current, 0);
    EXPECT_EQ(achievements.get_counter(Achievement_Complete50Quests).current, 3);
}

// The window once never reached the press-start screen with a FIFO in the file's place.
TEST_F(AchievementsTest, AFifoInTheFilesPlaceIsRefusedAtOnce)
{
    std::filesystem::create_directories(folder());
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears. If that happened here,
    // SIGALRM would end the process after 20 seconds instead of leaving the run hanging; alarm(0)
    // cancels it once the constructor returns.
    alarm(20);
    Achievements achievements;
    alarm(0);
    EXPECT_EQ(achievements.get_counter(Achievement_BeatBoss).current, 0);
    EXPECT_EQ(std::count_if(logger.lines.begin(), logger.lines.end(),
                            [&](const std::string& line) { return line.find(path()) != std::string::npos; }),
              1);
}

TEST_F(AchievementsTest, AFailedSaveLogsAndKeepsTheOldFileAndTheCounters)
{
    // Slot 12 starts at 49, so a single increment unlocks it and triggers the save.
    write_file(file_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 49}));
    const std::string before = read_file();
    Achievements achievements;
    {
        TestSupport::ReadOnlyFolder read_only(folder());
        // The test stops here if the folder still accepts writes, because the checks below depend
        // on the save failing.
        ASSERT_FALSE(read_only.writable());
        achievements.increment(Achievement_Complete50Quests); // unlocks and tries to save
        EXPECT_TRUE(logger.has("0:Error saving Achievements to " + path())) << testing::PrintToString(logger.lines);
        EXPECT_EQ(read_file(), before);
        // A failed save must not leave its temporary file behind either.
        EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
    }
    // The unlock survives in memory, so once the folder is writable again a plain save is enough
    // to store the 50.
    EXPECT_TRUE(achievements.is_unlocked(Achievement_Complete50Quests));
    ASSERT_TRUE(achievements.save());
    Achievements reloaded;
    EXPECT_EQ(reloaded.get_counter(Achievement_Complete50Quests).current, 50);
}

TEST_F(AchievementsTest, TheBannerShowsTheTranslatedName)
{
    write_file("");
    const std::string lang = temp / "test.lang";
    std::ofstream(lang) << "<lines><line original=\"Pick 500k Gold\">Oro a montones</line></lines>";
    Localization localization;
    // The text waiting in the queue is already translated, so the translations have to be loaded
    // before the unlock.
    ASSERT_TRUE(localization.load_translation_file(lang));
    Achievements achievements;
    achievements.add_progress(Achievement_Pick500kGold, 500000);
    ASSERT_EQ(pop_up.get_pending().size(), 1u);
    EXPECT_EQ(pop_up.get_pending()[0].text, "Oro a montones");
}
