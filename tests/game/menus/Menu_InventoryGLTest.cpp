/*
 * Draws a real inventory window with OpenGL and checks the result by reading pixels back. The
 * fixture gives each kind of picture its own flat colour, so counting the pixels of one colour in
 * a rectangle shows whether that picture is in place, at full size and uncovered. SetUp writes a
 * layout file into a temporary folder, builds the objects the window depends on and shows the
 * window last; TearDown takes them apart from the window back. The tests change the hero, the
 * items or the pointer first, draw once, then compare counts with areas worked out from the same
 * offsets that went into the layout.
 */
#include "game/menus/Menu_Inventory.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/gui/ImageButton.h"
#include "game/menus/Properties_Label.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Armor.h"
#include "game/rules/Equipment.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "support/TempFolder.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Murkhollow;
using Orvane::Vector2;

// Swatch blocks of GuiGLFixture: the frame blue, the cells cyan, the equipment slots magenta, the stat icons orange,
// the gold icon yellow, the items green; the hover squares white, so that they show their tint as it is.
constexpr int FRAME_BLOCK = 0;
constexpr int ITEM_BLOCK = 1;
constexpr int GOLD_BLOCK = 2;
constexpr int SLOT_BLOCK = 3;
constexpr int CELL_BLOCK = 4;
constexpr int STAT_BLOCK = 5;
constexpr int HOVER_BLOCK = 9;
const Vector2<float> AT(100.0f, 40.0f);
constexpr float SLOT = 30.0f;

// Where the test layout puts the seven slots, by EquipmentSlot.
const Vector2<float> SLOT_OFFSETS[EQUIPMENT_SLOT_COUNT] = {{160, 10}, {120, 50}, {200, 50}, {160, 130},
                                                           {160, 50}, {160, 90}, {120, 90}};
// Top-left corners of the icons. SetUp writes them into the layout file and the tests look for the
// icons at the same numbers, so one change here moves both sides.
const Vector2<float> STAT_ICON_OFFSETS[3] = {{240, 128}, {240, 148}, {240, 168}};

