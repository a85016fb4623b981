/*
 * Drives the compact inventory window without drawing it, checking where its parts stand, what its
 * journal page says and which page answers the mouse. The fixture writes a normal and a compact
 * layout file with differing offsets, so a position tells which file it came from. Mouse input
 * goes through SDL events and frames first and the window's own callbacks second, because the
 * window needs both the point and the button's state. What the grid asks for ends up in the lists
 * of a recording subclass, and quests reach the page through the quest manager.
 */
#include "game/menus/Menu_InventoryCompact.h"

#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/Font.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/menus/JournalTab_Quests.h"
#include "game/rules/Item.h"
#include "game/rules/Quest.h"
#include "game/rules/QuestManager.h"
#include "support/GuiTestResources.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Murkhollow::Menu_InventoryCompact;
using Orvane::Vector2;

// The window's frame in the tests: smaller than the 640 x 480 back buffer, so that the set-up rule raises it.
const Vector2<float> COMPACT_FRAME(340.0f, 300.0f);
// The compact file puts the grid right under the tab row, so that a tab button covers cells 0 and 1: a release
// there is seen by the grid and by the tab row alike.
const Vector2<float> COMPACT_GRID_AT(10.0f, 10.0f);
// These offsets repeat the numbers write_layouts puts into the files as text; a change in one
// place needs the same change in the other.
const Vector2<float> COMPACT_MINI_AT(130.0f, 150.0f);
const Vector2<float> COMPACT_HEAD_AT(66.0f, 53.0f);
// Twenty pixels above the compact offset, so a head slot at 33 was laid out by the normal file and
// one at 53 by the compact file.
const Vector2<float> NORMAL_HEAD_AT(66.0f, 33.0f);

// Records what the grid was asked to do instead of doing it: the pop-up and the right-click action.
class RecordingCompact : public Menu_InventoryCompact
{
public:
    // Seven columns by five rows of 42 pixel cells: cell 7 starts the second row and cell 14 the
    // third, which the right-click test relies on.
    RecordingCompact() : Menu_InventoryCompact(Vector2<float>(0.0f, 0.0f), 7, 5, 42.0f) {}
    // The item is kept rather than the slot, so a test can compare it with the pointer add_potion
    // returned. An empty slot would be recorded as whatever its item pointer holds.
    void show_item_properties(InventorySlot* slot) override { shown.push_back(slot->item); }
    void on_slot_pressed(InventorySlot* slot) override { pressed.push_back(slot->item); }
    std::vector<Murkhollow::Item*> shown;
    std::vector<Murkhollow::Item*> pressed;
};

