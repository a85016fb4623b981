/*
 * Drives the pad version of the inventory with a virtual game pad and checks where its cursor goes
 * and what each button does. A press travels from the virtual pad through the GamePadManager to
 * the PadForwarder, which passes it to the window and records whether the window took it. The
 * window keeps one cursor for the grid and one for the equipment, and the tests compare the active
 * one with the highlighted slots and with the popup that describes the item under it. Tests place
 * the cursor directly, clear the record where earlier presses would disturb it, then press.
 */
#include "game/menus/Menu_InventoryGamePad.h"

#include "engine/input/GamePad.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/PadButton.h"
#include "game/data/Database.h"
#include "game/data/GlobalIniReader.h"
#include "game/menus/GeneralMenu_Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/rules/Armor.h"
#include "game/rules/Equipment.h"
#include "game/rules/Item.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace pad_inventory_test
{
using namespace Murkhollow;
using Orvane::Vector2;

// Hands the window every pad press of the player's pad, as the general menu's inventory tab does, and remembers
// whether the window took it.
struct PadForwarder : public Orvane::GamePadListener
{
    void on_button_pressed(Orvane::GamePad* pad) override
    {
        // Presses from other pads are ignored and leave no entry. The menu is null until SetUp has
        // built the window.
        if (menu != nullptr && Profile::instance != nullptr && pad->id == Profile::instance->gamepad_id)
            taken.push_back(menu->on_pad_button_pressed(pad));
    }
    Menu_InventoryGamePad* menu = nullptr;
    // One entry for each press passed on, in order. Tests compare the whole vector, so a missing
    // or an extra press fails as well as a wrong answer.
    std::vector<bool> taken;
};

// The key belongs to the caller until it is handed to a window. Keys suit these tests because
// their popup offers a single action: Drop, or Sell while the shop is open.
Item* loose_key(const std::string& name)
{
    auto* key = new Item(ItemType_Key);
    key->name = name;
    key->label = name;
    return key;
}

// The pad inventory of the run, 7 x 5 cells of 42 pixels, at (20, 20) in the HUD fixture's run (a warrior hero,
// no floor to drop onto), game-pad mode on with one virtual pad, and a store window to sell to.
class Menu_InventoryGamePadTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The profile comes from the base fixture. Its pad id has to be that of the virtual pad,
        // or the forwarder would drop every press.
        profile->gamepad_mode = true;
        profile->gamepad_id = plug_in_pad();
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the reader below is made.
        std::ofstream(temp / "gui/menu_positions.gui")
            << "[Menu_Inventory_Gamepad]\nMoneyTextOffset=0,330\nsheet=game_menus\nSlotItemsStart=17,245\n"
               "EquipmentSlot_Head_Pos=100,10\nEquipmentSlot_Left_Hand_Pos=50,60\n"
               "EquipmentSlot_Right_Hand_Pos=150,60\nEquipmentSlot_Foot_Pos=100,160\n"
               "EquipmentSlot_Ring1_Pos=50,110\nEquipmentSlot_BodyArmor_Pos=100,60\nEquipmentSlot_Pants_Pos=100,110\n"
               "STATS_FONT_Size=1\nMini_Char_Pos=60,30\n";
        layouts = std::make_unique<GlobalIniReader>();
        database = std::make_unique<Database>(Database::EMPTY);
        store = std::make_unique<StoreMenu>();
        // Hidden on purpose: selling has to work while the store window is not on screen.
        store->show(false, false);
        inventory = std::make_unique<Menu_InventoryGamePad>(Vector2<float>(20.0f, 20.0f), 7, 5, 42.0f, 0.0f);
        // Switched off before the window is set up and shown, as the tests compare positions
        // straight after moving it.
        inventory->animated = false;
        inventory->setup();
        inventory->set_depth(0.3f);
        inventory->show(true, false);
        // The forwarder gets its window before it is registered, so that no press arrives without
        // a target.
        forwarder.menu = inventory.get();
        Orvane::GamePadManager::instance->add_listener(&forwarder);
    }
    void TearDown() override
    {
        if (Orvane::GamePadManager::instance != nullptr)
            Orvane::GamePadManager::instance->remove_listener(&forwarder);
        inventory.reset();
        // Items sold during a test lie in the store's slots and are released by hand, while the
        // store still exists to list them.
        for (Menu_Item_Container::InventorySlot* slot : store->slots)
        {
            if (Item* held = slot->item)
                held->release();
        }
        store.reset();
        for (Item* item : loose)
            item->release();
        database.reset();
        // The base goes last, since the hero, the profile and the pads used above are its own.
        HudFixture::TearDown();
    }

    // The pad plugged in by SetUp, the only one these tests use.
    VirtualPad& pad() { return *pads[0]; }
    void press(SDL_GameControllerButton button) { tap_pad(pad(), button); }
    // The stick past its threshold for a frame, then back to rest.
    void push_stick(SDL_GameControllerAxis axis, Sint16 value)
    {
        pad().set_axis(axis, value);
        pump_and_frame();
        pad().set_axis(axis, 0);
        pump_and_frame();
    }
    // The cursor on (column, row) of the grid or the equipment.
    void put(int column, int row, bool in_grid)
    {
        if (inventory->cursor_in_grid != in_grid)
            inventory->toggle_region();
        (in_grid ? inventory->grid_cursor : inventory->equip_cursor) = Vector2<int>(column, row);
        inventory->update_cursor();
    }
    // Indexes of the lit cells, then of the lit equipment slots (as 100 + slot).
    std::vector<int> lit() const
    {
        std::vector<int> out;
        for (size_t i = 0; i < inventory->slots.size(); ++i)
            if (inventory->slots[i]->highlighted)
                out.push_back(static_cast<int>(i));
        for (int i = 0; i < EQUIPMENT_SLOT_COUNT; ++i)
            if (inventory->equipment_slots[static_cast<size_t>(i)]->highlighted)
                out.push_back(100 + i);
        return out;
    }
    // Adds a key through the window, which puts it into the first free cell. EXPECT is used
    // because an ASSERT cannot stand in a function that returns a value.
    Item* add_key(const std::string& name)
    {
        Item* key = loose_key(name);
        EXPECT_TRUE(inventory->add_item(key, 0));
        return key;
    }

    std::unique_ptr<Database> database;
    std::unique_ptr<StoreMenu> store;
    std::unique_ptr<Menu_InventoryGamePad> inventory;
    PadForwarder forwarder;
    std::vector<Item*> loose; // items that left the window and belong to nobody else
};