// The inventory over the 640 x 480 back buffer at (100, 40): a 360 x 400 frame, the grid from (20, 186), 30-pixel
// equipment slots, the stats texts at scale 1 (glyphs of 8 x 10 that advance 10) and a warrior who wears a helmet.
class Menu_InventoryGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        // A skip inside the base SetUp only leaves that function, so it has to be asked for here
        // before the graphics device is used. GoogleTest still runs TearDown afterwards, which is
        // why that copes with members that were never built.
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        // Window coordinates have to be back-buffer pixels, because the tests read pixels at the
        // window's own offsets. TearDown switches this back on.
        gfx->use_virtual_resolution = false;
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"inventory_menu", FRAME_BLOCK, 360, 400},
                                     {"items_slot", CELL_BLOCK, 42, 42},
                                     {"items_slot_hover", HOVER_BLOCK, 42, 42},
                                     {"close_btn", 7, 10, 10},
                                     {"close_btn_over", 8, 10, 10},
                                     {"gold", GOLD_BLOCK, 16, 16},
                                     {"slot_picture", SLOT_BLOCK, 30, 30},
                                     {"stat_icon", STAT_BLOCK, 16, 16}});
        // Slots and icons hang from their top-left corners, as the game's art has them; the gold icon keeps its
        // centre.
        for (Orvane::SpriteSheetArea* area : resources.get_sprite_sheet("game_menus")->areas)
            if (area->name == "slot_picture" || area->name == "stat_icon")
                area->origin = Vector2<float>(0.0f, 0.0f);
        GuiTestResources::add_sheet(resources, "items",
                                    {{"helmet", ITEM_BLOCK, 20, 20}, {"potion", ITEM_BLOCK, 20, 20}});
        Orvane::Texture2D* glow = gfx->create_texture();
        // 8 x 8 pixels of four bytes each, all 255: opaque white, so that a tint shows unchanged.
        const std::vector<uint8_t> white(8 * 8 * 4, 255);
        glow->create(8, 8, true);
        glow->update_pixels(white.data(), 8, 8);
        glow->name = "glow";
        resources.add_resource(Orvane::ResourceType_Texture, glow);

        // The root folder is set and the layout written before the GlobalIniReader is made, and
        // the window that uses the layout comes after both.
        resources.set_root_folder(folder.path());
        std::filesystem::create_directories(folder / "gui");
        std::ofstream layout(folder / "gui/menu_positions.gui");
        layout
            << "[Menu_Inventory]\nMoneyTextOffset=0,30\nsheet=game_menus\nSlotItemsStart=20,186\nSTATS_FONT_Size=1\n";
        // In the order of EquipmentSlot: index i pairs a layout name with SLOT_OFFSETS[i], so
        // reordering one list alone would put the slots in the wrong places.
        const char* names[EQUIPMENT_SLOT_COUNT] = {"Head",      "Left_Hand", "Right_Hand", "Foot",
                                                   "BodyArmor", "Pants",     "Ring1"};
        for (int i = 0; i < EQUIPMENT_SLOT_COUNT; ++i)
            layout << "EquipmentSlot_" << names[i] << "_Pos=" << SLOT_OFFSETS[i].x << "," << SLOT_OFFSETS[i].y
                   << "\nEquipmentSlot_" << names[i] << "_Img=slot_picture\nEquipmentSlot_" << names[i]
                   << "_Size=30,30\n";
        const char* stats[3] = {"Attack", "Magic", "Defense"};
        // Each value's pen line lies 14 below the top of its icon; the first icon at y = 128 gives
        // 142.
        for (int i = 0; i < 3; ++i)
            layout << "Stat_" << stats[i] << "_Image=stat_icon\nStat_" << stats[i]
                   << "_Image_Pos=" << STAT_ICON_OFFSETS[i].x << "," << STAT_ICON_OFFSETS[i].y << "\nStat_" << stats[i]
                   << "_Value_Pos=262," << STAT_ICON_OFFSETS[i].y + 14 << "\n";
        // The y of a text is the line its glyphs stand on. The hit points at 290,100 therefore
        // cover the rows from 90 to 99, which is where the first test counts their red.
        layout << "STATS_LEVEL_LABEL_Pos=240,60\nSTATS_LEVEL_VALUE_Pos=290,60\nSTATS_XP_LABEL_Pos=240,80\n"
                  "STATS_XP_VALUE_Pos=290,80\nSTATS_HP_LABEL_Pos=240,100\nSTATS_HP_VALUE_Val=290,100\n"
                  "STATS_MANA_LABEL_Pos=240,120\nSTATS_MANA_VALUE_Val=290,120\n";
        // Closing flushes the buffered text to disk before the reader is made.
        layout.close();
        layouts = std::make_unique<GlobalIniReader>();

        settings = std::make_unique<ConfigManager>();
        profile = std::make_unique<Profile>();
        hero = std::make_unique<Hero>(HeroClass_Warrior);
        // The screen is a plain member of the fixture, made current by hand; TearDown takes the
        // pointer back before the member dies.
        GameScreen::instance = &screen;
        screen.hero = hero.get();
        helmet = new Armor(ArmorType_Head);
        helmet->set_sprite("items", "helmet");
        // If this fails, SetUp ends here and the window is never built. GoogleTest then leaves out
        // the test body but still runs TearDown, where resetting an empty pointer does nothing.
        ASSERT_EQ(hero->equipment->equip(EquipmentSlot_Head, helmet, false), nullptr);

        inventory = std::make_unique<Menu_Inventory>(AT, Menu_Inventory::COLUMNS, Menu_Inventory::ROWS,
                                                     Menu_Inventory::SLOT_SIZE, 0.0f);
        inventory->setup();
        inventory->set_depth(0.5f);
        // The helmet was put straight onto the hero's equipment, not through the window, so the
        // window has to read the equipment to show it.
        inventory->refresh_equipment_slots();
        inventory->show(true, false);
    }
    void TearDown() override
    {
        // The window goes first, since it was built on top of the others; the hero, profile,
        // settings and layouts follow in the reverse of their creation.
        inventory.reset();
        hero.reset();
        // Cleared only if it still points at this fixture's screen, so that an instance set by
        // someone else is left alone.
        if (GameScreen::instance == &screen)
            GameScreen::instance = nullptr;
        profile.reset();
        settings.reset();
        layouts.reset();
        // The device can be null when the base SetUp did not finish.
        if (gfx != nullptr)
            gfx->use_virtual_resolution = true;
        GuiGLFixture::TearDown();
    }

    // A potion into the first free cell, given while the window is hidden so that no glow lights the cells.
    void add_potion()
    {
        auto* item = new Item(ItemType_Drink);
        item->set_sprite("items", "potion");
        inventory->show(false, false);
        ASSERT_TRUE(inventory->add_item(item, 0));
        inventory->show(true, false);
    }
    // The hero's numbers into the panel, the way a frame of a shown window does it.
    void refresh()
    {
        float elapsed = 16.0f;
        inventory->update(elapsed);
    }
    // Moves the SDL pointer and then hands the window the same move as a distance and a new
    // position, so that the Mouse and the window agree. Fractions are cut off, as SDL takes whole
    // pixels.
    void point_at(const Vector2<float>& at)
    {
        const auto [before, now] = move_sdl_pointer(static_cast<int>(at.x), static_cast<int>(at.y));
        inventory->on_mouse_move(now - before, now);
    }
    // Clicks wherever the pointer already is, so point_at comes first. Press and release each get
    // a frame of their own, and the window's handler is called after that frame, once the input
    // state has caught up.
    void left_click()
    {
        push_button(SDL_BUTTON_LEFT, true);
        pump_and_frame();
        inventory->on_mouse_down(Orvane::Mouse::instance->get_position());
        push_button(SDL_BUTTON_LEFT, false);
        pump_and_frame();
        inventory->on_mouse_up(Orvane::Mouse::instance->get_position());
    }
    // The pixel at an offset from the window's corner. The cast cuts off fractions, which loses
    // nothing for the whole numbers of the layout.
    static Vector2<int> corner(const Vector2<float>& window, const Vector2<float>& offset)
    {
        return Vector2<int>(static_cast<int>(window.x + offset.x), static_cast<int>(window.y + offset.y));
    }
    int count_in(const Vector2<int>& at, int w, int h, uint32_t colour) const
    {
        return count_color(at.x, at.y, w, h, colour);
    }

    // Declared before the objects that read from it, so it is destroyed after them.
    TestSupport::TempFolder folder;
    std::unique_ptr<GlobalIniReader> layouts;
    std::unique_ptr<ConfigManager> settings;
    std::unique_ptr<Profile> profile;
    GameScreen screen;
    std::unique_ptr<Hero> hero;
    // A plain pointer for comparisons; the fixture hands the helmet to the hero's equipment and
    // never releases it itself.
    Armor* helmet = nullptr;
    std::unique_ptr<Menu_Inventory> inventory;
};

