#include "game/gui/AchievementPopUp.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
// The banner frame is solid block 0 (blue), the achievement picture solid block 1 (green).
class AchievementPopUpGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        GuiTestResources::add_sheet(resources, "achievements", {{"achiev_3_on", 1, 48, 48}});
    }
    void advance(AchievementPopUp& pop_up, float ms)
    {
        for (float done = 0.0f; done < ms; done += 10.0f)
        {
            float elapsed = 10.0f;
            if (pop_up.is_enabled())
                pop_up.update(elapsed);
            animation->update(10.0f);
        }
    }
    void draw(AchievementPopUp& pop_up)
    {
        gfx->clear(3);
        pop_up.draw();
    }
};

TEST_F(AchievementPopUpGLTest, TheBannerSlidesDownFromAboveTheTopEdge)
{
    const uint32_t blue = block_color(0);
    const uint32_t green = block_color(1);
    AchievementPopUp pop_up;
    pop_up.initialize();
    pop_up.show("achievements", "achiev_3_on", "AB");

    draw(pop_up);
    EXPECT_EQ(count_color(0, 0, WIDTH, HEIGHT, blue), 0);
    EXPECT_EQ(count_color(0, 0, WIDTH, HEIGHT, green), 0);

    // About half way down (280 of 550 ms): the lower 46 rows of the 90 pixel frame are in. Counted right of the
    // picture and the text.
    advance(pop_up, 280);
    draw(pop_up);
    EXPECT_NEAR(count_color(300, 0, 195, 90, blue), 195 * 46, 195);

    // Fully in: 350 x 90 centred on the top edge, the picture 10 pixels inside its left edge and centred on its
    // height, nothing of either outside.
    advance(pop_up, 270);
    draw(pop_up);
    EXPECT_EQ(count_color(145, 0, 10, 90, blue), 10 * 90);
    EXPECT_EQ(count_color(145, 0, 350, 20, blue), 350 * 20);
    EXPECT_EQ(count_color(155, 21, 48, 48, green), 48 * 48);
    EXPECT_EQ(count_color(0, 0, WIDTH, HEIGHT, green), 48 * 48);
    EXPECT_EQ(count_color(0, 90, WIDTH, HEIGHT - 90, blue), 0);
    EXPECT_EQ(count_color(0, 0, 145, 90, blue) + count_color(495, 0, WIDTH - 495, 90, blue), 0);
    // The text's glyphs (white block 9) stand to the right of the picture.
    const uint32_t white = block_color(9);
    EXPECT_EQ(count_color(0, 0, 213, HEIGHT, white), 0);
    EXPECT_GT(count_color(213, 0, 60, 90, white), 0);
}
} // namespace