TEST_F(Menu_InventoryGamePadTest, TheCursorWalksTheGridAndTheEquipmentInARing)
{
    constexpr int HEAD = 100 + EquipmentSlot_Head;
    constexpr int BODY = 100 + EquipmentSlot_BodyArmor;
    constexpr int WEAPON = 100 + EquipmentSlot_Weapon;
    // Positions are (column, row). The grid is 7 x 5 and the equipment 3 x 3, where the middle
    // column holds just the head, in row 2. Leaving the grid at the top enters the equipment's
    // bottom row, and leaving it at the bottom enters the top row, which closes the ring.
    const struct
    {
        const char* what;
        bool in_grid;
        Vector2<int> from;
        std::vector<SDL_GameControllerButton> presses;
        bool ends_in_grid;
        // Read as a grid or an equipment position, depending on ends_in_grid.
        Vector2<int> at;
        // In the numbering of lit(): a grid cell is row x 7 + column, so (6, 2) is 20 and (6, 4)
        // is 34.
        int lit;
    } cases[] = {
        {"left from column 0 wraps to column 6", true, {0, 2}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, true, {6, 2}, 20},
        {"right from column 6 wraps to column 0", true, {6, 1}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, true, {0, 1}, 7},
        {"up from row 0 at column 4 reaches the head", true, {4, 0}, {SDL_CONTROLLER_BUTTON_DPAD_UP}, false, {1, 2},
         HEAD},
        {"up again stays on the head", true, {4, 0},
         {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP}, false, {1, 2}, HEAD},
        {"down from the last row at column 6 reaches the body armour", true, {6, 4},
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN}, false, {2, 0}, BODY},
        {"and up from there returns", true, {6, 4},
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP}, true, {6, 4}, 34},
        {"right from the weapon skips the head column", false, {0, 0}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, false,
         {2, 0}, BODY},
        {"left from the body armour skips it too", false, {2, 0}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, false, {0, 0},
         WEAPON},
        {"the bottom row passes through the head", false, {0, 2}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, false,
         {1, 2}, HEAD},
        {"down from the equipment's bottom row enters the grid's first row", false, {2, 2},
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN}, true, {6, 0}, 6},
    };
    // The cases share one window, so each sets region and cursor afresh and clears the record of
    // the case before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        put(c.from.x, c.from.y, c.in_grid);
        forwarder.taken.clear();
        for (SDL_GameControllerButton button : c.presses)
            press(button);
        // A press that cannot move the cursor still counts as taken: the second "up" on the head
        // leaves it there and must answer true.
        EXPECT_EQ(forwarder.taken, std::vector<bool>(c.presses.size(), true));
        EXPECT_EQ(inventory->cursor_in_grid, c.ends_in_grid);
        EXPECT_EQ(c.ends_in_grid ? inventory->grid_cursor : inventory->equip_cursor, c.at);
        EXPECT_EQ(lit(), std::vector<int>{c.lit}) << "what the cursor is on, and only that, is lit";
    }
}