TEST_F(Menu_InventoryGLTest, FrameCellsSlotsIconsAndTheStatsPanelAtTheirOffsets)
{
    add_potion();
    // With Vitality at 0 and Stat_Hp at 100 the panel is expected to read "15/100", the six glyphs
    // counted at the end.
    hero->base_stats[Stat_Vitality] = 0;
    hero->base_stats[Stat_Hp] = 100;
    hero->current_hp = 15;
    // The hero changed after the window was shown, so the panel has to take in the numbers before
    // the drawing.
    refresh();
    draw_alone(*inventory);

    const uint32_t blue = block_color(FRAME_BLOCK);
    // The frame covers x from 100 to 459 and y from 40 to 439. Two samples lie just inside
    // opposite corners and two just outside the left and right edges, where the buffer is still
    // black.
    EXPECT_TRUE(pixel_near(read_pixel(101, 41), blue));
    EXPECT_TRUE(pixel_near(read_pixel(459, 439), blue));
    EXPECT_TRUE(pixel_near(read_pixel(99, 41), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(461, 439), rgba(0, 0, 0))) << "the frame is 360 x 400";

    // Every cell but the first is a whole cyan square at 42-pixel steps from SlotItemsStart.
    const uint32_t cyan = block_color(CELL_BLOCK);
    // Cell 0 is left out because the potion covers part of it. Cell 8 is column 1 of row 1, so its
    // offset is (62, 228) and its corner on the screen (162, 268).
    for (int i = 1; i < Menu_Inventory::COLUMNS * Menu_Inventory::ROWS; ++i)
    {
        const Vector2<int> cell = corner(
            AT, Vector2<float>(20.0f + 42.0f * static_cast<float>(i % 7), 186.0f + 42.0f * static_cast<float>(i / 7)));
        EXPECT_EQ(count_in(cell, 42, 42, cyan), 42 * 42) << "cell " << i;
    }
    // The potion's 20-pixel picture fills 0.85 of its cell (35.7 pixels) around the cell's centre.
    const int icon = count_in(corner(AT, Vector2<float>(20, 186)), 42, 42, block_color(ITEM_BLOCK));
    // A range, because a 35.7-pixel edge can gain or lose a pixel depending on how it falls on the
    // pixel grid.
    EXPECT_GE(icon, 35 * 35);
    EXPECT_LE(icon, 37 * 37);

    // The slots at their offsets, 30 pixels square; the worn helmet fills the head slot.
    const uint32_t magenta = block_color(SLOT_BLOCK);
    for (int i = 0; i < EQUIPMENT_SLOT_COUNT; ++i)
    {
        const Vector2<int> slot = corner(AT, SLOT_OFFSETS[i]);
        // The helmet's picture is stretched from 20 to 30 pixels and hides the head slot
        // completely, so none of the slot's magenta may show through.
        const int expected = i == EquipmentSlot_Head ? 0 : 30 * 30;
        EXPECT_EQ(count_in(slot, 30, 30, magenta), expected) << "slot " << i;
    }
    EXPECT_EQ(count_in(corner(AT, SLOT_OFFSETS[EquipmentSlot_Head]), 30, 30, block_color(ITEM_BLOCK)), 30 * 30);
    // Six uncovered slots of 900 pixels make 5400 in the whole buffer, so a slot drawn twice or
    // astray would show up here.
    EXPECT_EQ(count_color(0, 0, 640, 480, magenta), 6 * 30 * 30) << "nowhere else";

    // The three stat icons, and the gold icon around (50, 30) of the window.
    for (const Vector2<float>& offset : STAT_ICON_OFFSETS)
        EXPECT_EQ(count_in(corner(AT, offset), 16, 16, block_color(STAT_BLOCK)), 16 * 16);
    // The icon hangs from its centre: half of 16 taken from (50, 30) gives the corner (42, 22).
    EXPECT_EQ(count_in(corner(AT, Vector2<float>(42, 22)), 16, 16, block_color(GOLD_BLOCK)), 16 * 16);

    // "15/100" in red from the hit points' pen line: six glyphs rising 10 pixels, nothing red elsewhere.
    const uint32_t red = rgba(255, 0, 0);
    EXPECT_EQ(count_in(corner(AT, Vector2<float>(290, 90)), 60, 10, red), 6 * 8 * 10);
    EXPECT_EQ(count_color(0, 0, 640, 480, red), 6 * 8 * 10);
    EXPECT_EQ(drain_gl_errors(), 0u);
}

