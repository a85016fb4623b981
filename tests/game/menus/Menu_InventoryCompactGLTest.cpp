#include "game/menus/Menu_InventoryCompact.h"

#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/play/Profile.h"
#include "game/rules/QuestManager.h"
#include "support/TempFolder.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
using Murkhollow::Menu_InventoryCompact;
using Orvane::Vector2;

// Swatch blocks: the frame blue, the tab buttons green (yellow when chosen), the equipment slots magenta, the
// cells cyan, the small hero orange, the stat icons purple, the gold grey, the text white.
constexpr int CF_FRAME = 0;
constexpr int CF_TAB = 1;
constexpr int CF_TAB_CHOSEN = 2;
constexpr int CF_SLOT = 3;
constexpr int CF_CELL = 4;
constexpr int CF_HERO = 5;
constexpr int CF_STAT = 6;
constexpr int CF_GOLD = 8;
constexpr int CF_TEXT = 9;
const Vector2<float> CF_GRID_AT(20.0f, 250.0f);
const Vector2<float> CF_HERO_AT(200.0f, 300.0f);
const Vector2<float> CF_HEAD_AT(60.0f, 60.0f);
const Vector2<float> CF_STAT_AT(200.0f, 100.0f);

// The compact inventory over the 640 x 480 back buffer: a 340 x 400 frame, the grid low in it, one equipment slot
// and one stat icon high in it, the small hero beside the grid.
class Menu_InventoryCompactGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        gfx->use_virtual_resolution = false;
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"inventory_menu", CF_FRAME, 340, 400},
                                     {"items_slot", CF_CELL, 42, 42},
                                     {"items_slot_hover", CF_TEXT, 42, 42},
                                     {"close_btn", 7, 10, 10},
                                     {"close_btn_over", 7, 10, 10},
                                     {"gold", CF_GOLD, 16, 16},
                                     {"btn_inventory", CF_TAB, 40, 40},
                                     {"btn_inventory_over", CF_TAB_CHOSEN, 40, 40},
                                     {"btn_character", CF_TAB, 40, 40},
                                     {"btn_character_over", CF_TAB_CHOSEN, 40, 40},
                                     {"btn_journal", CF_TAB, 40, 40},
                                     {"btn_journal_over", CF_TAB_CHOSEN, 40, 40},
                                     {"mini_character", CF_HERO, 64, 96},
                                     {"slot_picture", CF_SLOT, 30, 30},
                                     {"stat_icon", CF_STAT, 16, 16}});
        // The pictures hang from their top-left corners, as the game's art has them; the gold icon keeps its centre.
        for (Orvane::SpriteSheetArea* area : resources.get_sprite_sheet("game_menus")->areas)
            if (area->name != "gold" && area->name.rfind("close", 0) != 0)
                area->origin = Vector2<float>(0.0f, 0.0f);

        resources.set_root_folder(folder.path());
        std::filesystem::create_directories(folder / "gui");
        // The normal file gives the pictures and the text scale; the compact one the places.
        std::ofstream(folder / "gui/menu_positions.gui")
            << "[Menu_Inventory]\nMoneyTextOffset=0,30\nsheet=game_menus\nSlotItemsStart=0,0\nSTATS_FONT_Size=1\n"
               "EquipmentSlot_Head_Img=slot_picture\nEquipmentSlot_Head_Size=30,30\nStat_Attack_Image=stat_icon\n";
        std::ofstream(folder / "gui/menu_positions_compact.gui")
            << "[Menu_Inventory]\nSlotItemsStart=" << CF_GRID_AT.x << "," << CF_GRID_AT.y
            << "\nMini_Char_Pos=" << CF_HERO_AT.x << "," << CF_HERO_AT.y << "\nEquipmentSlot_Head_Pos="
            << CF_HEAD_AT.x << "," << CF_HEAD_AT.y << "\nStat_Attack_Image_Pos=" << CF_STAT_AT.x << ","
            << CF_STAT_AT.y << "\n";
        layouts = std::make_unique<Murkhollow::GlobalIniReader>();
        settings = std::make_unique<Murkhollow::ConfigManager>();
        settings->compact_gui = true;
        profile = std::make_unique<Murkhollow::Profile>();
        quests = std::make_unique<Murkhollow::QuestManager>();

        window = std::make_unique<Menu_InventoryCompact>(Vector2<float>(0.0f, 0.0f), 7, 5, 42.0f);
        window->set_depth(0.5f);
        window->setup();
        window->show(true, false);
    }
    void TearDown() override
    {
        window.reset();
        quests.reset();
        profile.reset();
        settings.reset();
        layouts.reset();
        if (gfx != nullptr)
            gfx->use_virtual_resolution = true;
        GuiGLFixture::TearDown();
    }

    int count_at(const Vector2<float>& offset, int w, int h, int block) const
    {
        const Vector2<float> at = window->position + offset;
        return count_color(static_cast<int>(at.x), static_cast<int>(at.y), w, h, block_color(block));
    }
    static int count_everywhere(int block) { return count_color(0, 0, 640, 480, block_color(block)); }

    TestSupport::TempFolder folder;
    std::unique_ptr<Murkhollow::GlobalIniReader> layouts;
    std::unique_ptr<Murkhollow::ConfigManager> settings;
    std::unique_ptr<Murkhollow::Profile> profile;
    std::unique_ptr<Murkhollow::QuestManager> quests;
    std::unique_ptr<Menu_InventoryCompact> window;
};
} // namespace