class Menu_InventoryCompactTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"inventory_menu", 0, COMPACT_FRAME.x, COMPACT_FRAME.y},
                                     {"items_slot", 1, 42, 42},
                                     {"items_slot_hover", 2, 42, 42},
                                     {"close_btn", 3, 20, 20},
                                     {"close_btn_over", 3, 20, 20},
                                     {"gold", 4, 22, 22},
                                     {"btn_inventory", 5, 40, 40},
                                     {"btn_inventory_over", 6, 40, 40},
                                     {"btn_character", 5, 40, 40},
                                     {"btn_character_over", 6, 40, 40},
                                     {"btn_journal", 5, 40, 40},
                                     {"btn_journal_over", 6, 40, 40},
                                     {"mini_character", 7, 64, 96}});
        // The files have to be on disk and the root folder set before the layout reader is
        // created.
        write_layouts();
        layouts = std::make_unique<Murkhollow::GlobalIniReader>();
        settings = std::make_unique<Murkhollow::ConfigManager>();
        // Switched on before any window exists, so that it is built and set up under the compact
        // setting.
        settings->compact_gui = true;
        quests = std::make_unique<Murkhollow::QuestManager>();
    }
    void TearDown() override
    {
        // The window and the quest list go before the quest manager, the settings and the layouts
        // they use, which is the reverse of the order in which things were made.
        window.reset();
        list.reset();
        quests.reset();
        settings.reset();
        layouts.reset();
        GuiInputFixture::TearDown();
    }

    void write_layouts()
    {
        const std::string root = temp.path() + "art/";
        std::filesystem::create_directories(root + "gui");
        resources.set_root_folder(root);
        // The sheet's name, the money offset and the font size stand in this file alone, so the
        // compact window still needs it for them. The grid, head slot and attack value offsets
        // stand in both files with different values.
        std::ofstream(root + "gui/menu_positions.gui")
            << "[Menu_Inventory]\nMoneyTextOffset=0,280\nsheet=game_menus\nSlotItemsStart=17,100\n"
               "EquipmentSlot_Head_Pos=66,33\nSTATS_FONT_Size=1\nStat_Attack_Value_Pos=200,50\n";
        std::ofstream(root + "gui/menu_positions_compact.gui")
            << "[Menu_Inventory]\nSlotItemsStart=10,10\nMini_Char_Pos=130,150\nEquipmentSlot_Head_Pos=66,53\n"
               "Stat_Attack_Value_Pos=200,70\n";
    }

    void make_window()
    {
        window = std::make_unique<RecordingCompact>();
        // The depth is given before the set-up and the window is shown last, so a test starts with
        // a window that is already laid out.
        window->set_depth(0.3f);
        window->setup();
        window->animated = false;
        window->set_visible(true);
    }

    Murkhollow::Item* add_potion(const char* item_name)
    {
        auto* potion = new Murkhollow::Item(Murkhollow::ItemType_Drink);
        potion->name = item_name;
        // Potions fill the grid from cell 0 in the order they are added; the tests use this to
        // know which item lies under a point. A refused item fails the test but does not stop it.
        EXPECT_TRUE(window->add_item(potion, 0));
        return potion;
    }

    // A quest in the quest journal, numbered from 1 in the order they came.
    Murkhollow::Quest* add_quest(int number)
    {
        auto* quest = new Murkhollow::Quest();
        quest->title = "Quest " + std::to_string(number);
        // Only the quest manager learns of the quest. A test that wants the page to show it must
        // still choose the journal page or tell the quest list.
        quests->quests.push_back(quest);
        return quest;
    }

    // A press and a release of the button at the point, as the menu manager hands them on.
    void release_at(const Vector2<float>& at, int sdl_button)
    {
        // The pointer is moved and the button pressed in one frame, and the release comes in the
        // next. On_mouse_up takes just a point, so when it runs the input state must show which
        // button has gone from down to up; calling it before the second frame would find the
        // button still held.
        push_motion(static_cast<int>(at.x), static_cast<int>(at.y));
        push_button(sdl_button, true);
        pump_and_frame();
        window->on_mouse_down(at);
        push_button(sdl_button, false);
        pump_and_frame();
        window->on_mouse_up(at);
    }

    // A point on the tab button, off its centre so that it lies inside a cell rather than on an edge between two.
    Vector2<float> over_tab(int index) const
    {
        // Both the tab buttons and the cells start at (10, 10) and repeat every 42 pixels, so a
        // button's position falls exactly on a cell's corner. The 5 pixels each way move the point
        // clear of that boundary.
        return window->tab_buttons[static_cast<size_t>(index)]->get_bounds().get_center() + Vector2<float>(5.0f, 5.0f);
    }

    std::unique_ptr<Murkhollow::GlobalIniReader> layouts;
    std::unique_ptr<Murkhollow::ConfigManager> settings;
    std::unique_ptr<Murkhollow::QuestManager> quests;
    std::unique_ptr<Murkhollow::JournalTab_Quests> list;
    std::unique_ptr<RecordingCompact> window;
};
} // namespace