TEST_F(Menu_InventoryGLTest, ThePointerLightsASlotAndAClickOnTheWornHelmetOffersUnequip)
{
    // The window is not handed this label, yet the click below fills it, so it must exist before
    // the click. Being local, it is gone before TearDown resets the window and the hero.
    Properties_Label label(true, 0.13f);
    const Vector2<int> shield = corner(AT, SLOT_OFFSETS[EquipmentSlot_Shield]);
    point_at(Vector2<float>(static_cast<float>(shield.x + 15), static_cast<float>(shield.y + 15)));
    draw_alone(*inventory);
    // The hover square, white in (116, 145, 78) at 190 of 255, over the magenta slot.
    const uint32_t lit = rgba(137, 108, 109);
    EXPECT_EQ(count_in(shield, 30, 30, lit), 30 * 30);
    EXPECT_EQ(count_color(0, 0, 640, 480, lit), 30 * 30) << "that slot alone";

    const Vector2<int> head = corner(AT, SLOT_OFFSETS[EquipmentSlot_Head]);
    point_at(Vector2<float>(static_cast<float>(head.x + 15), static_cast<float>(head.y + 15)));
    left_click();
    EXPECT_EQ(label.target, helmet);
    ASSERT_EQ(label.buttons.size(), 1u);
    EXPECT_EQ(label.buttons[0]->name, "Unequip");
    label.clear();
}

