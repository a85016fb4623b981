#include "game/menus/Menu_Item_Container.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteFont.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Mouse.h"
#include "game/rules/Item.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Murkhollow::Item;
using Murkhollow::Menu_Item_Container;
using Orvane::Vector2;

// A 3 x 2 grid of 42-pixel cells 4 pixels apart at (100, 100) over the black back buffer, drawn for real: white
// squares (cells at x 100, 146, 192 and y 100, 146), icons cut from a green block, the counts in red so that they
// stand out on the squares, and a white "glow" texture. The pointer comes as SDL motion events.
class Menu_Item_ContainerGLTest : public GuiGLFixture
{
protected:
    static constexpr int ITEM_BLOCK = 1; // the icons are green
    static constexpr Orvane::Color COUNT_TINT{220, 0, 0, 255};

    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        gfx->use_virtual_resolution = false;
        GuiTestResources::add_sheet(resources, "items", {{"potion", ITEM_BLOCK, 20, 20}});
        Orvane::Texture2D* glow = gfx->create_texture();
        const std::vector<uint8_t> white(8 * 8 * 4, 255);
        glow->create(8, 8, true);
        glow->update_pixels(white.data(), 8, 8);
        glow->name = "glow";
        resources.add_resource(Orvane::ResourceType_Texture, glow);
        // The counts' size of the interface font: the same glyphs, drawn at scale 1.
        auto* base = dynamic_cast<Orvane::SpriteFont*>(resources.get_font("visitor1", 15));
        ASSERT_NE(base, nullptr);
        auto* small = new Orvane::SpriteFont(base->get_texture(), base->get_glyphs(), 14.0f, 0.0f, ' ', 12);
        small->name = "visitor1_12";
        resources.add_resource(Orvane::ResourceType_Font, small);

        grid = std::make_unique<Menu_Item_Container>(Vector2<float>(100.0f, 100.0f), 3, 2, 42.0f, 4.0f);
        grid->setup();
        grid->set_depth(0.5f);
        grid->count_font->color = COUNT_TINT;
        grid->home_position = grid->position;
    }
    void TearDown() override
    {
        grid.reset();
        if (gfx != nullptr)
            gfx->use_virtual_resolution = true;
        GuiGLFixture::TearDown();
    }

    static Item* potions(int count)
    {
        auto* potion = new Item(Murkhollow::ItemType_Drink);
        potion->set_sprite("items", "potion");
        potion->stackable = true;
        potion->stack_limit = 20;
        potion->stack_count = count;
        return potion;
    }
    // The top-left corner of cell (column, row) with the window at `at`.
    static Vector2<int> corner(int column, int row, Vector2<float> at = Vector2<float>(100.0f, 100.0f))
    {
        return Vector2<int>(static_cast<int>(at.x) + 46 * column, static_cast<int>(at.y) + 46 * row);
    }
    void point_at(int x, int y)
    {
        const auto [before, at] = move_sdl_pointer(x, y);
        grid->on_mouse_move(at - before, at);
    }
    void advance(float ms)
    {
        for (float spent = 0.0f; spent < ms; spent += 10.0f)
            animation->update(10.0f);
    }
    static uint32_t white() { return rgba(255, 255, 255); }
    static uint32_t green() { return block_color(ITEM_BLOCK); }
    static uint32_t red() { return rgba(COUNT_TINT.r, COUNT_TINT.g, COUNT_TINT.b); }
    static uint32_t black() { return rgba(0, 0, 0); }

    std::unique_ptr<Menu_Item_Container> grid;
};

TEST_F(Menu_Item_ContainerGLTest, SquaresAtThePitchIconsFittedAndCountsOnlyAboveOne)
{
    Item* single = potions(1);
    Item* stack = potions(12);
    ASSERT_TRUE(grid->place_item_at(single, 0, 0));
    ASSERT_TRUE(grid->place_item_at(stack, 1, 0));
    grid->show(true, false);
    draw_alone(*grid);

    // Every empty cell is a whole white square; the 4-pixel gaps stay black.
    for (const Vector2<int>& cell : {corner(2, 0), corner(0, 1), corner(1, 1), corner(2, 1)})
        EXPECT_EQ(count_color(cell.x, cell.y, 42, 42, white()), 42 * 42) << cell.x << ", " << cell.y;
    EXPECT_EQ(count_color(142, 100, 4, 88, black()), 4 * 88);
    EXPECT_EQ(count_color(100, 142, 134, 4, black()), 134 * 4);
    EXPECT_EQ(count_color(0, 0, 640, 480, white()) + count_color(0, 0, 640, 480, green()) +
                  count_color(0, 0, 640, 480, red()),
              6 * 42 * 42)
        << "nothing is drawn outside the squares";

    // The 20-pixel icon fills 0.9 of its cell (37.8 pixels) around the cell's centre, square on white.
    const int icon = count_color(100, 100, 42, 42, green());
    EXPECT_GE(icon, 37 * 37);
    EXPECT_LE(icon, 39 * 39);
    EXPECT_TRUE(pixel_near(read_pixel(121, 121), green()));
    EXPECT_TRUE(pixel_near(read_pixel(101, 121), white()));
    EXPECT_TRUE(pixel_near(read_pixel(121, 101), white()));
    EXPECT_TRUE(pixel_near(read_pixel(103, 121), green()));

    // "12" right-aligned with its pen line at the icon's centre + (19, 16): two 8 x 10 glyphs, nothing for 1.
    const Vector2<int> pen(static_cast<int>(stack->position.x) + 19, static_cast<int>(stack->position.y) + 16);
    EXPECT_EQ(count_color(pen.x - 20, pen.y - 10, 20, 10, red()), 2 * 8 * 10);
    EXPECT_EQ(count_color(0, 0, 640, 480, red()), 2 * 8 * 10);
    EXPECT_EQ(drain_gl_errors(), 0u);
}