TEST_F(Menu_InventoryCompactTest, SetUpItStandsAtTheLowerLeftCornerLaidOutByTheCompactFile)
{
    make_window();
    Orvane::Rectangle<float> screen;
    Murkhollow::visible_screen_rectangle(&screen, 1.0f);
    // 5 pixels above the visible screen's bottom, and 65 more since there is room for it.
    const Vector2<float> corner(screen.x, screen.y + screen.height - COMPACT_FRAME.y - 5.0f - 65.0f);
    // The extra 65 pixels are given only where there is room. This stops the test if the screen is
    // too small for the expected corner to hold.
    ASSERT_GT(corner.y - 5.0f, 5.0f);
    EXPECT_EQ(window->position, corner);
    // The resting place has to follow the move, not stay at the (0, 0) the window was constructed
    // with.
    EXPECT_EQ(window->home_position, corner);

    struct Case
    {
        const char* what;
        Vector2<float> actual;
        Vector2<float> expected;
    };
    // The buttons are 40 pixels wide with gaps of 2, so they start at 10, 52 and 94, and a fourth
    // would start at 136. The gold goes 30 pixels past that, at 166. Its amount sits below the
    // icon's centre by half the icon's 22 pixels and a gap of 3: 35 + 11 + 3 = 49.
    const Case cases[] = {
        {"cell 0 at the compact SlotItemsStart", Vector2<float>(window->slots[0]->rect.x, window->slots[0]->rect.y),
         corner + COMPACT_GRID_AT},
        {"the first tab button 10 pixels in", window->tab_buttons[0]->position, corner + Vector2<float>(10.0f, 10.0f)},
        {"the next 2 pixels right of it", window->tab_buttons[1]->position, corner + Vector2<float>(52.0f, 10.0f)},
        {"the third", window->tab_buttons[2]->position, corner + Vector2<float>(94.0f, 10.0f)},
        {"the gold 30 pixels right of where a fourth button would go", window->gold_icon->position,
         corner + Vector2<float>(136.0f + 30.0f, 35.0f)},
        {"the gold's amount just under its icon", window->gold_font->position,
         corner + Vector2<float>(166.0f, 35.0f + 11.0f + 3.0f)},
        {"the picture at Mini_Char_Pos", window->mini_character->position, corner + COMPACT_MINI_AT},
        {"the head slot at the compact offset", window->equipment_slots[Murkhollow::EquipmentSlot_Head]->position,
         corner + COMPACT_HEAD_AT},
        {"the stats at the compact offset", window->stat_rows[Murkhollow::Menu_Inventory::Row_Attack]->position,
         corner + Vector2<float>(200.0f, 70.0f)},
        {"the quest text 10 pixels into the grid", window->quest_font->position,
         corner + COMPACT_GRID_AT + Vector2<float>(10.0f, 10.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.actual.x, c.expected.x);
        EXPECT_FLOAT_EQ(c.actual.y, c.expected.y);
    }
}

TEST_F(Menu_InventoryCompactTest, BeforeSetUpTheEquipmentKeepsTheNormalFilesOffsets)
{
    // Built, not yet set up: only the grid and the quest text have moved to the compact file's places.
    window = std::make_unique<RecordingCompact>();
    // Setup has not run, so the head slot still has the offset of the normal file.
    EXPECT_EQ(window->equipment_slots[Murkhollow::EquipmentSlot_Head]->offset, NORMAL_HEAD_AT);
    EXPECT_EQ(window->slot_origin, COMPACT_GRID_AT);
    // The window was constructed at (0, 0), so the cell's place on the screen equals its offset in
    // the window.
    EXPECT_FLOAT_EQ(window->slots[0]->rect.x, COMPACT_GRID_AT.x);
}

TEST_F(Menu_InventoryCompactTest, TheJournalPageListsTheFirstEightQuestsLastOfThemFirst)
{
    struct Case
    {
        int quests;
        std::string text;
    };
    // Each entry goes in front of those before it, which turns the order round. With ten quests
    // the page takes the first eight and stops, so quests 9 and 10 are missing although they are
    // the newest. A filled list starts with a line break, which the empty text does not have.
    const Case cases[] = {
        {0, "No Quests"},
        {1, "\n>Quest 1"},
        {3, "\n>Quest 3\n>Quest 2\n>Quest 1"},
        {10, "\n>Quest 8\n>Quest 7\n>Quest 6\n>Quest 5\n>Quest 4\n>Quest 3\n>Quest 2\n>Quest 1"},
    };
    make_window();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.quests);
        // Empties the quest manager between cases, so that the count and the numbering start again
        // from 1.
        quests->release_all_quests();
        for (int i = 1; i <= c.quests; ++i)
            add_quest(i);
        // From the second case on this page is already showing, so choosing it again must rebuild
        // the text and not return early.
        window->select_tab(Menu_InventoryCompact::Page_Journal);
        EXPECT_EQ(window->quest_font->get_text(), c.text);
    }
}

TEST_F(Menu_InventoryCompactTest, TheQuestListKeepsTheJournalPageInStep)
{
    make_window();
    window->select_tab(Menu_InventoryCompact::Page_Journal);
    // Nothing here gives the list the window or the window the list, yet adding to the list has to
    // refresh the page.
    list = std::make_unique<Murkhollow::JournalTab_Quests>(Vector2<float>(400.0f, 300.0f), nullptr);
    Murkhollow::Quest* first = add_quest(1);
    list->add_quest(first);
    // The quest is in the manager before the list is told, because the page takes its text from
    // the manager's quests at the moment it is refreshed.
    Murkhollow::Quest* second = add_quest(2);
    list->add_quest(second);
    EXPECT_EQ(window->quest_font->get_text(), "\n>Quest 2\n>Quest 1");

    // The quest journal tells the list before it lets the quest go: the page must not list it any more.
    quests->remove_quest(second);
    EXPECT_EQ(window->quest_font->get_text(), "\n>Quest 1");
    quests->remove_quest(first);
    EXPECT_EQ(window->quest_font->get_text(), "No Quests");

    // Without the compact interface the page is left alone.
    settings->compact_gui = false;
    // The manager now holds quest 3, but the page keeps its last text because the list refreshes
    // it only under the compact setting.
    list->add_quest(add_quest(3));
    EXPECT_EQ(window->quest_font->get_text(), "No Quests");
}

