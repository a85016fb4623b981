#include "game/data/ConfigManager.h"
#include "game/play/Profile.h"
#include "game/screens/GamePadOptions.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Murkhollow::ConfigManager;
using Murkhollow::GamePadOptions;
using Orvane::Vector2;

// The window centred at (320, 270) over solid stand-ins: the frame (block 0, 390 x 600) spans x 125 to 515; the box
// (block 1, 24 x 24) is centred at (220, 13) with its mark (block 2, 16 x 16); the slider bar (block 3, 200 x 10)
// is centred at (205, 95) and its knob (block 4, 10 x 20) at x = 208 + 190 x the strength's share of 0.2 to 1.0;
// the A and B glyphs (block 5, 20 x 20) of the first two rows are centred at (435, 140) and (435, 167), their
// labels (block 9, white unless tinted) ending 15 px left of the glyphs' centre less half their width.
class GamePadOptionsGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        GuiTestResources::add_sheet(resources, "main_menu",
                                    {{"sub_menu", 0, 300, 400},
                                     {"close_volume_btn", 7, 28, 28},
                                     {"close_volume_btn_over", 8, 28, 28},
                                     {"check_box", 1, 24, 24},
                                     {"check_mark", 2, 16, 16},
                                     {"volume_bar", 3, 200, 10},
                                     {"volume_btn", 4, 10, 20}});
        profile = std::make_unique<Murkhollow::Profile>();
        profile->gamepad_mode = true;
        config = std::make_unique<ConfigManager>();
    }
    void TearDown() override
    {
        config.reset();
        profile.reset();
        GuiGLFixture::TearDown();
    }

    std::unique_ptr<Murkhollow::Profile> profile;
    std::unique_ptr<ConfigManager> config;
};

TEST_F(GamePadOptionsGLTest, TheFrameBoxKnobAndRowsShowTheSettingsAndTheFocus)
{
    struct Case
    {
        bool vibration;
        float strength;
        int knob_x;
    };
    const Case CASES[] = {{true, 0.2f, 208}, {false, 1.0f, 398}};
    const uint32_t frame = block_color(0);
    const uint32_t box = block_color(1);
    const uint32_t mark = block_color(2);
    const uint32_t knob = block_color(4);
    const uint32_t glyph = block_color(5);
    const uint32_t white_text = block_color(9);
    const uint32_t yellow_text = rgba(255, 255, 0);
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.strength);
        config->gp_vibration = c.vibration;
        config->gp_strenght = c.strength;
        GamePadOptions window(Vector2<float>(320.0f, 270.0f));
        window.set_depth(0.4f);
        window.set_visible(true);
        window.set_focus(GamePadOptions::FOCUS_FIRST_BIND);
        draw_alone(window);

        EXPECT_EQ(count_color(140, 300, 20, 20, frame), 20 * 20) << "the frame behind everything";
        EXPECT_EQ(count_color(110, 300, 10, 10, frame), 0) << "and no wider than 390";
        EXPECT_EQ(count_color(212, 5, 16, 16, mark), c.vibration ? 16 * 16 : 0);
        EXPECT_EQ(count_color(208, 1, 24, 3, box), 24 * 3);
        EXPECT_EQ(count_color(c.knob_x - 3, 87, 6, 16, knob), 6 * 16);
        EXPECT_EQ(count_color(425, 130, 20, 20, glyph), 20 * 20) << "A of WEAPON ATTACK";
        EXPECT_EQ(count_color(425, 157, 20, 20, glyph), 20 * 20) << "B of ABILITY ATTACK, 7 px lower";
        EXPECT_EQ(count_color(425, 150, 20, 7, glyph), 0) << "the gap";

        // The focused row's label is yellow, the next one white; both end left of their glyphs.
        EXPECT_GT(count_color(290, 130, 130, 16, yellow_text), 40);
        EXPECT_EQ(count_color(290, 130, 130, 16, white_text), 0);
        EXPECT_GT(count_color(290, 157, 130, 16, white_text), 40);
        EXPECT_EQ(count_color(420, 125, 5, 50, white_text) + count_color(420, 125, 5, 50, yellow_text), 0);

        // Hiding would write the settings; a window never shown is hidden as well.
        GamePadOptions hidden(Vector2<float>(320.0f, 270.0f));
        hidden.set_depth(0.4f);
        draw_alone(hidden);
        EXPECT_EQ(count_color(0, 0, 640, 480, frame), 0) << "nothing while hidden";
    }
}
} // namespace
