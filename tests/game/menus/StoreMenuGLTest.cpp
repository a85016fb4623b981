#include "game/menus/StoreMenu.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteFont.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/play/Profile.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Murkhollow::Gold;
using Murkhollow::Item;
using Murkhollow::StoreMenu;
using Orvane::Vector2;

// A keeper that keeps quiet and stays with the test.
class QuietKeeper : public Murkhollow::ShopKeeper
{
public:
    QuietKeeper() { auto_delete = false; }
    Murkhollow::SpeechBalloon* say(const std::string&) override { return nullptr; }
};

// A store of 5 x 4 cells at (100, 40) drawn for real over the black back buffer from swatch art: a blue 300 x 400
// frame, grey cells, green icons, white glyphs tinted by the prices' colours (yellow or red) and the counts' (cyan).
// Its layout file puts the first cell 20 right of and 30 below the window's corner, 10 pixels between columns and
// 24 between rows: cell (c, r) at (120 + 52 c, 70 + 66 r).
class StoreMenuGLTest : public GuiGLFixture
{
protected:
    static constexpr Orvane::Color COUNT_TINT{0, 220, 220, 255};
    static constexpr int FRAME_BLOCK = 0;
    static constexpr int ITEM_BLOCK = 1;
    static constexpr int CELL_BLOCK = 8;
    static constexpr int WHITE_BLOCK = 9;

    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        gfx->use_virtual_resolution = false;
        root = std::filesystem::temp_directory_path() / ("store_gl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "gui");
        std::ofstream(root / "gui" / "menu_positions.gui")
            << "[Store_Menu]\nShopSlotsStart=20,30\nShopSlotsMargin=10,24\n";
        resources.set_root_folder(root.string());
        ini = std::make_unique<Murkhollow::GlobalIniReader>();

        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"shopkeeper_menu", FRAME_BLOCK, 300, 400},
                                     {"items_slot", CELL_BLOCK, 42, 42},
                                     {"items_slot_hover", WHITE_BLOCK, 42, 42},
                                     {"close_btn", 7, 10, 10},
                                     {"close_btn_over", 7, 10, 10}});
        GuiTestResources::add_sheet(resources, "items", {{"potion", ITEM_BLOCK, 20, 20}});
        auto* base = dynamic_cast<Orvane::SpriteFont*>(resources.get_font("visitor1", 15));
        ASSERT_NE(base, nullptr);
        auto* small = new Orvane::SpriteFont(base->get_texture(), base->get_glyphs(), 14.0f, 0.0f, ' ', 12);
        small->name = "visitor1_12";
        resources.add_resource(Orvane::ResourceType_Font, small);

        store = std::make_unique<StoreMenu>(Vector2<float>(100.0f, 40.0f), 5, 4, 42.0f);
        store->setup();
        store->set_depth(0.5f);
        store->count_font->color = COUNT_TINT;
        store->glow_enabled = false;
    }
    void TearDown() override
    {
        store.reset();
        keeper.reset();
        ini.reset();
        if (gfx != nullptr)
            gfx->use_virtual_resolution = true;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        GuiGLFixture::TearDown();
    }

    static Item* potions(int count, int price)
    {
        auto* potion = new Item(Murkhollow::ItemType_Drink);
        potion->set_sprite("items", "potion");
        potion->stackable = true;
        potion->stack_limit = 20;
        potion->stack_count = count;
        potion->price = Gold(price);
        return potion;
    }
    // Shows the store of a keeper selling these goods.
    void open_with(const std::vector<Item*>& goods)
    {
        keeper = std::make_unique<QuietKeeper>();
        for (Item* good : goods)
            keeper->get_stock().push_back(good);
        store->fill(keeper.get());
        store->show(true, false);
    }
    static Vector2<int> corner(int column, int row) { return Vector2<int>(120 + 52 * column, 70 + 66 * row); }
    static uint32_t blue() { return block_color(FRAME_BLOCK); }
    static uint32_t grey() { return block_color(CELL_BLOCK); }
    static uint32_t green() { return block_color(ITEM_BLOCK); }
    static uint32_t yellow() { return rgba(255, 223, 0); }
    static uint32_t red() { return rgba(255, 0, 0); }
    static uint32_t cyan() { return rgba(COUNT_TINT.r, COUNT_TINT.g, COUNT_TINT.b); }

    std::filesystem::path root;
    std::unique_ptr<Murkhollow::GlobalIniReader> ini;
    Murkhollow::Profile profile;
    std::unique_ptr<QuietKeeper> keeper;
    std::unique_ptr<StoreMenu> store;
};

