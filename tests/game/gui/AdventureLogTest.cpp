/*
 * Checks the message log as a bounded list of coloured lines: what add_message changes or refuses,
 * how many lines are kept and shown, and how the log sets and clears its static instance. Nothing
 * is drawn here.
 */
#include "game/gui/AdventureLog.h"

#include <gtest/gtest.h>

#include <string>

using namespace Murkhollow;

TEST(AdventureLog, FullStopIsAddedOnlyAfterOtherEndings)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case CASES[] = {
        {"Rat took 5 damage", "Rat took 5 damage."},
        {"Level 3", "Level 3."},
        {"Hit!", "Hit!"},
        {"Done.", "Done."},
        {"Why?", "Why?"},
        {"[Poison]", "[Poison]"},
        {"", ""},
    };
    AdventureLog log;
    // No stop is added after an exclamation mark, a full stop, a question mark or a closing
    // bracket, and an empty text stays empty.
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.text);
        log.add_message(c.text, Orvane::Color(255, 0, 0, 255));
        EXPECT_EQ(log.get_lines().back().text, c.expected);
    }
    log.add_full_stop = false;
    log.add_message("no stop", Orvane::Color());
    EXPECT_EQ(log.get_lines().back().text, "no stop");
}

TEST(AdventureLog, KeepsTheLatestTwentyLinesWithTheirColours)
{
    AdventureLog log;
    EXPECT_EQ(AdventureLog::instance, &log);
    for (int i = 0; i < 21; ++i)
        log.add_message("line " + std::to_string(i), Orvane::Color(i, 0, 0, 255));
    ASSERT_EQ(log.get_lines().size(), 20u);
    EXPECT_EQ(log.get_lines().front().text, "line 1.");
    EXPECT_EQ(log.get_lines().back().color, Orvane::Color(20, 0, 0, 255));
    EXPECT_EQ(log.get_shown(), 7);

    log.remove_last_message();
    EXPECT_EQ(log.get_lines().back().text, "line 19.");
}

TEST(AdventureLog, DisabledOrHiddenLogRecordsNothing)
{
    AdventureLog log;
    log.disabled = true;
    log.add_message("set-up", Orvane::Color());
    log.disabled = false;
    log.visible = false;
    log.add_message("hidden", Orvane::Color());
    // Both switches are back to normal before the check, so the empty list shows that the messages
    // were refused when added, not just left undrawn.
    log.visible = true;
    EXPECT_TRUE(log.get_lines().empty());
    log.remove_last_message();
    EXPECT_EQ(log.get_shown(), 0);
    log.add_message("shown", Orvane::Color());
    EXPECT_EQ(log.get_shown(), 1);
}

TEST(AdventureLog, InstanceIsClearedWithTheLog)
{
    {
        AdventureLog log;
    }
    EXPECT_EQ(AdventureLog::instance, nullptr);
}
