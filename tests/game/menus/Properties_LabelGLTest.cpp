/*
 * Draws the item panel with OpenGL and checks it by reading pixels back from the window. The
 * pictures are replaced by plain colour blocks, so the colour at a point tells which picture was
 * drawn there. A test fills the panel with add_item_rows(), may pass a pointer position to
 * hover_at(), calls draw_alone() and then compares colours at places taken from the panel's and
 * buttons' own bounds.
 */
#include "game/menus/Properties_Label.h"

#include "engine/graphics/Font.h"
#include "engine/input/Mouse.h"
#include "game/gui/ImageButton.h"
#include "game/rules/Item.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <SDL.h>

#include <cmath>
#include <memory>

using namespace Murkhollow;

namespace
{
// Block numbers serve twice: the sheet is built from them, and block_color() turns them into the
// expected colours. They must stay distinct, or a button could pass for the background.
constexpr int PROPS_GL_BACKGROUND = 0, PROPS_GL_BUTTON = 1, PROPS_GL_HOVER = 4;

// The panel's swatches: a blue background, green buttons and cyan hovered buttons of 60 x 20; the item's picture
// is the 10 x 10 close swatch.
class Properties_LabelGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        // A skip in the base SetUp() returns from that function alone, so this one must stop by
        // itself. TearDown() still runs afterwards, which is why it checks potion and gfx for
        // null.
        if (IsSkipped())
            return;
        // Pointer positions in window pixels, as the panel is laid out.
        gfx->use_virtual_resolution = false;
        // The sheet is registered before the panel is made, so that the panel's pictures can be
        // found by name.
        GuiTestResources::add_sheet(resources, Properties_Label::SHEET,
                                    {{Properties_Label::BACKGROUND, PROPS_GL_BACKGROUND, 170, 60},
                                     {Properties_Label::ACTION_BUTTON, PROPS_GL_BUTTON, 60, 20},
                                     {Properties_Label::ACTION_BUTTON_HOVER, PROPS_GL_HOVER, 60, 20}});
        panel = std::make_unique<Properties_Label>(true, 0.13f);
        panel->clear();
        potion = new Item(ItemType_Drink);
        potion->label = "Potion";
        potion->description = "A red potion that heals";
        potion->price = Gold(10);
        potion->set_sprite("menu", "close");
    }
    void TearDown() override
    {
        // The panel goes first, while the item it showed still exists; the fixture then gives up
        // its own reference to the item. The base class is torn down last because it set up the
        // graphics.
        panel.reset();
        if (potion != nullptr)
            potion->release();
        if (gfx != nullptr)
            gfx->use_virtual_resolution = true;
        GuiGLFixture::TearDown();
    }
    void move_pointer(int x, int y) { move_sdl_pointer(x, y); }
    // How many pixels of the back buffer outside the rectangle are not black.
    static int lit_outside(const Orvane::Rectangle<float>& inside)
    {
        // Rounds outward to whole pixels, so an edge pixel covered only in part counts as inside.
        const int left = static_cast<int>(inside.x), top = static_cast<int>(inside.y);
        const int right = static_cast<int>(std::ceil(inside.get_right()));
        const int bottom = static_cast<int>(std::ceil(inside.get_bottom()));
        const uint32_t black = rgba(0, 0, 0);
        const int all = WIDTH * HEIGHT;
        // Black outside is all black less the black inside. With 10000 pixels, a rectangle of 200,
        // 9750 black in total and 50 of them inside, 9700 are black outside and 10000 - 200 - 9700
        // = 100 are lit. The rectangle must lie within the window, or its area would include
        // pixels that were never counted.
        const int black_outside =
            count_color(0, 0, WIDTH, HEIGHT, black) - count_color(left, top, right - left, bottom - top, black);
        return all - (right - left) * (bottom - top) - black_outside;
    }

    std::unique_ptr<Properties_Label> panel;
    Item* potion = nullptr;
};
} // namespace

