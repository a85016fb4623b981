#include "game/gui/MenusBar.h"

#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/input/Mouse.h"
#include "game/gui/guiMenuManager.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/MiniMap.h"
#include "game/play/GameScreen.h"
#include "game/screens/PauseMenu.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The four buttons' swatches are blocks 1 to 4 of the interface art; every highlighted picture is block 9.
constexpr int FIRST_BLOCK = 1;
constexpr int HIGHLIGHT_BLOCK = 9;

// The bar at the bottom of the 640 x 480 back buffer, drawn for real, with the run's four menus closed; the
// pointer comes as SDL motion events through the menu manager.
class MenusBarGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        // The pointer in window pixels.
        gfx->use_virtual_resolution = false;
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"btn_inventory", FIRST_BLOCK, 40, 40},
                                     {"btn_inventory_over", HIGHLIGHT_BLOCK, 40, 40},
                                     {"btn_journal", FIRST_BLOCK + 1, 40, 40},
                                     {"btn_journal_over", HIGHLIGHT_BLOCK, 40, 40},
                                     {"btn_map", FIRST_BLOCK + 2, 40, 40},
                                     {"btn_map_over", HIGHLIGHT_BLOCK, 40, 40},
                                     {"btn_main_menu", FIRST_BLOCK + 3, 40, 40},
                                     {"btn_main_menu_over", HIGHLIGHT_BLOCK, 40, 40}});
        // As in the game's art, the buttons hang from their top-left corners.
        for (Orvane::SpriteSheetArea* area : resources.get_sprite_sheet("game_menus")->areas)
            area->origin = Vector2<float>(0.0f, 0.0f);
        GameScreen::instance = &screen;
        inventory = std::make_unique<Menu_Inventory>();
        journal = std::make_unique<Menu_Journal>(Vector2<float>(320.0f, 230.0f));
        minimap = std::make_unique<MiniMap>(Vector2<float>(100.0f, 100.0f), Vector2<float>(256.0f, 256.0f));
        pause = std::make_unique<PauseMenu>(Vector2<float>(320.0f, 240.0f));
        menus_bar = std::make_unique<MenusBar>(Vector2<float>(0.0f, 440.0f));
        menus_bar->show(true, false);
        menus_bar->on_screen_resize(WIDTH, HEIGHT);
        manager.add_menu(menus_bar.get());
    }
    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        gfx->use_virtual_resolution = true;
        menus_bar.reset();
        pause.reset();
        minimap.reset();
        journal.reset();
        inventory.reset();
        GameScreen::instance = nullptr;
        GuiGLFixture::TearDown();
    }

    void point_at(int x, int y)
    {
        const auto [before, at] = move_sdl_pointer(x, y);
        manager.route_mouse_move(at - before, at);
    }
    // The middle of button i: 48 pixels square, 63 apart from (15, 412.4).
    static Vector2<int> middle(int i) { return Vector2<int>(15 + 63 * i + 24, 412 + 24); }
    uint32_t pixel_of(int i) const { return read_pixel(middle(i).x, middle(i).y); }

    GameScreen screen;
    guiMenuManager manager;
    std::unique_ptr<Menu_Inventory> inventory;
    std::unique_ptr<Menu_Journal> journal;
    std::unique_ptr<MiniMap> minimap;
    std::unique_ptr<PauseMenu> pause;
    std::unique_ptr<MenusBar> menus_bar;
};

TEST_F(MenusBarGLTest, FourSwatchesInARowAndTheOneUnderThePointerLit)
{
    draw_alone(*menus_bar);
    for (int i = 0; i < MenusBar::BUTTON_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pixel_near(pixel_of(i), block_color(FIRST_BLOCK + i)));
        // 48 pixels wide: the swatch ends 1 pixel inside its square; then 15 pixels of nothing to the next.
        EXPECT_EQ(count_color(15 + 63 * i, 413, 48, 46, block_color(FIRST_BLOCK + i)), 48 * 46);
        EXPECT_EQ(count_color(15 + 63 * i + 49, 420, 13, 30, rgba(0, 0, 0)), 13 * 30);
    }
    EXPECT_TRUE(pixel_near(read_pixel(15 + 24, 405), rgba(0, 0, 0))) << "nothing above the row";

    point_at(middle(2).x, middle(2).y);
    draw_alone(*menus_bar);
    EXPECT_TRUE(pixel_near(pixel_of(2), block_color(HIGHLIGHT_BLOCK))) << "the map's button under the pointer";
    EXPECT_TRUE(pixel_near(pixel_of(1), block_color(FIRST_BLOCK + 1)));

    point_at(middle(3).x, middle(3).y);
    draw_alone(*menus_bar);
    EXPECT_TRUE(pixel_near(pixel_of(2), block_color(FIRST_BLOCK + 2)));
    EXPECT_TRUE(pixel_near(pixel_of(3), block_color(HIGHLIGHT_BLOCK)));

    point_at(300, 200);
    draw_alone(*menus_bar);
    for (int i = 0; i < MenusBar::BUTTON_COUNT; ++i)
        EXPECT_TRUE(pixel_near(pixel_of(i), block_color(FIRST_BLOCK + i))) << i;
    EXPECT_EQ(drain_gl_errors(), 0u);
}
} // namespace
