#include "game/data/ConfigManager.h"
#include "game/menus/inGameOptionsMenu.h"
#include "game/play/Profile.h"
#include "tests/game/gui/GuiGLFixture.h"
#include "tests/game/menus/OptionsPanelArt.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The window centred on the screen over solid stand-ins: the frame is block 0, the box block 1 (24 x 24), its mark
// block 2 (16 x 16), the buttons block 3 (100 x 30) and the pad's B glyph block 5. With the frame's top-left corner
// at (135, 45) (370 x 390) or (135, 55) (370 x 370 in game-pad mode), box i is centred at (175, top + 50 + 50 i)
// and the buttons at (245, 402) and (375, 402).
class inGameOptionsMenuGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        add_options_panel_art(resources);
        profile = std::make_unique<Profile>();
        config = std::make_unique<ConfigManager>();
    }
    void TearDown() override
    {
        config.reset();
        profile.reset();
        GuiGLFixture::TearDown();
    }

    std::unique_ptr<Profile> profile;
    std::unique_ptr<ConfigManager> config;
};

TEST_F(inGameOptionsMenuGLTest, CheckedRowsShowTheMarkInFrontOfTheirBoxesOnTheFrame)
{
    struct Case
    {
        bool pad_mode;
        int top;
    };
    const Case CASES[] = {{false, 45}, {true, 55}};
    const uint32_t frame = block_color(0);
    const uint32_t box = block_color(1);
    const uint32_t mark = block_color(2);
    const uint32_t button = block_color(3);
    const uint32_t glyph = block_color(5);
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.pad_mode);
        profile->gamepad_mode = c.pad_mode;
        config->do_auto_loot = true;
        config->show_adventure_log = false;
        config->sticky_minimap_zoom = 1.5f; // the last row is checked
        inGameOptionsMenu window(Vector2<float>(320.0f, 240.0f));
        window.set_depth(0.4f);
        window.set_visible(true);
        draw_alone(window);

        const int box_x = 175 - 12;
        for (int row : {0, 5})
        {
            const int box_y = c.top + 50 + 50 * row - 12;
            EXPECT_EQ(count_color(box_x + 4, box_y + 4, 16, 16, mark), 16 * 16) << "row " << row;
            EXPECT_EQ(count_color(box_x, box_y, 24, 3, box), 24 * 3) << "the box's rim shows around the mark";
        }
        const int unchecked_y = c.top + 50 + 50 - 12;
        EXPECT_EQ(count_color(box_x, unchecked_y, 24, 24, box), 24 * 24) << "row 1 shows only its box";
        EXPECT_EQ(count_color(box_x, unchecked_y, 24, 24, mark), 0);

        // The frame is behind everything and ends at its edges.
        EXPECT_EQ(count_color(140, c.top + 5, 20, 20, frame), 20 * 20);
        EXPECT_EQ(count_color(120, 200, 10, 10, frame), 0);
        const int bottom = c.top + (c.pad_mode ? 370 : 390);
        EXPECT_EQ(count_color(140, bottom - 6, 20, 4, frame), 20 * 4);
        EXPECT_EQ(count_color(140, bottom + 2, 20, 4, frame), 0);

        if (c.pad_mode)
        {
            EXPECT_EQ(count_color(230, 402, 30, 20, button), 0) << "no buttons in game-pad mode";
            EXPECT_GT(count_color(495, c.top, 20, 20, glyph), 0) << "the B glyph on the right edge";
        }
        else
        {
            EXPECT_EQ(count_color(200, 400, 10, 10, button), 10 * 10) << "OK";
            EXPECT_EQ(count_color(410, 400, 10, 10, button), 10 * 10) << "CANCEL";
        }
    }
}
} // namespace