TEST_F(Properties_LabelGLTest, TheBackgroundCoversEverythingThePanelDraws)
{
    // The bar separates the button labels, so this text makes two buttons.
    panel->add_item_rows(potion, Orvane::Vector2<float>(100.0f, 100.0f), "Drink|Drop", false);
    ASSERT_EQ(panel->buttons.size(), 2u);
    draw_alone(*panel);
    const Orvane::Rectangle<float> bounds = panel->get_bounds();
    EXPECT_EQ(lit_outside(bounds), 0) << "no text, icon or button outside the background";
    // Samples a little inside two opposite corners, clear of rounding at the edges and of the
    // contents.
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(bounds.x) + 2, static_cast<int>(bounds.y) + 2),
                           block_color(PROPS_GL_BACKGROUND)));
    EXPECT_TRUE(
        pixel_near(read_pixel(static_cast<int>(bounds.get_right()) - 3, static_cast<int>(bounds.get_bottom()) - 3),
                   block_color(PROPS_GL_BACKGROUND)));
    // The picture, the texts and both buttons are there, over the background.
    EXPECT_TRUE(
        pixel_near(read_pixel(static_cast<int>(panel->icon->position.x), static_cast<int>(panel->icon->position.y)),
                   block_color(7)));
    // A lower limit and not an exact count, because the number of pure yellow pixels depends on
    // how the font draws its glyphs.
    EXPECT_GT(count_color(static_cast<int>(bounds.x), static_cast<int>(bounds.y), static_cast<int>(bounds.width),
                          static_cast<int>(bounds.height), rgba(255, 255, 0)),
              20)
        << "the yellow price line";
    for (const ImageButton* button : panel->buttons)
    {
        const Orvane::Rectangle<float> box = button->get_bounds();
        // A button has 60 * 20 = 1200 pixels, and its label hides some of them; a quarter in the
        // button colour is enough to prove it was drawn.
        EXPECT_GT(count_color(static_cast<int>(box.x), static_cast<int>(box.y), 60, 20, block_color(PROPS_GL_BUTTON)),
                  300);
    }
}

TEST_F(Properties_LabelGLTest, ButtonsStandInOneRowAndTheOneUnderThePointerShowsItsHover)
{
    panel->add_item_rows(potion, Orvane::Vector2<float>(100.0f, 100.0f), "Drink|Drop", false);
    ASSERT_EQ(panel->buttons.size(), 2u);
    const Orvane::Rectangle<float> first = panel->buttons[0]->get_bounds();
    const Orvane::Rectangle<float> second = panel->buttons[1]->get_bounds();
    EXPECT_EQ(first.y, second.y);
    // Equal tops and a gap between the two prove one row without overlap, so the pointer can be
    // over one button at most.
    EXPECT_LT(first.get_right(), second.x);

    move_pointer(static_cast<int>(second.x) + 4, static_cast<int>(second.y) + 4);
    ASSERT_NE(Orvane::Mouse::instance, nullptr);
    // The position passed on is the one the engine's mouse reports after the SDL move, in the same
    // window pixels as the button bounds.
    panel->hover_at(Orvane::Mouse::instance->get_position());
    draw_alone(*panel);
    // A corner of each button, away from its label.
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(second.x) + 2, static_cast<int>(second.y) + 2),
                           block_color(PROPS_GL_HOVER)));
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(first.x) + 2, static_cast<int>(first.y) + 2),
                           block_color(PROPS_GL_BUTTON)));

    // Moving back shows that the hover also ends: the second button must return to its plain
    // picture.
    move_pointer(static_cast<int>(first.x) + 4, static_cast<int>(first.y) + 4);
    panel->hover_at(Orvane::Mouse::instance->get_position());
    draw_alone(*panel);
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(second.x) + 2, static_cast<int>(second.y) + 2),
                           block_color(PROPS_GL_BUTTON)));
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(first.x) + 2, static_cast<int>(first.y) + 2),
                           block_color(PROPS_GL_HOVER)));
}

TEST_F(Properties_LabelGLTest, AHiddenPanelDrawsNothing)
{
    panel->add_item_rows(potion, Orvane::Vector2<float>(100.0f, 100.0f), "Drop", false);
    // Rows are added first so that there is something to hide; a panel that was never filled would
    // pass without proving anything.
    panel->clear();
    draw_alone(*panel);
    EXPECT_EQ(count_color(0, 0, WIDTH, HEIGHT, rgba(0, 0, 0)), WIDTH * HEIGHT);
}
