// The in-game windows over the shipped content at the window sizes players use: an item's pop-up stays on the
// screen and leaves the inventory's gold line and the menu buttons under it in sight, and the buttons of the
// pop-up, the options panel and the question box stand inside their frames, clear of the frames' bottom edges
// (checked in the pixels read back, where the art's own rims show).
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteFont.h"
#include "game/data/Database.h"
#include "game/data/GlobalIniReader.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/ImageButton.h"
#include "game/gui/MenusBar.h"
#include "game/gui/guiMenuManager.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/inGameOptionsMenu.h"
#include "game/play/GameScreen.h"
#include "game/rules/Item.h"
#include "game/screens/PauseMenu.h"
#include "tests/game/play/GameScreenContentFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Rectangle;
using Orvane::Vector2;

namespace
{
struct Size
{
    int width, height;
};
// The two sizes of the contact sheet and the window a player resized.
const Size SIZES[] = {{1280, 720}, {800, 600}, {1000, 600}};

std::string describe(const Rectangle<float>& r)
{
    std::ostringstream text;
    text << "(" << r.x << ", " << r.y << " " << r.width << " x " << r.height << ")";
    return text.str();
}

bool overlap(const Rectangle<float>& a, const Rectangle<float>& b)
{
    return a.x < b.get_right() && b.x < a.get_right() && a.y < b.get_bottom() && b.y < a.get_bottom();
}

// The frames' gold and the highlighted parts' lighter gold.
bool gold(uint32_t c)
{
    const int r = static_cast<int>(c >> 24 & 0xFF), g = static_cast<int>(c >> 16 & 0xFF),
              b = static_cast<int>(c >> 8 & 0xFF);
    return r >= 170 && g >= 120 && g <= 235 && b <= 170 && r - b >= 60;
}

class WindowFramesGLTest : public GameScreenContentFixture
{
protected:
    void SetUp() override
    {
        GameScreenContentFixture::SetUp();
        if (IsSkipped())
            return;
        batch.set_shader(load_program("base_sprite"));
        layouts = std::make_unique<GlobalIniReader>();
        resources.set_loader(Orvane::ResourceType_Font, Orvane::load_sprite_font_resource);
    }
    void TearDown() override
    {
        if (gfx != nullptr)
        {
            if (GameScreen::instance == &screen)
                screen.shutdown();
            GameDialogBox::release_instance();
            resize(WIDTH, HEIGHT);
        }
        layouts.reset();
        GameScreenContentFixture::TearDown();
    }

    void enter_at(const Size& size)
    {
        resize(size.width, size.height);
        ASSERT_TRUE(screen.enter());
        screen.on_resolution_changed(size.width, size.height);
        screen_size = size;
    }

    // The interface's scene alone over black, after a few frames.
    std::vector<uint32_t> draw_interface()
    {
        for (int i = 0; i < 10; ++i)
            frame(16.0f);
        gfx->set_clear_color(Orvane::Color(0, 0, 0, 255));
        gfx->clear_color_and_depth();
        gfx->set_full_viewport();
        screen.gui_scene->draw(true);
        return read_screen();
    }

    // read_pixels counts its rows from the top of the fixture's own buffer: the resized buffer's top row lies that
    // much higher.
    std::vector<uint32_t> read_screen() const
    {
        return read_pixels(0, HEIGHT - screen_size.height, screen_size.width, screen_size.height);
    }

    bool gold_at(const std::vector<uint32_t>& frame, int x, int y) const
    {
        if (x < 0 || y < 0 || x >= screen_size.width || y >= screen_size.height)
            return false;
        return gold(frame[static_cast<size_t>(y * screen_size.width + x)]);
    }

    // Down the column from y: the rows of the first run of gold, then the rows free of gold before the next run
    // (-1 when there is no next run within `reach`).
    int gap_under_edge(const std::vector<uint32_t>& frame, int x, int y, int reach) const
    {
        int row = y;
        while (row < y + reach && !gold_at(frame, x, row))
            row++;
        while (row < y + reach && gold_at(frame, x, row))
            row++;
        const int after_edge = row;
        while (row < y + reach && !gold_at(frame, x, row))
            row++;
        return row < y + reach ? row - after_edge : -1;
    }

