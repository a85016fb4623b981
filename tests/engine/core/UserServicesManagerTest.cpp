/*
 * Registers players with the manager and checks which are accepted, which one is current and who
 * deletes them. An accepted player belongs to the manager, which deletes it when it is destroyed
 * itself; a refused one stays with the caller and leaves a log line. The fixture supplies a live
 * manager and a capturing logger, while the lifetime test makes its own manager because it needs
 * to start with none.
 */
#include "engine/core/UserServicesManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Player.h"
#include "engine/core/iLogger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
struct CapturingLogger : iLogger
{
    std::vector<std::string> lines;
    // The fixture holds this logger by value, so the manager must not delete it.
    CapturingLogger() { owned_by_manager = false; }
    void write(int level, const std::string& text) override { lines.push_back(std::to_string(level) + ":" + text); }
};

// Members are destroyed in reverse order: users first, then the log, then the logger.
class UserServicesManagerTest : public testing::Test
{
protected:
    UserServicesManagerTest() { log.add_logger(&logger); }

    CapturingLogger logger; // outlives the manager, which reads its flag when it goes
    LogManager log;
    UserServicesManager users;
};
} // namespace

TEST_F(UserServicesManagerTest, SameNameTwiceIsRefusedWithErrorLineAndLeftToCaller)
{
    Player* first = new Player("0", "Player1");
    // Held by a unique_ptr because the manager will refuse it; a raw pointer would leak.
    auto second = std::make_unique<Player>("1", "Player1");
    ASSERT_TRUE(users.add_player(first));
    EXPECT_FALSE(users.add_player(second.get()));

    EXPECT_EQ(logger.lines, std::vector<std::string>({"0:Can't Have two players with same name [Player1]"}));
    EXPECT_EQ(users.get_players(), std::vector<Player*>({first}));
    EXPECT_EQ(users.current_player, first);
    // `second` is still ours: deleting it here and the manager deleting `first` must not double-free.
}

TEST_F(UserServicesManagerTest, NamesCompareExactly)
{
    Player* lower = new Player("0", "player1");
    Player* upper = new Player("1", "Player1");
    // The trailing blank makes this a different name: nothing is trimmed before comparing.
    Player* padded = new Player("2", "Player1 ");
    EXPECT_TRUE(users.add_player(lower));
    EXPECT_TRUE(users.add_player(upper));
    EXPECT_TRUE(users.add_player(padded));
    EXPECT_TRUE(logger.lines.empty());

    EXPECT_EQ(users.find_player("Player1"), upper);
    EXPECT_EQ(users.find_player("player1"), lower);
    EXPECT_EQ(users.find_player("PLAYER1"), nullptr);
    EXPECT_EQ(users.find_player(""), nullptr);
}

// Only an empty slot is filled on registration, so a choice made later by assigning current_player
// survives.
TEST_F(UserServicesManagerTest, FirstPlayerBecomesCurrentAndLaterOnesDoNotReplaceIt)
{
    Player* first = new Player("0", "Player1");
    Player* second = new Player("1", "Player2");
    users.add_player(first);
    users.add_player(second);
    EXPECT_EQ(users.current_player, first);

    // The profile may point at another registered player; a later registration leaves that choice alone.
    users.current_player = second;
    users.add_player(new Player("2", "Player3"));
    EXPECT_EQ(users.current_player, second);
}

TEST_F(UserServicesManagerTest, NullPlayerIsRefusedWithALogLine)
{
    EXPECT_FALSE(users.add_player(nullptr));
    EXPECT_EQ(logger.lines.size(), 1u);
    EXPECT_TRUE(users.get_players().empty());
    EXPECT_EQ(users.current_player, nullptr);
}

// Uses no fixture, since the fixture's own manager would already have set the instance.
TEST(UserServicesManager, InstanceFollowsLifetimeAndOwnedPlayersAreDeleted)
{
    // Static because a local class cannot use its function's automatic variables.
    static int deleted;
    deleted = 0; // a repeated run starts the count anew
    struct CountingPlayer : Player
    {
        using Player::Player;
        // The manager holds plain Player pointers, so this count also shows that deletion reaches
        // the derived destructor.
        ~CountingPlayer() override { ++deleted; }
    };
    EXPECT_EQ(UserServicesManager::instance, nullptr);
    {
        // The inner scope ends the manager's life before the final checks, which need the instance
        // cleared and both players gone.
        UserServicesManager users;
        EXPECT_EQ(UserServicesManager::instance, &users);
        users.add_player(new CountingPlayer("0", "Player1"));
        users.add_player(new CountingPlayer("1", "Player2"));
    }
    EXPECT_EQ(UserServicesManager::instance, nullptr);
    EXPECT_EQ(deleted, 2);
}
