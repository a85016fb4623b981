/*
 * Draws the game-pad general menu through OpenGL and reads pixels back to check what is in front
 * of what and where the tabs stand. Each picture is cut from its own coloured block, so the colour
 * of a pixel tells which picture covers it. The fixture builds the sheet and the menu,
 * draw_over_grey renders one frame, and only then do the tests sample the back buffer.
 */
#include "game/menus/GeneralMenu_Gamepad.h"

#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "game/data/ConfigManager.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/Profile.h"
#include "support/GuiTestResources.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int GM_FRAME_BLOCK = 0, GM_TAB_BLOCK = 1, GM_LIT_TAB_BLOCK = 4;
constexpr float GM_TAB_WIDTH = 80.0f, GM_TAB_HEIGHT = 30.0f;

// The general menu drawn for real over a grey back buffer: its frame (690 x 500) stands right of the screen's
// middle so that the dimmer shows on the left, and its tab row lies inside the screen.
class GeneralMenu_GamepadGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself. TearDown still runs afterwards and then resets an empty pointer.
        if (IsSkipped())
            return;
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"journal_menu", GM_FRAME_BLOCK, 300, 300},
                                     {"tab_normal", GM_TAB_BLOCK, GM_TAB_WIDTH, GM_TAB_HEIGHT},
                                     {"tab_selected", GM_LIT_TAB_BLOCK, GM_TAB_WIDTH, GM_TAB_HEIGHT}});
        profile.gamepad_mode = true;
        // The position is the frame's centre: 700 - 690 / 2 puts its left edge at 355 and 300 -
        // 500 / 2 its top at 50.
        menu = std::make_unique<GeneralMenu_Gamepad>(Vector2<float>(700.0f, 300.0f), Vector2<int>(7, 5),
                                                     Vector2<int>(5, 6), 42.0f);
        menu->set_depth(0.5f);
        menu->show(true, false);
    }
    void TearDown() override
    {
        // Left to the destructor, the menu would outlive the base TearDown.
        menu.reset();
        GuiGLFixture::TearDown();
    }
    void draw_over_grey()
    {
        gfx->set_clear_color(Orvane::Color(200, 200, 200, 255));
        gfx->clear(3);
        batch.begin();
        menu->draw();
        batch.end();
        // The clear colour stays set on the device after the call, so it is put back to black.
        gfx->set_clear_color(Orvane::Color(0, 0, 0, 255));
    }

    ConfigManager settings;
    Profile profile;
    std::unique_ptr<GeneralMenu_Gamepad> menu;
};

TEST_F(GeneralMenu_GamepadGLTest, TheDimmerDarkensTheWholeBackBufferBehindTheFrame)
{
    draw_over_grey();
    // Black at alpha 190 over grey 200: 200 x (255 - 190) / 255, about 51.
    const uint32_t dimmed = rgba(51, 51, 51);
    const Orvane::Rectangle<float> frame = menu->frame->get_bounds();
    // The samples at x = 10 and just left of the frame show the dimmer only if the frame starts
    // well inside the screen.
    ASSERT_GT(frame.x, 100.0f);
    EXPECT_TRUE(pixel_near(read_pixel(10, 10), dimmed, 3));
    EXPECT_TRUE(pixel_near(read_pixel(10, 470), dimmed, 3));
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(frame.x) - 5, 300), dimmed, 3));
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(frame.x) + 20, 300), block_color(GM_FRAME_BLOCK), 3))
        << "the frame is in front of the dimmer";

    menu->show(false, false);
    draw_over_grey();
    EXPECT_TRUE(pixel_near(read_pixel(10, 10), rgba(200, 200, 200), 3)) << "a closed menu dims nothing";
}

TEST_F(GeneralMenu_GamepadGLTest, TheTabButtonsStandRightOfTheLbGlyphTenPixelsApart)
{
    draw_over_grey();
    const Orvane::Rectangle<float> frame = menu->frame->get_bounds();
    // The buttons sit on the frame's top edge, so half a button above it is the middle of the row:
    // 50 - 15 = 35.
    const int row = static_cast<int>(frame.y - GM_TAB_HEIGHT / 2.0f);
    const int lb_centre = static_cast<int>(frame.x + GM_TAB_WIDTH / 2.0f);
    ASSERT_EQ(menu->shoulder_buttons[0]->position.x, static_cast<float>(lb_centre));
    // Inventory (current, lit), Skills, Quests: the first starts 10 pixels right of the glyph's cell.
    const int first_left = static_cast<int>(frame.x + GM_TAB_WIDTH + 10.0f);
    const uint32_t lit = block_color(GM_LIT_TAB_BLOCK);
    const uint32_t plain = block_color(GM_TAB_BLOCK);
    EXPECT_TRUE(pixel_near(read_pixel(first_left + 1, row), lit, 3));
    EXPECT_TRUE(pixel_near(read_pixel(first_left + static_cast<int>(GM_TAB_WIDTH) - 2, row), lit, 3));
    const int gap_left = first_left + static_cast<int>(GM_TAB_WIDTH);
    // One pixel at either end of the gap is left out, so that blending at a button's edge cannot
    // decide the result.
    for (int x = gap_left + 1; x < gap_left + 9; ++x)
    {
        EXPECT_FALSE(pixel_near(read_pixel(x, row), lit, 3)) << x;
        EXPECT_FALSE(pixel_near(read_pixel(x, row), plain, 3)) << x;
    }
    EXPECT_TRUE(pixel_near(read_pixel(gap_left + 11, row), plain, 3)) << "Skills, 10 pixels on";
    EXPECT_TRUE(pixel_near(read_pixel(gap_left + 10 + static_cast<int>(GM_TAB_WIDTH) + 11, row), plain, 3))
        << "Quests";
}
} // namespace