TEST_F(Menu_InventoryGLTest, AfterAResizeTheWindowRestsSeventyPixelsAboveTheBottomAtTheLeftEdge)
{
    const Orvane::Rectangle<float> screen_area = gfx->get_safe_area();
    inventory->on_screen_resize(640, 480);
    EXPECT_EQ(inventory->position.x, screen_area.x);
    // The 400 is the height of the frame. In a safe area that spans y from 0 to 480 the window's
    // top would be at 480 - 70 - 400 = 10.
    EXPECT_EQ(inventory->position.y + 400.0f, screen_area.y + screen_area.height - 70.0f);
    // The home position has to move too, not just the current one.
    EXPECT_EQ(inventory->home_position, inventory->position);

    // Added after the resize, so it checks that a new item lands in the moved cell; the helmet was
    // there before and checks that existing pictures are carried along.
    add_potion();
    draw_alone(*inventory);
    const Vector2<float> at = inventory->position;
    // Row 399 is the last of the 400 rows of the frame, so the pixel below it must be black again.
    const Vector2<int> bottom = corner(at, Vector2<float>(1, 399));
    EXPECT_TRUE(pixel_near(read_pixel(bottom.x, bottom.y), block_color(FRAME_BLOCK)));
    EXPECT_TRUE(pixel_near(read_pixel(bottom.x, bottom.y + 1), rgba(0, 0, 0)));
    // Cell 1, one 42-pixel step right of the potion's cell: 20 + 42 = 62.
    EXPECT_EQ(count_in(corner(at, Vector2<float>(62, 186)), 42, 42, block_color(CELL_BLOCK)), 42 * 42);
    EXPECT_GE(count_in(corner(at, Vector2<float>(20, 186)), 42, 42, block_color(ITEM_BLOCK)), 35 * 35);
    EXPECT_EQ(count_in(corner(at, SLOT_OFFSETS[EquipmentSlot_Boots]), 30, 30, block_color(SLOT_BLOCK)), 30 * 30);
    EXPECT_EQ(count_in(corner(at, SLOT_OFFSETS[EquipmentSlot_Head]), 30, 30, block_color(ITEM_BLOCK)), 30 * 30)
        << "the worn helmet went along";
    EXPECT_EQ(count_in(corner(at, STAT_ICON_OFFSETS[0]), 16, 16, block_color(STAT_BLOCK)), 16 * 16);
}
} // namespace
