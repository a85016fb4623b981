/*
 * Draws a hurt enemy with its life bar and counts the bar's pixels by colour, then does the same
 * with the enemy dead. The bar is set up by an update before the first draw.
 */
#include "game/gui/HealthStatus_Bar.h"
#include "game/rules/Enemy.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Numbers of the plain colour blocks used for the bar's two pictures, by which the pixels tell
// them apart.
constexpr int ENEMY_BAR_BACKGROUND = 2, ENEMY_BAR_FILL = 3;
using EnemyGLTest = GuiGLFixture;

// The bar is a tile wide and 4 pixels high, its lower edge 5 pixels above the enemy's position.
TEST_F(EnemyGLTest, AHurtEnemyShowsItsLifeBarAboveItsPositionUntilItDies)
{
    GuiTestResources::add_sheet(
        resources, "game_menus",
        {{"enemy_behind_bar_small", ENEMY_BAR_BACKGROUND, 40, 8}, {"enemy_life_bar_small", ENEMY_BAR_FILL, 40, 8}});
    Enemy enemy("orc");
    // 20 of 40 hit points is half: of the bar's 24 px, x 188 to 199 show the fill and x 200 to 211
    // the background.
    enemy.set_base_stat(Stat_Hp, 40);
    enemy.current_hp = 20;
    enemy.position = Vector2<float>(200, 200);
    float elapsed = 70.0f;
    enemy.update(elapsed);
    ASSERT_TRUE(static_cast<HealthStatus_Bar*>(enemy.get_life_bar())->is_visible());

    draw_alone(enemy);
    EXPECT_EQ(count_color(188, 191, 12, 4, block_color(ENEMY_BAR_FILL)), 12 * 4);
    EXPECT_EQ(count_color(200, 191, 12, 4, block_color(ENEMY_BAR_BACKGROUND)), 12 * 4);
    EXPECT_EQ(count_color(180, 180, 40, 11, block_color(ENEMY_BAR_FILL)) +
                  count_color(180, 195, 40, 10, block_color(ENEMY_BAR_BACKGROUND)),
              0)
        << "nothing outside the bar's place";

    // No update follows, so the draw alone has to leave the bar out.
    enemy.current_hp = 0;
    draw_alone(enemy);
    EXPECT_EQ(count_color(188, 191, 24, 4, block_color(ENEMY_BAR_FILL)) +
                  count_color(188, 191, 24, 4, block_color(ENEMY_BAR_BACKGROUND)),
              0)
        << "a dead enemy shows no bar";
}
} // namespace
