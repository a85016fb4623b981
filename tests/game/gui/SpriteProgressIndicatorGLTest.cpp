/*
 * Draws a SpriteProgressIndicator with real GL and counts pixels: at 0 the icon keeps its colour,
 * and at 2 of 5 exactly its top rows are darkened.
 */
#include "game/gui/SpriteProgressIndicator.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int ICON = 4;
using SpriteProgressIndicatorGLTest = GuiGLFixture;

TEST_F(SpriteProgressIndicatorGLTest, TwoOfFiveDarkensTheTopFortyPercent)
{
    GuiTestResources::add_sheet(resources, "icons", {{"icon", ICON, 40, 40}});
    SpriteProgressIndicator indicator;
    indicator.set_sprite("icons", "icon");
    indicator.position = Vector2<float>(100, 100); // the icon covers 80..120 on both axes
    indicator.overlay_size = Vector2<float>(40, 40);
    indicator.depth = 0.5f;

    indicator.max = 5;
    indicator.on_changed();
    draw_alone(indicator);
    EXPECT_EQ(count_color(80, 80, 40, 40, block_color(ICON)), 40 * 40); // at 0 nothing darkens the icon

    indicator.value = 2;
    indicator.on_changed();
    draw_alone(indicator);
    // Black at alpha 220 over the icon's 200 leaves about 27.
    EXPECT_EQ(count_color(80, 80, 40, 16, rgba(0, 27, 27)), 40 * 16);
    // 2 / 5 of 40 is 16, so rows 80 to 95 are dark and the icon's own colour resumes at 96 for the
    // other 24.
    EXPECT_EQ(count_color(80, 96, 40, 24, block_color(ICON)), 40 * 24);
}
} // namespace
