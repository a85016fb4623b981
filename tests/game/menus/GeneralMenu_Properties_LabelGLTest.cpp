/*
 * Draws the inventory's pad panel with the real graphics device and reads pixels back to see where
 * its frame, glyphs and labels end up. Sprites are cut from blocks of one colour, so the colour at
 * a point tells which sprite covers it. A test fills the panel through add_item_rows, renders it
 * with draw_alone and compares the screen with block_color. The last test also sends button
 * presses through SDL, so they have to pass the event pump before a drawing can show them.
 */
#include "game/menus/GeneralMenu_Properties_Label.h"

#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/GamePad_SDL.h"
#include "engine/input/PadButton.h"
#include "game/gui/ImageButton.h"
#include "game/rules/Item.h"
#include "support/VirtualPad.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pad_panel_gl_test
{
using namespace Murkhollow;
using Orvane::Vector2;

// Block numbers in the "blocks" texture. The same number places an area's source and picks the
// colour expected on screen, so both change together.
constexpr int FRAME = 0, GLYPH = 5, GLYPH_PRESSED = 6, TEXT = 9;
const Vector2<float> PANEL_AT(100.0f, 60.0f);
const Vector2<float> PANEL_SIZE(350.0f, 320.0f);

// The inventory's pad panel drawn for real: a blue frame stretched to 350 x 320, the face buttons' 20 x 20 glyphs
// in orange, pressed in violet, white text.
class GeneralMenu_Properties_LabelGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function. Without this check the lines
        // below would still run.
        if (IsSkipped())
            return;
        // The tests read pixels at the panel's own coordinates. TearDown sets the flag back to
        // true.
        gfx->use_virtual_resolution = false;
        GuiTestResources::add_sheet(resources, Properties_Label::SHEET, {{Properties_Label::BACKGROUND, FRAME, 170, 60}});
        Orvane::SpriteSheet* glyphs = resources.get_sprite_sheet("xbox_controller_buttons");
        for (const char* name : {"button_x", "button_y"})
        {
            for (const bool pressed : {false, true})
            {
                auto* area = new Orvane::SpriteSheetArea();
                area->name = std::string(name) + (pressed ? "_pressed" : "");
                area->texture_name = "blocks";
                area->source = Orvane::Rectangle<float>(
                    static_cast<float>((pressed ? GLYPH_PRESSED : GLYPH) * GuiTestResources::BLOCK), 0.0f, 20.0f, 20.0f);
                // Half of 20 x 20, so a button's position is the middle of its glyph, which
                // glyph_pixel relies on.
                area->origin = Vector2<float>(10.0f, 10.0f);
                glyphs->add_area(area);
            }
        }
        panel = std::make_unique<GeneralMenu_Properties_Label>(PANEL_SIZE, 0.13f);
        panel->clear();
        potion = new Item(ItemType_Drink);
        potion->label = "Potion";
        potion->description = "A red potion that heals";
        potion->set_sprite("menu", "close");
    }
    void TearDown() override
    {
        panel.reset();
        // TearDown runs after a skipped SetUp too, and then no item was made.
        if (potion != nullptr)
            potion->release();
        if (gfx != nullptr)
            gfx->use_virtual_resolution = true;
        GuiGLFixture::TearDown();
    }
    // The glyph's middle, away from its label.
    static uint32_t glyph_pixel(const ImageButton* button)
    {
        return read_pixel(static_cast<int>(button->position.x), static_cast<int>(button->position.y));
    }

    std::unique_ptr<GeneralMenu_Properties_Label> panel;
    Item* potion = nullptr;
};

