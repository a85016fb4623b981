/*
 * Draws the pad version of the store into a real back buffer and checks the pixels: the keeper's
 * figure and balloon, the price colour and the gold icon. SetUp writes a small layout file,
 * registers swatch art and a one-frame animation, and only then builds the store, which is filled
 * from a keeper with an empty stock. Each test changes the keeper's line, the goods or the gold,
 * draws, and then finds the result by its colour, so every part looked for needs a colour of its
 * own.
 */
#include "game/menus/StoreMenu_GamePad.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteSheet.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Gold.h"
#include "game/menus/GeneralMenu_Properties_Label.h"
#include "game/play/Profile.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A keeper that keeps quiet and stays with the test.
class PadStoreQuietKeeper : public Murkhollow::ShopKeeper
{
public:
    // A unique_ptr in the fixture owns the keeper, so it must not be deleted from elsewhere.
    PadStoreQuietKeeper() { auto_delete = false; }
    Murkhollow::SpeechBalloon* say(const std::string&) override { return nullptr; }
};

// The pad store at (20, 30) drawn for real over the black back buffer from swatch art: a green 24 x 24 keeper figure
// (its one idle frame, origin at its centre) that the layout file stands 100 right of and 150 below the window's
// corner, at scale 3, so that it covers (84, 144) to (156, 216); a magenta gold icon; the balloon's grey box.
class StoreMenu_GamePadGLTest : public GuiGLFixture
{
protected:
    using StoreMenu_GamePad = Murkhollow::StoreMenu_GamePad;
    static constexpr int FIGURE_BLOCK = 1;
    static constexpr int GOLD_BLOCK = 3;
    static constexpr int CELL_BLOCK = 8;

    void SetUp() override
    {
        GuiGLFixture::SetUp();
        // A skip in the base SetUp returns here like a normal call, so the rest has to be left out
        // by hand.
        if (IsSkipped())
            return;
        // Drawing coordinates are then window pixels, which the tests read back directly. TearDown
        // turns the setting on again.
        gfx->use_virtual_resolution = false;
        root = std::filesystem::temp_directory_path() / ("pad_store_gl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "gui");
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // the reader is made. The root folder must also be set before that.
        std::ofstream(root / "gui" / "menu_positions.gui")
            << "[Store_Menu]\nShopSlotsStart=0,0\nShopSlotsMargin=0,0\n"
            << "[StoreMenu_Gamepad]\nMini_Char_Pos=100,150\nMoneyTextOffset=0,20\n";
        resources.set_root_folder(root.string());
        ini = std::make_unique<Murkhollow::GlobalIniReader>();

        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"shopkeeper_menu", 0, 300, 400},
                                     {"items_slot", CELL_BLOCK, 42, 42},
                                     {"items_slot_hover", 9, 42, 42},
                                     {"gold", GOLD_BLOCK, 22, 22}});
        GuiTestResources::add_sheet(resources, "shopkeeper", {{"shopkeeper_idle_0", FIGURE_BLOCK, 24, 24}});
        auto* bank = new Orvane::SpriteAnimBank();
        bank->name = "shopkeeper";
        auto* idle = new Orvane::SpriteAnimDefinition();
        idle->name = "shopkeeper_idle";
        idle->sprite_sheet = "shopkeeper";
        Orvane::SpriteAnimFrame frame;
        frame.area_name = "shopkeeper_idle_0";
        // Looked up in the sheet registered just above, so the sheet has to be added before the
        // animation frame.
        frame.area_index = resources.get_sprite_sheet("shopkeeper")->find_area_index("shopkeeper_idle_0");
        frame.duration = 400.0f;
        idle->frames.push_back(frame);
        bank->definitions.push_back(idle);
        resources.add_resource(Orvane::ResourceType_AnimBank, bank);

        store = std::make_unique<StoreMenu_GamePad>(Orvane::Vector2<float>(20.0f, 30.0f), 2, 2, 42.0f);
        store->slide_direction = Murkhollow::Slide_Bottom;
        store->setup();
        store->set_depth(0.5f);
        store->glow_enabled = false;
        keeper = std::make_unique<PadStoreQuietKeeper>();
        store->fill(keeper.get());
        store->set_visible(true);
    }
    void TearDown() override
    {
        // The store goes before the keeper it is bound to, and both go before the base class takes
        // down the graphics. After a skipped SetUp these pointers are null and the resets do
        // nothing.
        store.reset();
        keeper.reset();
        ini.reset();
        // May be null when the base SetUp skipped the test.
        if (gfx != nullptr)
            gfx->use_virtual_resolution = true;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        GuiGLFixture::TearDown();
    }

    // The smallest rectangle holding every pixel near the colour; width 0 when there is none.
    static Orvane::Rectangle<int> extent_of(uint32_t color)
    {
        // The bounds start inside out, so the first matching pixel sets all four. If right is
        // still -1 at the end, nothing matched.
        int left = WIDTH, top = HEIGHT, right = -1, bottom = -1;
        const std::vector<uint32_t> pixels = read_pixels(0, 0, WIDTH, HEIGHT);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                if (!pixel_near(pixels[static_cast<size_t>(y * WIDTH + x)], color, 8))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        if (right < 0)
            return Orvane::Rectangle<int>(0, 0, 0, 0);
        // Both edges are included, hence the + 1: columns 84 to 155 give a width of 72.
        return Orvane::Rectangle<int>(left, top, right - left + 1, bottom - top + 1);
    }
    // The balloon's tint (203, 203, 203) at alpha 204 over black.
    static uint32_t balloon_grey() { return rgba(162, 162, 162); }

    std::filesystem::path root;
    std::unique_ptr<Murkhollow::GlobalIniReader> ini;
    Murkhollow::Profile profile;
    std::unique_ptr<PadStoreQuietKeeper> keeper;
    std::unique_ptr<StoreMenu_GamePad> store;
};