    // The hero's starting goods out of the grid, so that any cell can take the item under test.
    static void empty_grid(Menu_Inventory* inventory)
    {
        // Each removal closes the gap, moving the rest forward.
        for (size_t guard = 0; guard < inventory->slots.size() && inventory->slots[0]->item != nullptr; ++guard)
        {
            Item* item = inventory->slots[0]->item;
            if (!inventory->remove_item(item))
                break;
            item->release();
        }
    }

    MenusBar* menus_bar() const
    {
        if (guiMenuManager::instance == nullptr)
            return nullptr;
        for (BaseMenu* menu : guiMenuManager::instance->get_menus())
            if (auto* bar = dynamic_cast<MenusBar*>(menu))
                return bar;
        return nullptr;
    }

    Orvane::SpriteBatch batch;
    std::unique_ptr<GlobalIniReader> layouts;
    Size screen_size{WIDTH, HEIGHT};
};
} // namespace

// The pop-up opens under the cell it tells about; at the grid's bottom rows that put it over the gold line and the
// menu buttons below the window, and across the window's right edge for the right-hand columns.
TEST_F(WindowFramesGLTest, ItemPopUpsStayOnTheScreenInsideTheInventoryClearOfItsGoldAndTheMenuButtons)
{
    struct Cell
    {
        int column, row;
    };
    const Cell cells[] = {{0, 0}, {6, 0}, {3, 2}, {0, 4}, {1, 4}, {6, 4}};
    const char* items[] = {"milk", "chicken_leg", "treasure_ruby"};
    for (const Size& size : SIZES)
    {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        enter_at(size);
        Menu_Inventory* inventory = Menu_Inventory::instance;
        Properties_Label* popup = Properties_Label::instance;
        const MenusBar* bar = menus_bar();
        ASSERT_NE(inventory, nullptr);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(bar, nullptr);
        empty_grid(inventory);
        inventory->show(true, false);
        const Rectangle<float> window = inventory->background->get_bounds();
        const std::vector<Rectangle<float>> kept_clear = {
            inventory->gold_icon->get_bounds(), inventory->gold_font->get_bounds(), bar->get_button(0)->get_bounds(),
            bar->get_button(1)->get_bounds(),   bar->get_button(2)->get_bounds(),   bar->get_button(3)->get_bounds(),
        };
        for (const char* name : items)
            for (const Cell& cell : cells)
            {
                SCOPED_TRACE(std::string(name) + " in column " + std::to_string(cell.column) + ", row " +
                             std::to_string(cell.row));
                Item* item = Database::instance->create_item(name);
                ASSERT_NE(item, nullptr);
                ASSERT_TRUE(inventory->place_item_at(item, cell.column, cell.row));
                Menu_Item_Container::InventorySlot* slot =
                    inventory->slots[static_cast<size_t>(cell.row * Menu_Inventory::COLUMNS + cell.column)];
                ASSERT_EQ(slot->item, item);
                inventory->show_item_properties(slot);
                ASSERT_TRUE(popup->is_visible());
                const Rectangle<float> shown = popup->get_bounds();
                EXPECT_GE(shown.x, 0.0f) << describe(shown);
                EXPECT_GE(shown.y, 0.0f) << describe(shown);
                EXPECT_LE(shown.get_right(), static_cast<float>(size.width)) << describe(shown);
                EXPECT_LE(shown.get_bottom(), static_cast<float>(size.height)) << describe(shown);
                EXPECT_LE(shown.get_right(), window.get_right())
                    << describe(shown) << " hangs past the window " << describe(window);
                for (const Rectangle<float>& part : kept_clear)
                    EXPECT_FALSE(overlap(shown, part)) << describe(shown) << " covers " << describe(part);
                for (const ImageButton* button : popup->buttons)
                {
                    const Rectangle<float> inner = button->get_bounds();
                    EXPECT_TRUE(inner.x >= shown.x && inner.get_right() <= shown.get_right() && inner.y >= shown.y &&
                                inner.get_bottom() <= shown.get_bottom())
                        << "the button " << button->name << " " << describe(inner) << " leaves the pop-up";
                }
                popup->clear();
                ASSERT_TRUE(inventory->remove_item(item));
                item->release();
            }
        screen.shutdown();
    }
}