TEST_F(Menu_Item_ContainerGLTest, TheHoverSquareFollowsThePointer)
{
    const uint32_t hover = rgba(116, 145, 78);
    grid->show(true, false);
    for (const Vector2<int>& cell : {corner(1, 1), corner(2, 0)})
    {
        SCOPED_TRACE(cell.x);
        point_at(cell.x + 10, cell.y + 30);
        draw_alone(*grid);
        EXPECT_EQ(count_color(cell.x, cell.y, 42, 42, hover), 42 * 42);
        EXPECT_EQ(count_color(0, 0, 640, 480, hover), 42 * 42) << "one cell only";
    }
    point_at(400, 400);
    draw_alone(*grid);
    EXPECT_EQ(count_color(0, 0, 640, 480, hover), 0);
}

TEST_F(Menu_Item_ContainerGLTest, TheGlowOfALandedItemFadesToNothingInASecond)
{
    grid->show(true, false);
    ASSERT_TRUE(grid->add_item(potions(1), 0));
    // The glow (1.6 cells around the cell's centre) shows yellow on the black beside the grid, behind the icon.
    const Vector2<int> beside(95, 121);
    draw_alone(*grid);
    EXPECT_TRUE(pixel_near(read_pixel(beside.x, beside.y), rgba(190, 190, 0), 4));
    EXPECT_TRUE(pixel_near(read_pixel(121, 121), green()));

    advance(500.0f);
    draw_alone(*grid);
    const uint32_t half = read_pixel(beside.x, beside.y);
    EXPECT_FALSE(pixel_near(half, rgba(190, 190, 0), 20));
    EXPECT_FALSE(pixel_near(half, black(), 20));

    advance(500.0f);
    draw_alone(*grid);
    EXPECT_TRUE(pixel_near(read_pixel(beside.x, beside.y), black()));
    EXPECT_EQ(count_color(0, 0, 640, 480, black()), 640 * 480 - 6 * 42 * 42);
}

TEST_F(Menu_Item_ContainerGLTest, WhileTheWindowSlidesOnlyTheSquaresAreDrawnAndTheyFollowIt)
{
    grid->animated = true;
    grid->slide_direction = Murkhollow::Slide_Right;
    ASSERT_TRUE(grid->place_item_at(potions(5), 0, 0));
    grid->show(true, true);
    ASSERT_TRUE(grid->is_sliding());
    grid->highlight_slot(grid->slots[0]);
    advance(100.0f);
    ASSERT_TRUE(grid->is_sliding());
    const Vector2<float> at = grid->position;
    ASSERT_GT(at.x, 100.0f);
    ASSERT_LT(at.x, 640.0f - 3 * 46.0f);

    draw_alone(*grid);
    const Vector2<int> cell = corner(1, 1, at);
    // The square is where the window is now, give or take the rounding of a position between pixels.
    EXPECT_GE(count_color(cell.x, cell.y, 42, 42, white()), 41 * 42);
    EXPECT_EQ(count_color(0, 0, 640, 480, green()), 0) << "no icon";
    EXPECT_EQ(count_color(0, 0, 640, 480, red()), 0) << "no count";
    EXPECT_GE(count_color(0, 0, 640, 480, white()), 6 * 41 * 42);
    EXPECT_EQ(count_color(0, 0, 640, 480, white()) + count_color(0, 0, 640, 480, black()), 640 * 480) << "no glow";

    advance(300.0f);
    ASSERT_FALSE(grid->is_sliding());
    draw_alone(*grid);
    EXPECT_TRUE(pixel_near(read_pixel(121, 121), green())) << "the icon once the window stands";
    EXPECT_GT(count_color(0, 0, 640, 480, red()), 0);
}
} // namespace
