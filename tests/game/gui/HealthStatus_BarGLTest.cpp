/*
 * Draws an enemy's health bar through GuiGLFixture and counts the pixels of each block colour to
 * check the fill's share, the bar's edges and the empty picture once the target is cleared.
 */
#include "game/gui/HealthStatus_Bar.h"
#include "game/rules/LiveObject.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int BACKGROUND = 2, FILL = 3;
using HealthStatus_BarGLTest = GuiGLFixture;

TEST_F(HealthStatus_BarGLTest, EnemyAtHalfHealthFillsTheLeftHalf)
{
    GuiTestResources::add_sheet(resources, "game_menus",
                                {{"enemy_behind_bar_small", BACKGROUND, 40, 8}, {"enemy_life_bar_small", FILL, 40, 8}});
    LiveObject enemy(Creature_Enemy);
    enemy.set_base_stat(Stat_Hp, 80);
    ASSERT_EQ(enemy.max_hp(), 80);
    enemy.current_hp = 40;
    HealthStatus_Bar bar(Vector2<float>(200, 20), "game_menus", "enemy_behind_bar_small", "enemy_life_bar_small");
    bar.set_target(&enemy);
    bar.position = Vector2<float>(100, 100);
    draw_alone(bar);
    // The position is the top-left corner, and 40 of 80 hit points cover half of the 200 pixels:
    // fill from x 100 to 200, background from there to 300.
    EXPECT_EQ(count_color(100, 100, 100, 20, block_color(FILL)), 100 * 20);
    EXPECT_EQ(count_color(200, 100, 100, 20, block_color(BACKGROUND)), 100 * 20);
    EXPECT_EQ(count_color(90, 90, 220, 10, block_color(FILL)) + count_color(90, 120, 220, 10, block_color(BACKGROUND)),
              0);

    bar.set_target(nullptr);
    draw_alone(bar);
    EXPECT_EQ(count_color(100, 100, 200, 20, block_color(BACKGROUND)), 0);
}
} // namespace