TEST_F(StoreMenu_GamePadGLTest, TheKeepersBalloonSitsAtTheFiguresTopRightCorner)
{
    draw_alone(*store);
    const Orvane::Rectangle<int> figure = extent_of(block_color(FIGURE_BLOCK));
    EXPECT_EQ(figure.x, 84);
    EXPECT_EQ(figure.y, 144);
    EXPECT_EQ(figure.width, 72) << "the figure at scale 3";
    EXPECT_EQ(extent_of(balloon_grey()).width, 0) << "no balloon before a line";

    for (const char* line : {"Hi", "A much longer line of the keeper's"})
    {
        SCOPED_TRACE(line);
        // The same store is given a short line and then a long one. The box may grow with the
        // text, but its corner has to stay at about x = 84 + 72 + 5 = 161.
        store->show_keeper_line(line);
        draw_alone(*store);
        const Orvane::Rectangle<int> box = extent_of(balloon_grey());
        ASSERT_GT(box.width, 0);
        // Its top-left corner 5 pixels right of the figure's top-right corner, whatever the line's length.
        EXPECT_NEAR(box.x, figure.x + figure.width + 5, 1);
        EXPECT_NEAR(box.y, figure.y, 1);
        // Even the two letters of "Hi" get a box at least this wide.
        EXPECT_GE(box.width, 50);
    }
    EXPECT_EQ(drain_gl_errors(), 0u);
}

TEST_F(StoreMenu_GamePadGLTest, AGoodThePlayerCannotPayHasItsPriceInRedAndNoBuy)
{
    for (int gold : {0, 1000})
    {
        SCOPED_TRACE(gold);
        profile.gold = Murkhollow::Gold(gold);
        auto* good = new Murkhollow::Item(Murkhollow::ItemType_Drink);
        good->price = Murkhollow::Gold(10);
        keeper->get_stock().push_back(good);
        store->fill(keeper.get());
        // Filling changes the cells; selecting the cursor's cell again brings the properties panel
        // to the new good, whose price and buttons are checked below.
        store->select_cursor_cell();
        draw_alone(*store);
        const int red = count_color(0, 0, WIDTH, HEIGHT, rgba(255, 0, 0));
        const int yellow = count_color(0, 0, WIDTH, HEIGHT, rgba(255, 223, 0));
        // Exactly one of the two colours may appear: red with 0 gold, yellow with 1000. The Buy
        // button follows the same condition.
        EXPECT_EQ(red > 0, gold == 0);
        EXPECT_EQ(yellow > 0, gold > 0);
        EXPECT_EQ(store->props->buttons.empty(), gold == 0);
        // The cells and the panel must let go of the good before it is deleted. Clearing the stock
        // then keeps the keeper from holding a dangling pointer into the next round.
        store->fill(nullptr);
        store->select_cursor_cell();
        keeper->get_stock().clear();
        delete good;
    }
}

TEST_F(StoreMenu_GamePadGLTest, TheGoldIconStandsAtTheLeftOfTheGoldLine)
{
    float frame_ms = 16.0f;
    store->update(frame_ms);
    draw_alone(*store);
    // 22 x 22 around (20 + 50, 30 + 20).
    const Orvane::Rectangle<int> icon = extent_of(block_color(GOLD_BLOCK));
    // The centre is (70, 50) and half the icon is 11, so its left edge is 70 - 11 = 59 and its top
    // 50 - 11 = 39.
    EXPECT_EQ(icon.x, 59);
    EXPECT_EQ(icon.y, 39);
    EXPECT_EQ(icon.width, 22);
    // Hidden, the page draws nothing of its own.
    store->set_visible(false);
    draw_alone(*store);
    EXPECT_EQ(extent_of(block_color(GOLD_BLOCK)).width, 0);
    EXPECT_EQ(extent_of(block_color(FIGURE_BLOCK)).width, 0);
}
} // namespace