// Drawn, the rims of the art show: the pop-up's Drink and Drop, the options panel's OK and CANCEL (the pause menu's
// and the main menu's are one class) and the question box's selected answer each keep a band of the window's body
// between their own bottom edge and the frame's.
TEST_F(WindowFramesGLTest, ButtonsKeepTheBodyBetweenThemAndTheirFramesBottomEdge)
{
    constexpr int ROOM = 10; // rows of body at least, under each button's edge

    enter_at({1280, 720});
    // The pop-up of the milk in the first cell: "Drink" and "Drop".
    Menu_Inventory* inventory = Menu_Inventory::instance;
    ASSERT_NE(inventory, nullptr);
    empty_grid(inventory);
    inventory->show(true, false);
    Item* milk = Database::instance->create_item("milk");
    ASSERT_NE(milk, nullptr);
    ASSERT_TRUE(inventory->place_item_at(milk, 0, 0));
    inventory->show_item_properties(inventory->slots[0]);
    Properties_Label* popup = Properties_Label::instance;
    ASSERT_EQ(popup->buttons.size(), 2u);
    {
        const std::vector<uint32_t> frame = draw_interface();
        for (const ImageButton* button : popup->buttons)
        {
            SCOPED_TRACE(button->name);
            const Rectangle<float> bounds = button->get_bounds();
            const int gap = gap_under_edge(frame, static_cast<int>(bounds.x) + 12,
                                           static_cast<int>(bounds.y + bounds.height / 2.0f), 60);
            EXPECT_GE(gap, ROOM) << "the button stands on the pop-up's bottom edge";
        }
    }
    popup->clear();
    inventory->show(false, false);

    // The options panel of the pause menu.
    screen.set_state(GameScreen_Paused);
    ASSERT_NE(PauseMenu::instance, nullptr);
    PauseMenu::instance->run_action(2);
    inGameOptionsMenu* options = PauseMenu::instance->options;
    ASSERT_TRUE(options->is_visible());
    {
        const std::vector<uint32_t> frame = draw_interface();
        for (const ImageButton* button : {options->ok_button, options->cancel_button})
        {
            SCOPED_TRACE(button == options->ok_button ? "OK" : "CANCEL");
            const Rectangle<float> bounds = button->get_bounds();
            const int gap = gap_under_edge(frame, static_cast<int>(bounds.x) + 12,
                                           static_cast<int>(bounds.y + bounds.height / 2.0f), 60);
            EXPECT_GE(gap, ROOM) << "the button stands on the panel's bottom edge";
        }
    }
    screen.shutdown();
    // The screen's cameras went with it.
    gfx->current_camera = nullptr;

    // The question box, alone, with its marker on the second answer ("No") as every question opens.
    GameDialogBox* box = GameDialogBox::get_instance();
    box->show(Vector2<float>(640.0f, 360.0f), 0.3f, "Starting a new game will overwrite your current progress.",
              GameDialogBox::AnswerCallback());
    gfx->set_clear_color(Orvane::Color(0, 0, 0, 255));
    gfx->clear_color_and_depth();
    gfx->set_full_viewport();
    batch.begin();
    box->draw();
    batch.end();
    const std::vector<uint32_t> frame = read_screen();
    const Rectangle<float> marker = box->get_marker()->get_bounds();
    const int gap =
        gap_under_edge(frame, static_cast<int>(marker.x) + 14, static_cast<int>(marker.y + marker.height / 2.0f), 80);
    EXPECT_GE(gap, ROOM) << "the selected answer's marker stands on the box's bottom edge";
    box->close();
}
