/*
 * Checks which enemies show a life bar once they have been updated, and that the choice is made
 * anew when hit points change. Tests spawn an enemy in the room, set its state directly, run a
 * frame and then read the bar.
 */
#include "game/gui/HealthStatus_Bar.h"

#include "game/rules/Enemy.h"
#include "tests/game/play/LiveObjectFixture.h"
#include "tests/game/rules/EnemyRoomFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
// When an enemy's life bar is shown, with the bar the interface makes for it: the enemies' room of the rules' tests
// (14 x 7, the hero at (2, 3)) on the game screen.
class EnemyLifeBarTest : public EnemyRoomFixture<LiveObjectFixture>
{
};
} // namespace

TEST_F(EnemyLifeBarTest, OnlyAHurtEnemyABossOrAGhostKeepsItsLifeBarShown)
{
    struct Case
    {
        const char* what;
        bool boss;
        bool ghost;
        int hp;
        bool shown;
    };
    // A spawned enemy has 40 hit points at full health, so only the second case is hurt; boss and
    // ghost show their bars while unhurt.
    const Case cases[] = {
        {"full health", false, false, 40, false},
        {"hurt", false, false, 30, true},
        {"boss", true, false, 40, true},
        {"ghost", false, true, 40, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The case's index picks the row, 1 to 4: enemies of earlier cases stay in the room, and
        // each needs its own tile.
        Enemy* enemy = spawn(10, 1 + static_cast<int>(&c - cases));
        enemy->is_boss = c.boss;
        enemy->is_ghost = c.ghost;
        enemy->current_hp = c.hp;
        frames(*enemy, 70.0f);
        EXPECT_EQ(static_cast<HealthStatus_Bar*>(enemy->get_life_bar())->is_visible(), c.shown);
    }
}

TEST_F(EnemyLifeBarTest, AHiddenBarComesBackWhenTheEnemyIsHurt)
{
    Enemy* enemy = spawn(10, 1);
    frames(*enemy, 70.0f);
    // The bar must first be seen hidden, or the check after the hit would also pass for one that
    // was never hidden.
    ASSERT_FALSE(static_cast<HealthStatus_Bar*>(enemy->get_life_bar())->is_visible());
    enemy->current_hp = 10;
    frames(*enemy, 70.0f);
    EXPECT_TRUE(static_cast<HealthStatus_Bar*>(enemy->get_life_bar())->is_visible());
    EXPECT_FLOAT_EQ(static_cast<HealthStatus_Bar*>(enemy->get_life_bar())->value, 10.0f)
        << "showing the hit points of now";
}