TEST_F(Menu_InventoryCompactTest, AReleaseOverATabButtonIsOfferedToTheShownPageThenSwitchesIt)
{
    make_window();
    Murkhollow::Item* first = add_potion("first");
    Murkhollow::Item* second = add_potion("second");
    const Vector2<float> over_character_tab = over_tab(Menu_InventoryCompact::Page_Character);
    // Cell 1 starts at 10 + 42 = 52, the same x as the second tab button, so one release can reach
    // both.
    ASSERT_TRUE(window->slots[1]->rect.contains(over_character_tab)) << "the test's layout puts cell 1 under it";

    release_at(over_character_tab, SDL_BUTTON_LEFT);
    // Only the second potion is recorded, so the release went to the one cell under the pointer
    // before the page changed. Had the switch come first, the grid would have been hidden and
    // nothing recorded.
    EXPECT_EQ(window->shown, (std::vector<Murkhollow::Item*>{second})) << "the grid had it first";
    EXPECT_EQ(window->current_tab, Menu_InventoryCompact::Page_Character);

    // On the character page the grid is not there: the same kind of release only switches the page.
    const Vector2<float> over_inventory_tab = over_tab(Menu_InventoryCompact::Page_Inventory);
    ASSERT_TRUE(window->slots[0]->rect.contains(over_inventory_tab));
    release_at(over_inventory_tab, SDL_BUTTON_LEFT);
    // The record still holds just the earlier item: the page shown when the button goes up decides
    // who gets the release, not the page it switches to.
    EXPECT_EQ(window->shown, (std::vector<Murkhollow::Item*>{second}));
    EXPECT_EQ(window->current_tab, Menu_InventoryCompact::Page_Inventory);
    (void)first;
}

TEST_F(Menu_InventoryCompactTest, ARightClickOnAPotionActsOnlyOnTheInventoryPage)
{
    make_window();
    // A cell well below the tab row, so that only the grid can take the release.
    Murkhollow::Item* potion = nullptr;
    // Fifteen potions fill cells 0 to 14 and leave the last one in the variable. Cell 14 is the
    // first of the third row, 10 + 2 * 42 = 94 pixels down, far below the tab buttons.
    for (int i = 0; i < 15; ++i)
        potion = add_potion("potion");
    const Orvane::Rectangle<float> cell = window->slots[14]->rect;
    ASSERT_EQ(window->slots[14]->item, potion);
    const Vector2<float> centre = cell.get_center();

    struct Case
    {
        int page;
        size_t pressed;
    };
    // The inventory page comes last and gets the single action, which shows that the same click in
    // the same place works once the grid is back.
    const Case cases[] = {{Menu_InventoryCompact::Page_Character, 0}, {Menu_InventoryCompact::Page_Journal, 0},
                          {Menu_InventoryCompact::Page_Inventory, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        // Cleared for each case, so the count belongs to one release alone.
        window->pressed.clear();
        window->select_tab(c.page);
        release_at(centre, SDL_BUTTON_RIGHT);
        EXPECT_EQ(window->pressed.size(), c.pressed);
        EXPECT_EQ(window->current_tab, c.page);
    }
}

TEST_F(Menu_InventoryCompactTest, ChoosingATabHighlightsOnlyItsButton)
{
    make_window();
    EXPECT_EQ(window->current_tab, Menu_InventoryCompact::Page_Inventory) << "the grid shows first";
    // Starts away from the page shown at first, visits all three and ends on page 2, which the
    // check after the loop depends on.
    for (int chosen : {2, 1, 0, 2})
    {
        SCOPED_TRACE(chosen);
        window->select_tab(chosen);
        std::array<bool, Menu_InventoryCompact::PAGE_COUNT> lit{};
        for (size_t i = 0; i < lit.size(); ++i)
            lit[i] = window->tab_buttons[i]->is_highlighted();
        std::array<bool, Menu_InventoryCompact::PAGE_COUNT> expected{};
        expected[static_cast<size_t>(chosen)] = true;
        // Comparing all the buttons at once also catches one that stayed lit from the page before.
        EXPECT_EQ(lit, expected);
        EXPECT_EQ(window->current_tab, chosen);
    }
    // The pages run from 0 to 2, so 7 is out of range; the request is dropped and page 2 stays
    // current.
    window->select_tab(7);
    EXPECT_EQ(window->current_tab, 2) << "a page that does not exist is not shown";
}
