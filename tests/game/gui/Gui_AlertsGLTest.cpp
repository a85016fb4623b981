#include "game/gui/Gui_Alerts.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
using Gui_AlertsGLTest = GuiGLFixture;

TEST_F(Gui_AlertsGLTest, ABadAlertIsRedWithItsTopAtAFifthOfTheScreen)
{
    Gui_Alerts alerts(Vector2<float>(WIDTH, HEIGHT), 0.23f);
    alerts.show_alert("LOW", 3);
    draw_alone(alerts);
    const uint32_t red = rgba(250, 20, 20);
    const int top = static_cast<int>(0.21f * HEIGHT); // 100.8
    // Three glyphs 8 x 10 at scale 1.5 (12 x 15), centred on x 320, in a row 21 high (lines of 14) whose glyphs
    // stand on its bottom.
    EXPECT_EQ(count_color(0, 0, WIDTH, top, red), 0);
    EXPECT_GE(count_color(290, top, 60, 23, red), 3 * 12 * 14);
    EXPECT_EQ(count_color(0, top + 23, WIDTH, HEIGHT - top - 23, red), 0);
    EXPECT_EQ(count_color(0, top, 290, 23, red) + count_color(350, top, 290, 23, red), 0);

    float elapsed = Gui_Alerts::ALERT_MS;
    alerts.update(elapsed);
    draw_alone(alerts);
    EXPECT_EQ(count_color(0, 0, WIDTH, HEIGHT, red), 0);
}
} // namespace