TEST_F(Menu_InventoryCompactGLTest, EachPageDrawsItsOwnPartsUnderTheTabRow)
{
    // Set up at the lower-left corner of the 640 x 480 screen: 70 pixels above its bottom.
    ASSERT_FLOAT_EQ(window->position.x, 0.0f);
    ASSERT_FLOAT_EQ(window->position.y, 480.0f - 400.0f - 70.0f);

    struct Case
    {
        int page;
        int cells;
        int slots;
        int hero;
        int stat_icons;
        int gold;
        bool text;
    };
    const int grid = 35 * 42 * 42;
    const Case cases[] = {
        {Menu_InventoryCompact::Page_Inventory, grid, 0, 0, 0, 16 * 16, false},
        {Menu_InventoryCompact::Page_Character, 0, 30 * 30, 64 * 96, 16 * 16, 0, false},
        {Menu_InventoryCompact::Page_Journal, 0, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        window->select_tab(c.page);
        draw_alone(*window);

        // The tab row from (10, 10), 2 pixels apart: the shown page's button in its chosen picture.
        for (int i = 0; i < Menu_InventoryCompact::PAGE_COUNT; ++i)
        {
            SCOPED_TRACE(i);
            const Vector2<float> button(10.0f + 42.0f * static_cast<float>(i), 10.0f);
            EXPECT_EQ(count_at(button, 40, 40, i == c.page ? CF_TAB_CHOSEN : CF_TAB), 40 * 40);
        }
        EXPECT_EQ(count_everywhere(CF_TAB_CHOSEN), 40 * 40) << "one button chosen";

        EXPECT_EQ(count_at(CF_GRID_AT, 7 * 42, 5 * 42, CF_CELL), c.cells);
        EXPECT_EQ(count_everywhere(CF_CELL), c.cells);
        EXPECT_EQ(count_at(CF_HEAD_AT, 30, 30, CF_SLOT), c.slots);
        EXPECT_EQ(count_everywhere(CF_SLOT), c.slots);
        EXPECT_EQ(count_at(CF_HERO_AT, 64, 96, CF_HERO), c.hero);
        EXPECT_EQ(count_at(CF_STAT_AT, 16, 16, CF_STAT), c.stat_icons);
        EXPECT_EQ(count_everywhere(CF_GOLD), c.gold);
        // "No Quests" from 10 pixels into the grid's corner, glyphs rising 10 pixels above the pen line.
        const Vector2<float> text_at = CF_GRID_AT + Vector2<float>(10.0f, 0.0f);
        const int text = count_at(text_at, 100, 20, CF_TEXT);
        if (c.text)
            EXPECT_EQ(text, 8 * 8 * 10) << "eight glyphs of 8 x 10";
        else
            EXPECT_EQ(text, 0);
        EXPECT_EQ(drain_gl_errors(), 0u);
    }
}