TEST_F(Menu_InventoryGamePadTest, TheLeftStickStepsAndTheRightStickChangesRegion)
{
    put(3, 1, true);
    // 32767 and -32768 are the ends of SDL's axis range; positive is right on x and down on y.
    push_stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(inventory->grid_cursor, Vector2<int>(4, 1));
    push_stick(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(inventory->grid_cursor, Vector2<int>(4, 2));
    push_stick(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    EXPECT_FALSE(inventory->cursor_in_grid);
    // Unlike the D-pad, which picks the equipment slot by the column it leaves from, the right
    // stick goes to wherever the equipment's cursor last was.
    EXPECT_EQ(inventory->equip_cursor, Vector2<int>(0, 0)) << "the equipment's own cursor";
    push_stick(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    EXPECT_TRUE(inventory->cursor_in_grid);
    EXPECT_EQ(inventory->grid_cursor, Vector2<int>(4, 2)) << "the grid's cursor kept its place";
    // Four pushes give four entries, so letting the stick back to rest counts as no press.
    EXPECT_EQ(forwarder.taken, std::vector<bool>(4, true));
}

TEST_F(Menu_InventoryGamePadTest, AnEmptyCellShowsNoPanelAndTheFaceButtonsDoNothing)
{
    add_key("first");
    // The only key lies in cell 0, so cell 3 is empty.
    put(3, 0, true);
    EXPECT_FALSE(inventory->popup->is_visible());
    EXPECT_EQ(inventory->popup_target, nullptr);
    forwarder.taken.clear();
    for (SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
                                            SDL_CONTROLLER_BUTTON_Y})
        press(button);
    EXPECT_EQ(forwarder.taken, std::vector<bool>(4, false)) << "not taken: the general menu may use them";
    EXPECT_NE(inventory->slots[0]->item, nullptr);

    // A full cell shows its item with the actions on their buttons.
    put(0, 0, true);
    EXPECT_TRUE(inventory->popup->is_visible());
    EXPECT_EQ(inventory->popup_target, inventory->slots[0]->item);
    std::string action;
    EXPECT_TRUE(inventory->popup->action_for_button(Orvane::PadButton_Y, action));
    EXPECT_EQ(action, "Drop");
    // The popup keeps a fixed distance from the window: with the window at (20, 20) it stands at
    // (350, 190).
    EXPECT_EQ(inventory->popup->position, inventory->position + Vector2<float>(330.0f, 170.0f));
}

TEST_F(Menu_InventoryGamePadTest, ADropWithNowhereToPutTheItemKeepsItAndASaleEmptiesTheCursorsCell)
{
    add_key("a");
    add_key("b");
    Item* last = add_key("c");
    put(2, 0, true);
    ASSERT_EQ(inventory->popup_target, last);
    forwarder.taken.clear();
    // No floor to drop onto: the key stays where it was, still described, and the player is told why.
    press(SDL_CONTROLLER_BUTTON_Y);
    // Taken even though the drop failed: the window dealt with the button, so it must not fall
    // through to the general menu.
    EXPECT_EQ(forwarder.taken, std::vector<bool>{true});
    EXPECT_EQ(inventory->slots[2]->item, last);
    EXPECT_EQ(inventory->popup_target, last);
    EXPECT_EQ(alert_text(), "No room here to drop it.");

    // Sold, it leaves its cell: the cursor stays on the empty cell and the panel clears.
    inventory->set_shop_open(true);
    inventory->update_cursor();
    forwarder.taken.clear();
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(forwarder.taken, std::vector<bool>{true});
    EXPECT_EQ(inventory->slots[2]->item, nullptr);
    EXPECT_EQ(store->slots[0]->item, last);
    // The neighbour stays in cell 1: a sale leaves a gap and does not move the other items up.
    EXPECT_NE(inventory->slots[1]->item, nullptr);
    EXPECT_EQ(inventory->grid_cursor, Vector2<int>(2, 0));
    EXPECT_EQ(lit(), std::vector<int>{2});
    EXPECT_FALSE(inventory->popup->is_visible());
    EXPECT_EQ(inventory->popup_target, nullptr);
    EXPECT_TRUE(inventory->popup->bound_actions().empty());
}

TEST_F(Menu_InventoryGamePadTest, ShowingTheInventoryAgainPutsTheCursorOnTheFirstCell)
{
    Item* first = add_key("a");
    // Far from the first cell, at index 3 x 7 + 5 = 26, so that a cursor left in place would be
    // noticed.
    put(5, 3, true);
    inventory->show(false, false);
    inventory->show(true, false);
    EXPECT_EQ(inventory->grid_cursor, Vector2<int>(0, 0));
    EXPECT_EQ(inventory->equip_cursor, Vector2<int>(0, 0));
    EXPECT_EQ(lit(), std::vector<int>{0});
    EXPECT_EQ(inventory->popup_target, first);

    // The region stays as it was; its cursor goes back to its first slot.
    put(2, 1, false);
    // The reset has to happen through set_visible as well as through show.
    inventory->set_visible(false);
    inventory->set_visible(true);
    EXPECT_FALSE(inventory->cursor_in_grid);
    EXPECT_EQ(inventory->equip_cursor, Vector2<int>(0, 0));
    EXPECT_EQ(lit(), std::vector<int>{100 + EquipmentSlot_Weapon});
}

TEST_F(Menu_InventoryGamePadTest, SellActsOnlyWhileTheShopIsOpen)
{
    Item* key = add_key("key");
    put(0, 0, true);
    std::string action;
    EXPECT_FALSE(inventory->popup->action_for_button(Orvane::PadButton_X, action)) << "Drop alone, on Y";
    // Calls the action by name, past the popup that would not offer it, to check that the window
    // itself refuses a sale without a shop.
    inventory->perform_item_action("Sell", key);
    EXPECT_EQ(inventory->slots[0]->item, key) << "no shop, no sale";

    // The store tab is on although the inventory tab shows: the store window itself is hidden.
    inventory->set_shop_open(true);
    ASSERT_FALSE(store->is_visible());
    // The popup has changed its action without a cursor move or an update_cursor call from the
    // test.
    ASSERT_TRUE(inventory->popup->action_for_button(Orvane::PadButton_Y, action));
    EXPECT_EQ(action, "Sell");
    forwarder.taken.clear();
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(forwarder.taken, std::vector<bool>{true});
    EXPECT_EQ(inventory->slots[0]->item, nullptr);
    EXPECT_EQ(store->slots[0]->item, key);
    EXPECT_FALSE(inventory->popup->is_visible());
}

TEST_F(Menu_InventoryGamePadTest, EquipFromThePadLeavesOnlyTheCursorLit)
{
    auto* worn = new Armor(ArmorType_Ring);
    worn->name = "old_ring";
    // Worn directly through the hero, so the window has to be told to read the equipment again.
    ASSERT_EQ(hero->equipment->equip(EquipmentSlot_Ring, worn, false), nullptr);
    inventory->refresh_equipment_slots();
    // Fills cell 0 so that the new ring goes to cell 1. After the swap the old ring must then be
    // in the cell the new one left, and the cursor at (1, 0) is already on it.
    add_key("key");
    auto* ring = new Armor(ArmorType_Ring);
    ring->name = "new_ring";
    ASSERT_TRUE(inventory->add_item(ring, 0));
    put(1, 0, true);
    forwarder.taken.clear();
    press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(forwarder.taken, std::vector<bool>{true});
    EXPECT_EQ(hero->equipment->get_slot(EquipmentSlot_Ring), ring);
    EXPECT_EQ(inventory->slots[1]->item, worn) << "the old ring took the freed cell";
    EXPECT_EQ(lit(), std::vector<int>{1});
    // The cursor did not move, yet the item under it changed, so the popup has to follow the item.
    EXPECT_EQ(inventory->popup_target, worn);

    // On the equipment the worn ring offers "Unequip" on X.
    put(0, 2, false);
    std::string action;
    ASSERT_TRUE(inventory->popup->action_for_button(Orvane::PadButton_X, action));
    EXPECT_EQ(action, "Unequip");
}

TEST_F(Menu_InventoryGamePadTest, TheArrowKeysMoveTheCursorToo)
{
    put(0, 0, true);
    push_key(SDLK_RIGHT, true);
    pump_and_frame();
    // The keyboard does not go through the forwarder. The window is asked by hand after the frame
    // that saw the key go down.
    EXPECT_TRUE(inventory->on_key_input());
    EXPECT_EQ(inventory->grid_cursor, Vector2<int>(1, 0));
    push_key(SDLK_RIGHT, false);
    pump_and_frame();
    EXPECT_FALSE(inventory->on_key_input()) << "no arrow pressed in this frame";
}

TEST_F(Menu_InventoryGamePadTest, NoFrameNoCloseButtonAndThePictureFollowsTheWindow)
{
    EXPECT_EQ(inventory->close_button, nullptr);
    EXPECT_EQ(inventory->background->get_texture(), nullptr);
    EXPECT_EQ(inventory->mini_char_pos, Vector2<float>(60.0f, 30.0f));
    inventory->set_home_position(Vector2<float>(200.0f, 100.0f));
    EXPECT_EQ(inventory->position, Vector2<float>(200.0f, 100.0f));
    // The window's new place plus Mini_Char_Pos: 200 + 60 and 100 + 30. The head slot follows in
    // the same way with its offset (100, 10), which gives (300, 110).
    EXPECT_EQ(inventory->equip_character->position, Vector2<float>(260.0f, 130.0f));
    EXPECT_EQ(inventory->equipment_slots[EquipmentSlot_Head]->position, Vector2<float>(300.0f, 110.0f));
}
} // namespace pad_inventory_test