TEST_F(StoreMenuGLTest, FrameCellsAndIconsSitAtTheirOffsets)
{
    open_with({potions(1, 10)});
    draw_alone(*store);

    // The frame behind everything, from the window's corner; nothing outside it.
    EXPECT_TRUE(pixel_near(read_pixel(101, 41), blue()));
    EXPECT_TRUE(pixel_near(read_pixel(398, 438), blue()));
    EXPECT_EQ(count_color(0, 0, 100, 480, blue()) + count_color(400, 0, 240, 480, blue()), 0);
    // Every empty cell a whole grey square at its offset, with frame between the cells.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
        {
            if (row == 0 && column == 0)
                continue;
            const Vector2<int> cell = corner(column, row);
            EXPECT_EQ(count_color(cell.x, cell.y, 42, 42, grey()), 42 * 42) << column << ", " << row;
        }
    EXPECT_EQ(count_color(162, 70, 10, 42, blue()), 10 * 42) << "the gap between two columns";
    EXPECT_EQ(count_color(120, 112, 42, 7, blue()), 42 * 7) << "between the cell and its price";

    // The 20-pixel icon fitted into 0.85 of its cell (35.7 pixels) around the cell's centre, the cell's rim free.
    const int icon = count_color(120, 70, 42, 42, green());
    EXPECT_GE(icon, 35 * 35);
    EXPECT_LE(icon, 37 * 37);
    EXPECT_TRUE(pixel_near(read_pixel(141, 91), green()));
    EXPECT_TRUE(pixel_near(read_pixel(122, 91), grey()));
    EXPECT_EQ(drain_gl_errors(), 0u);
}

TEST_F(StoreMenuGLTest, EachPriceIsUnderItsGoodInGoldWhenAffordableAndRedWhenNot)
{
    // Value 10 costs 15 with the default buy factor, two glyphs centred under the cell.
    struct Case
    {
        const char* name;
        int short_by;
        bool gold_coloured;
    };
    for (const Case& c : {Case{"exactly the price", 0, true}, Case{"one gold less", 1, false}})
    {
        SCOPED_TRACE(c.name);
        Item* good = potions(1, 10);
        open_with({good});
        const int price = StoreMenu::buy_price(good).get_amount();
        ASSERT_EQ(Orvane::int_to_string(price).size(), 2u);
        profile.gold = Gold(price - c.short_by);
        draw_alone(*store);

        const uint32_t shown = c.gold_coloured ? yellow() : red();
        const uint32_t other = c.gold_coloured ? red() : yellow();
        // The pen line 21 + 12 + 5 below the cell's centre (141, 91): glyphs 10 high above it, across its middle.
        EXPECT_EQ(count_color(126, 119, 30, 10, shown), 2 * 8 * 10);
        EXPECT_EQ(count_color(0, 0, 640, 480, shown), 2 * 8 * 10) << "nothing else in that colour";
        EXPECT_EQ(count_color(0, 0, 640, 480, other), 0);
        const int left_half = count_color(126, 119, 15, 10, shown);
        const int right_half = count_color(141, 119, 15, 10, shown);
        EXPECT_NEAR(left_half, right_half, 20) << "centred under the cell";
        store->fill(nullptr);
        keeper.reset();
    }
}

TEST_F(StoreMenuGLTest, CountsSitAboveAndRightOfTheIconsCentre)
{
    Item* stack = potions(12, 1);
    open_with({potions(1, 1), stack});
    profile.gold = Gold(1000);
    draw_alone(*store);
    // "12" right-aligned with its pen line at the icon's centre + (16, -10); nothing for a single good.
    const Vector2<int> pen(static_cast<int>(stack->position.x) + 16, static_cast<int>(stack->position.y) - 10);
    ASSERT_EQ(pen.x, 172 + 21 + 16);
    EXPECT_EQ(count_color(pen.x - 20, pen.y - 10, 20, 10, cyan()), 2 * 8 * 10);
    EXPECT_EQ(count_color(0, 0, 640, 480, cyan()), 2 * 8 * 10);
}

TEST_F(StoreMenuGLTest, TheScreenPutsTheWindowAtItsRightEdgeWithTheCellsFollowing)
{
    open_with({potions(1, 1)});
    Orvane::Rectangle<float> visible;
    Murkhollow::visible_screen_rectangle(&visible, 1.0f);
    ASSERT_GT(visible.width, 0.0f);
    store->on_screen_resize(WIDTH, HEIGHT);
    EXPECT_FLOAT_EQ(store->position.x, visible.x + visible.width - 300.0f);
    // 200 above the bottom would take the 400-pixel window's top 120 above the 480-pixel screen's: it stops at the top.
    ASSERT_LT(visible.y + visible.height - (400.0f + StoreMenu::ABOVE_BOTTOM), visible.y);
    EXPECT_FLOAT_EQ(store->position.y, visible.y);
    EXPECT_EQ(store->home_position.x, store->position.x);
    EXPECT_FLOAT_EQ(store->slots[6]->rect.x, store->position.x + 20.0f + 52.0f);
    EXPECT_FLOAT_EQ(store->slots[6]->rect.y, store->position.y + 30.0f + 66.0f);
    EXPECT_FLOAT_EQ(store->slots[0]->item->position.x, store->position.x + 41.0f);
}

TEST_F(StoreMenuGLTest, AStoreWithoutAKeeperHidesItselfWhenDrawn)
{
    store->show(true, false);
    ASSERT_TRUE(store->is_visible());
    draw_alone(*store);
    EXPECT_FALSE(store->is_visible());
    draw_alone(*store);
    EXPECT_EQ(count_color(0, 0, 640, 480, blue()) + count_color(0, 0, 640, 480, grey()), 0);
}
} // namespace
