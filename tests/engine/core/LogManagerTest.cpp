/*
 * Sends messages through the free function log_message and checks which loggers of the current
 * LogManager receive them. Constructing a manager makes it reachable through LogManager::instance,
 * and its destruction clears that pointer, so each test builds its own. The tests centre on
 * lifetime: who deletes a logger, and what happens when one leaves early or in the middle of a
 * message.
 */
#include "engine/core/LogManager.h"
#include "engine/core/iLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvane;

namespace
{
struct RecordingLogger : iLogger
{
    std::vector<std::string> lines;
    // These loggers live on the stack, so the manager must not delete them.
    RecordingLogger() { owned_by_manager = false; }
    void write(int level, const std::string& text) override { lines.push_back(std::to_string(level) + ":" + text); }
};
} // namespace

TEST(LogManager, LoggerAddedTwiceIsWrittenOnceAndRemovedOnce)
{
    LogManager manager;
    RecordingLogger logger;
    EXPECT_FALSE(log_listened()) << "a manager without loggers";
    manager.add_logger(&logger);
    manager.add_logger(&logger);
    EXPECT_TRUE(log_listened());
    log_message(2, "one");
    manager.remove_logger(&logger);
    EXPECT_FALSE(log_listened());
    log_message(2, "two");
    EXPECT_EQ(logger.lines, std::vector<std::string>({"2:one"}));
}

TEST(LogManager, LinesWithoutManagerAreDropped)
{
    // This relies on earlier tests having destroyed their managers; one left alive would make the
    // test meaningless.
    ASSERT_EQ(LogManager::instance, nullptr);
    EXPECT_FALSE(log_listened());
    log_message(0, "nobody hears this");
}

TEST(LogManager, DeletesOnlyOwnedLoggers)
{
    // It has to be static because a local class cannot use its function's automatic variables.
    static int deleted;
    deleted = 0; // a repeated run starts the count anew
    struct CountingLogger : iLogger
    {
        ~CountingLogger() override { ++deleted; }
        void write(int, const std::string&) override {}
    };
    RecordingLogger kept;
    {
        LogManager manager;
        // CountingLogger leaves owned_by_manager as it was built, which hands it to the manager
        // for deletion.
        manager.add_logger(new CountingLogger());
        manager.add_logger(&kept);
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(LogManager::instance, nullptr);
}

TEST(LogManager, LoggerRemovingItselfWhileWritingDoesNotSkipTheNext)
{
    struct LeavingLogger : RecordingLogger
    {
        void write(int level, const std::string& text) override
        {
            RecordingLogger::write(level, text);
            // The removal happens while the manager is going through its loggers. If the rest
            // moved up and the loop stepped on regardless, "staying" would miss "one".
            LogManager::instance->remove_logger(this);
        }
    };
    LeavingLogger leaving;
    RecordingLogger staying; // outlives the manager, which looks at its loggers when it goes
    LogManager manager;
    manager.add_logger(&leaving);
    manager.add_logger(&staying);
    log_message(2, "one");
    log_message(2, "two");
    EXPECT_EQ(leaving.lines, std::vector<std::string>({"2:one"}));
    EXPECT_EQ(staying.lines, std::vector<std::string>({"2:one", "2:two"}));
}

TEST(LogManager, LoggerDeletedBeforeTheManagerLeavesTheList)
{
    LogManager manager;
    {
        RecordingLogger short_lived;
        manager.add_logger(&short_lived);
    }
    // The logger's own destruction takes it off the list; without that the next message would go
    // through a dangling pointer.
    EXPECT_TRUE(manager.get_loggers().empty());
    log_message(2, "reaches nobody, touches nothing dead");
}