TEST_F(GeneralMenu_Properties_LabelGLTest, GlyphButtonsStandTwoToARowAlongTheBottomEdge)
{
    // Four actions fill two rows, which the pairwise comparisons below need.
    panel->add_item_rows(potion, PANEL_AT, "Drink|Sell|Drop|Use", false);
    ASSERT_EQ(panel->buttons.size(), 4u);
    draw_alone(*panel);
    const float bottom = PANEL_AT.y + PANEL_SIZE.y;
    for (size_t i = 0; i < 4; ++i)
    {
        const ImageButton* button = panel->buttons[i];
        SCOPED_TRACE(button->name);
        EXPECT_TRUE(pixel_near(glyph_pixel(button), block_color(GLYPH)));
        const Orvane::Rectangle<float> glyph = button->get_bounds();
        EXPECT_GE(glyph.x, PANEL_AT.x);
        EXPECT_LE(glyph.get_bottom(), bottom);
        // Its label, in white, right of the glyph.
        EXPECT_GT(count_color(static_cast<int>(glyph.get_right()), static_cast<int>(glyph.y) - 5, 60,
                              static_cast<int>(glyph.height) + 10, block_color(TEXT)),
                  20);
    }
    // Pairs share a row; the second row lies below the first and stands on the bottom edge.
    EXPECT_EQ(panel->buttons[0]->position.y, panel->buttons[1]->position.y);
    EXPECT_EQ(panel->buttons[2]->position.y, panel->buttons[3]->position.y);
    EXPECT_GT(panel->buttons[2]->get_bounds().y, panel->buttons[0]->get_bounds().get_bottom());
    // The bottom edge is at 60 + 320 = 380, so the last row must end below 360. The loop has
    // already held it to 380 at most.
    EXPECT_GT(panel->buttons[2]->get_bounds().get_bottom(), bottom - 20.0f);
    EXPECT_EQ(panel->buttons[0]->position.x, panel->buttons[2]->position.x);
    EXPECT_LT(panel->buttons[0]->get_bounds().get_right(), panel->buttons[1]->get_bounds().x);
    // The frame fills the panel around them, stretched to its size.
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(PANEL_AT.x) + 2, static_cast<int>(PANEL_AT.y) + 2),
                           block_color(FRAME)));
    // This reads (447, 377). An unstretched 170 x 60 frame would end at (270, 120), so only a
    // stretched one reaches this corner.
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(PANEL_AT.x + PANEL_SIZE.x) - 3, static_cast<int>(bottom) - 3),
                           block_color(FRAME)));
}

TEST_F(GeneralMenu_Properties_LabelGLTest, AnEmptiedPanelStillDrawsItsFrameAndNoGlyph)
{
    // The panel is filled first so that clear() has buttons to remove.
    panel->add_item_rows(potion, PANEL_AT, "Drink|Drop", false);
    panel->clear();
    draw_alone(*panel);
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(PANEL_AT.x) + 2, static_cast<int>(PANEL_AT.y) + 2),
                           block_color(FRAME)));
    // Counted over the whole screen, so a leftover glyph is found wherever it stands.
    EXPECT_EQ(count_color(0, 0, WIDTH, HEIGHT, block_color(GLYPH)), 0);
    EXPECT_EQ(count_color(0, 0, WIDTH, HEIGHT, block_color(TEXT)), 0);
}

TEST_F(GeneralMenu_Properties_LabelGLTest, HoldingABoundFaceButtonShowsItsPressedGlyph)
{
    TestSupport::VirtualPad pad;
    // SDL may report the new controller some pumps later, more on a busy machine: wait up to two seconds.
    for (int i = 0; i < 200 && Orvane::GamePadManager::instance->connected_count() == 0; ++i)
    {
        pump_and_frame();
        SDL_Delay(10);
    }
    // Ends the test if the wait ran out, and also if a second controller is attached to the
    // machine.
    ASSERT_EQ(Orvane::GamePadManager::instance->connected_count(), 1);
    panel->add_item_rows(potion, PANEL_AT, "Drink|Drop", false);
    ASSERT_EQ(panel->buttons.size(), 2u);
    const ImageButton* drink = panel->buttons[0];
    const ImageButton* drop = panel->buttons[1];
    // Sets the virtual button, then pumps until the engine's pad reports the same state, since a
    // drawing made at once could still show the old one. The first two arguments name one button
    // in SDL's and in the engine's numbering.
    auto pump_until = [&](SDL_GameControllerButton button, int pad_button, bool down)
    {
        pad.set_button(button, down);
        for (int i = 0; i < 200; ++i)
        {
            pump_and_frame();
            if (pad.pad() && pad.pad()->is_button_down(pad_button) == down)
                return;
            SDL_Delay(10);
        }
        // Not fatal, so the test goes on and the later releases still run.
        ADD_FAILURE() << "the pad never reported the button " << (down ? "down" : "up");
    };
    pump_until(SDL_CONTROLLER_BUTTON_A, Orvane::PadButton_A, true);
    draw_alone(*panel);
    EXPECT_TRUE(pixel_near(glyph_pixel(drink), block_color(GLYPH_PRESSED))) << "A carries Drink";
    EXPECT_TRUE(pixel_near(glyph_pixel(drop), block_color(GLYPH)));
    // A is let go before Y goes down, so the second drawing has one pressed glyph and shows that
    // Drink's returns to normal.
    pump_until(SDL_CONTROLLER_BUTTON_A, Orvane::PadButton_A, false);
    pump_until(SDL_CONTROLLER_BUTTON_Y, Orvane::PadButton_Y, true);
    draw_alone(*panel);
    EXPECT_TRUE(pixel_near(glyph_pixel(drink), block_color(GLYPH)));
    EXPECT_TRUE(pixel_near(glyph_pixel(drop), block_color(GLYPH_PRESSED))) << "Y carries Drop";
    pump_until(SDL_CONTROLLER_BUTTON_Y, Orvane::PadButton_Y, false);
}
} // namespace pad_panel_gl_test
