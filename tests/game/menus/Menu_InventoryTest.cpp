/*
 * Drives the inventory window against a real hero, store, profile and properties label, and checks
 * that every item ends up in a grid cell, on the hero, in the store or released. Items enter the
 * grid through add_item or place_item_at, and reach the hero through equip followed by
 * refresh_equipment_slots, since equipping alone leaves the window's slots as they were. The tests
 * then act through the mouse handlers, on_slot_pressed or perform_item_action, and compare grid
 * cells, equipment slots and the hero's own equipment. All of them share the fixture's
 * GameScreen::instance, its gold and its small layout file, which has to be written before the
 * window is set up.
 */
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Reference.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GlobalIniReader.h"
#include "game/gui/ImageButton.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/rules/Armor.h"
#include "game/rules/Equipment.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/Weapon.h"
#include "support/PlatformFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Returns a heap item that belongs to the caller until a grid accepts it. With the limit of 20,
// two stacks made here under one name can merge, such as 5 and 3 into 8.
Item* inventory_potions(const char* name, int count)
{
    auto* potion = new Item(ItemType_Drink);
    potion->name = name;
    potion->stackable = true;
    potion->stack_limit = 20;
    potion->stack_count = count;
    return potion;
}

// Leaves the stacking fields untouched, so several of these fill one cell each even when they
// share a name. The grid-full test depends on that.
Item* inventory_plain(ItemType type, const char* name)
{
    auto* item = new Item(type);
    item->name = name;
    return item;
}

class InventoryStatsRecorder : public LeaderboardsAPI
{
public:
    // Adds each reported amount to a running sum for its key, so a statistic reported twice shows
    // up as a doubled number. A key that was never reported reads as 0 through operator[].
    void add_stat_int(const std::string& key, const int32_t* value) override { added[key] += *value; }
    std::map<std::string, int> added;
};

// A layout section of the tests' own, so that they do not follow the game's art: 40-pixel equipment slots around
// (100, 60), stats texts at scale 1.
struct InventoryLayoutFile
{
    // Points the resources at the temporary folder and writes the layout there. It has to run
    // before the inventory's setup(), which takes its slot positions from this section.
    InventoryLayoutFile(const TestSupport::TempFolder& folder, Orvane::ResourceManager& resources)
    {
        resources.set_root_folder(folder.path());
        std::filesystem::create_directories(folder.path() + "gui");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete before anything reads it.
        std::ofstream(folder.path() + "gui/menu_positions.gui")
            << "[Menu_Inventory]\nMoneyTextOffset=0,330\nsheet=game_menus\nSlotItemsStart=17,100\n"
               "EquipmentSlot_Head_Pos=100,10\nEquipmentSlot_Left_Hand_Pos=50,60\nEquipmentSlot_Right_Hand_Pos=150,60\n"
               "EquipmentSlot_Foot_Pos=100,160\nEquipmentSlot_Ring1_Pos=50,110\nEquipmentSlot_BodyArmor_Pos=100,60\n"
               "EquipmentSlot_Pants_Pos=100,110\n"
               "EquipmentSlot_Head_Size=40,40\nEquipmentSlot_Left_Hand_Size=40,40\n"
               "EquipmentSlot_Right_Hand_Size=40,40\nEquipmentSlot_Foot_Size=40,40\nEquipmentSlot_Ring1_Size=40,40\n"
               "EquipmentSlot_BodyArmor_Size=40,40\nEquipmentSlot_Pants_Size=40,40\nSTATS_FONT_Size=1\n";
    }
};

// A hero with real equipment on the game screen, an inventory laid out by the tests' layout and a closed store.
class Menu_InventoryTest : public testing::Test
{
protected:
    // Gives the hero 100 of 100 hit points and publishes the screen with that hero before setup()
    // runs. The store starts closed, so a test that sells has to open it first.
    Menu_InventoryTest()
    {
        GameScreen::instance = &screen;
        hero.base_stats[Stat_Hp] = 100;
        hero.current_hp = 100;
        screen.hero = &hero;
        profile.gold = Gold(0);
        inventory.setup();
        inventory.set_visible(true);
        store.show(false, false);
    }
    // Runs while all members still exist. Items sold into the store and left there are released
    // here, and each release empties its own cell, so the pointer is read afresh from every slot.
    ~Menu_InventoryTest() override
    {
        for (Menu_Item_Container::InventorySlot* slot : store.slots)
        {
            if (Item* held = slot->item)
                held->release();
        }
        // hero is declared after screen and so is destroyed before it; clearing the pointer keeps
        // the screen from referring to a hero that is gone.
        screen.hero = nullptr;
        // Cleared only if it still points at this screen, so an instance set by someone else is
        // left alone.
        if (GameScreen::instance == &screen)
            GameScreen::instance = nullptr;
    }

    // Returns one entry per cell in grid order, with nullptr for an empty cell. Expected lists
    // must therefore be padded to slots.size() before they are compared.
    std::vector<Item*> cell_items() const
    {
        std::vector<Item*> held;
        for (const Menu_Item_Container::InventorySlot* slot : inventory.slots)
            held.push_back(slot->item);
        return held;
    }

    // A press and a release of the left button, as the menu manager hands them on.
    void click(const Orvane::Vector2<float>& pressed_at, const Orvane::Vector2<float>& released_at)
    {
        inventory.on_mouse_down(pressed_at);
        // on_mouse_up receives only a position and learns the button from the mouse state, so the
        // flag must be set before that call. It is cleared afterwards so that the next click
        // starts with no button released.
        mouse.released_now[Orvane::Mouse::BUTTON_LEFT] = true;
        inventory.on_mouse_up(released_at);
        mouse.released_now[Orvane::Mouse::BUTTON_LEFT] = false;
    }
    // Takes an EquipmentSlot value as the index. The centre comes from the current bounds, so it
    // stays right after the window has moved.
    Orvane::Vector2<float> slot_centre(int slot) const
    {
        return inventory.equipment_slots[static_cast<size_t>(slot)]->get_bounds().get_center();
    }
    // A slot counts as lit only if its flag is set and its highlight colour is not fully
    // transparent; either one alone reads as dark. The result is indexed by EquipmentSlot value.
    std::vector<bool> slot_highlights() const
    {
        std::vector<bool> lit;
        for (const Menu_Inventory::InventoryEquipSlot* slot : inventory.equipment_slots)
            lit.push_back(slot->highlighted && slot->highlight.a != 0);
        return lit;
    }
    // Keeps the order of the label's buttons, so a comparison checks the order of the actions as
    // well as their names.
    static std::vector<std::string> button_names(const Properties_Label& label)
    {
        std::vector<std::string> names;
        for (const ImageButton* button : label.buttons)
            names.push_back(button->name);
        return names;
    }

    // The order of these members matters, because they are built from top to bottom and destroyed
    // from bottom to top. The inventory comes last: its layout file, mouse and store exist before
    // it, and it goes first, while the hero and the resources are still alive.
    ConfigManager settings;
    Profile profile;
    InventoryStatsRecorder statistics;
    GameScreen screen;
    Hero hero{HeroClass_Warrior};
    Orvane::OperativeSystem_Linux os;
    TestSupport::TempFolder temp;
    Orvane::ResourceManager resources;
    // Its initializer uses temp and resources, so both must stay declared above it.
    InventoryLayoutFile layout_file{temp, resources};
    GlobalIniReader layouts;
    Orvane::Mouse mouse;
    StoreMenu store;
    Menu_Inventory inventory;
};
} // namespace

// The table fixes three rules. Drop is always offered and comes last, an open store turns Drink
// into Sell and adds Sell for keys and treasure, and equipment keeps Equip beside Sell unless the
// compact interface is on.
TEST_F(Menu_InventoryTest, TheActionsOfferedFollowTheItemAndTheStore)
{
    struct Case
    {
        const char* what;
        ItemType type;
        bool store_open;
        bool compact;
        // The expected actions in display order, joined by '|' as actions_for returns them.
        const char* actions;
    };
    const Case cases[] = {
        {"potion, store closed", ItemType_Drink, false, false, "Drink|Drop"},
        {"potion, store open", ItemType_Drink, true, false, "Sell|Drop"},
        {"potion, store open, compact", ItemType_Drink, true, true, "Sell|Drop"},
        {"food, store closed", ItemType_Eat, false, false, "Eat|Drop"},
        {"book, store closed", ItemType_Book, false, false, "Use|Drop"},
        {"sword, store closed", ItemType_Equipment, false, false, "Equip|Drop"},
        {"sword, store open", ItemType_Equipment, true, false, "Equip|Sell|Drop"},
        {"sword, store open, compact", ItemType_Equipment, true, true, "Sell|Drop"},
        {"key, store closed", ItemType_Key, false, false, "Drop"},
        {"key, store open", ItemType_Key, true, false, "Sell|Drop"},
        {"treasure, store closed", ItemType_Treasure, false, false, "Drop"},
        {"treasure, store open", ItemType_Treasure, true, false, "Sell|Drop"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both the compact setting and the store's state are changed between cases on one and the
        // same window, so actions_for has to look them up at each call and not remember them from
        // setup.
        settings.compact_gui = c.compact;
        store.show(c.store_open, false);
        // May live on the stack because it is only asked about and never handed to a grid, which
        // would release it.
        Item item(c.type);
        EXPECT_EQ(inventory.actions_for(&item), c.actions);
    }
}

// Starts from a, b, c, d in cells 0 to 3. Removing a leaves b, c, d in cells 0 to 2, and releasing
// c then leaves b, d in cells 0 and 1.
TEST_F(Menu_InventoryTest, RemovingAnItemMovesEveryLaterItemOneCellForward)
{
    std::vector<Item*> items;
    for (const char* name : {"a", "b", "c", "d"})
    {
        items.push_back(inventory_plain(ItemType_Key, name));
        ASSERT_TRUE(inventory.add_item(items.back(), 0));
    }
    ASSERT_TRUE(inventory.remove_item(items[0]));
    std::vector<Item*> expected = {items[1], items[2], items[3]};
    // The rest of the grid must be empty, so the moved items may not leave a copy of their pointer
    // in the cell they came from.
    expected.resize(inventory.slots.size(), nullptr);
    EXPECT_EQ(cell_items(), expected);
    // Taken out, not released: it is the caller's and still listened to by nobody here.
    EXPECT_EQ(items[0]->get_name(), "a");
    EXPECT_TRUE(items[0]->get_listeners().empty());
    // No cell holds the item any more, so a second removal reports false and changes nothing.
    EXPECT_FALSE(inventory.remove_item(items[0]));
    items[0]->release();

    // An item released elsewhere closes its gap too, and the moved items still leave when released.
    items[2]->release();
    // c stood in cell 1, so b keeps cell 0 and d moves from cell 2 to cell 1.
    EXPECT_EQ(inventory.slots[0]->item, items[1]);
    EXPECT_EQ(inventory.slots[1]->item, items[3]);
    // d has been moved twice by now, from cell 3 to 2 and then to 1. Its release must empty the
    // cell it is in now, not the one it was first put in.
    items[3]->release();
    EXPECT_EQ(inventory.slots[1]->item, nullptr);
}

// The stacks of 5 and 3 stand in cells 0 and 2 with a key between them. Taking the key out brings
// them together, and because 5 + 3 = 8 is within the limit of 20, the second stack is used up
// entirely.
TEST_F(Menu_InventoryTest, PartStacksOfOnePotionMergeWhenTheGapBetweenThemCloses)
{
    Item* first = inventory_potions("health_potion", 5);
    Item* key = inventory_plain(ItemType_Key, "key");
    Item* second = inventory_potions("health_potion", 3);
    // place_item_at puts each item into the cell named by column and row. add_item would merge the
    // second stack into the first at once and there would be no gap to close.
    ASSERT_TRUE(inventory.place_item_at(first, 0, 0));
    ASSERT_TRUE(inventory.place_item_at(key, 1, 0));
    ASSERT_TRUE(inventory.place_item_at(second, 2, 0));
    EXPECT_EQ(inventory.find_item("health_potion"), first) << "the first of two stacks";

    ASSERT_TRUE(inventory.remove_item(key));
    key->release();
    EXPECT_EQ(first->stack_count, 8);
    // Cell 1 being empty as well shows that the second stack was merged and not just moved. The
    // pointer second is not used again, since that stack no longer exists.
    for (size_t i = 1; i < inventory.slots.size(); ++i)
        EXPECT_EQ(inventory.slots[i]->item, nullptr) << "cell " << i;
    first->release();
    EXPECT_EQ(inventory.slots[0]->item, nullptr);
}

// Wearing the ring from cell 1 lets the key move up into that cell, and only then does the old
// ring look for an empty cell. It therefore lands in cell 2, behind the key, and not in the cell
// the new ring left.
TEST_F(Menu_InventoryTest, ARightClickWearsAnItemAndTheOldOneTakesTheFirstEmptyCell)
{
    auto* worn = new Armor(ArmorType_Ring);
    worn->name = "old_ring";
    // A null result means that no item was displaced. A displaced one would have come back to the
    // caller, who would then have to keep or release it.
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Ring, worn, false), nullptr);
    // equip changes only the hero, so the window has to be told to read the worn items again.
    inventory.refresh_equipment_slots();
    ASSERT_EQ(inventory.equipment_slots[EquipmentSlot_Ring]->item, worn);

    Item* potion = inventory_potions("health_potion", 1);
    auto* ring = new Armor(ArmorType_Ring);
    ring->name = "new_ring";
    Item* key = inventory_plain(ItemType_Key, "key");
    // The cast gives all three list elements the type Item*; with an Armor* among them the list's
    // type could not be deduced.
    for (Item* item : {potion, static_cast<Item*>(ring), key})
        ASSERT_TRUE(inventory.add_item(item, 0));

    // Calls the handler that a right click on a cell ends in, without going through the mouse.
    inventory.on_slot_pressed(inventory.slots[1]);
    EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Ring), ring);
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Ring]->item, ring);
    std::vector<Item*> expected = {potion, key, worn};
    expected.resize(inventory.slots.size(), nullptr);
    EXPECT_EQ(cell_items(), expected);

    // The worn ring, released by the hero's equipment, leaves its slot on the window too.
    hero.equipment->unequip(EquipmentSlot_Ring)->release();
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Ring]->item, nullptr);
}

// Runs the same sale through both entry points and expects the same result from each: the cell is
// emptied, the very same object stands in the store, one sold item is counted and the price is
// paid.
TEST_F(Menu_InventoryTest, SellingCountsTheItemsAndPaysWhetherByRightClickOrByAction)
{
    store.show(true, false);
    struct Case
    {
        const char* what;
        bool right_click;
    };
    for (const Case& c : {Case{"right click", true}, Case{"the Sell action", false}})
    {
        SCOPED_TRACE(c.what);
        // The statistics and the gold are reset for each case, so the second sale cannot pass on
        // the sums left by the first.
        statistics.added.clear();
        profile.gold = Gold(0);
        auto* sword = new Weapon(WeaponType_Sword, WeaponCategory_CloseRange);
        sword->name = "sword";
        sword->stack_count = 1;
        ASSERT_TRUE(inventory.add_item(sword, 0));
        // Taken before the sale and from the store's own rule, so the test checks that this price
        // is paid without fixing any amount.
        const int price = StoreMenu::sell_price(sword).get_amount();
        if (c.right_click)
            inventory.on_slot_pressed(inventory.slots[0]);
        else
            inventory.perform_item_action("Sell", sword);
        EXPECT_EQ(inventory.slots[0]->item, nullptr);
        // A right click on equipment would otherwise wear it; while the store is open, selling
        // takes precedence.
        EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Weapon), nullptr) << "sold, not worn";
        EXPECT_EQ(store.slots[0]->item, sword);
        EXPECT_EQ(statistics.added["SoldItems"], 1);
        EXPECT_EQ(profile.gold.get_amount(), price);
        // The sword belongs to the store by now. Releasing it empties the store's first cell,
        // which the next case needs, as it expects its own sword there.
        sword->release();
    }
    store.show(false, false);
    Item* key = inventory_plain(ItemType_Key, "key");
    ASSERT_TRUE(inventory.add_item(key, 0));
    // With the store closed the action is ignored even though it is named outright, so the check
    // does not rest on the label leaving Sell out.
    inventory.perform_item_action("Sell", key);
    EXPECT_EQ(inventory.slots[0]->item, key) << "no selling with the store closed";
}

// The helmet must never be without a place: with no free cell, Unequip leaves it on the hero and
// in its slot. Once a cell is free, the same call moves it.
TEST_F(Menu_InventoryTest, UnequipPutsTheWornItemIntoTheGridUnlessTheGridIsFull)
{
    auto* helmet = new Armor(ArmorType_Head);
    helmet->name = "helmet";
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Head, helmet, false), nullptr);
    inventory.refresh_equipment_slots();

    std::vector<Item*> fillers;
    for (size_t i = 0; i < inventory.slots.size(); ++i)
    {
        fillers.push_back(inventory_plain(ItemType_Key, "key"));
        ASSERT_TRUE(inventory.add_item(fillers.back(), 0));
    }
    inventory.perform_item_action("Unequip", helmet);
    EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Head), helmet) << "the grid is full";
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->item, helmet);
    // find_item looks through the grid only, so a worn item is not found by its name.
    EXPECT_EQ(inventory.find_item("helmet"), nullptr);

    // Frees the last cell and no other. Nothing stands behind it to move up, so the helmet must
    // land in slots.back().
    fillers.back()->release();
    inventory.perform_item_action("Unequip", helmet);
    EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Head), nullptr);
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->item, nullptr);
    EXPECT_EQ(inventory.slots.back()->item, helmet);
}

// Makes the window show a helmet that the hero does not wear. On Unequip the shown helmet still
// goes to the grid, whatever the hero really wears stays on, and the slot is corrected to match
// the hero.
TEST_F(Menu_InventoryTest, UnequipWhenTheDisplayIsOutOfStepLeavesEveryItemInTheGridOrOnTheHero)
{
    struct Case
    {
        const char* what;
        bool hero_wears_another;
    };
    // Declared before the log manager so that it outlives it; the manager holds a pointer to it.
    TestSupport::RecordingLogger logger;
    Orvane::LogManager log;
    log.add_logger(&logger);
    for (const Case& c : {Case{"the hero wears another helmet", true}, Case{"the hero wears nothing there", false}})
    {
        SCOPED_TRACE(c.what);
        auto* shown = new Armor(ArmorType_Head);
        shown->name = "shown_helmet";
        Armor* worn = nullptr;
        if (c.hero_wears_another)
        {
            worn = new Armor(ArmorType_Head);
            worn->name = "worn_helmet";
            ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Head, worn, false), nullptr);
        }
        // Sets the displayed item directly and leaves the hero's equipment alone, which is what
        // brings the two out of step.
        inventory.set_equipment_slot_item(EquipmentSlot_Head, shown);

        inventory.perform_item_action("Unequip", shown);
        // worn is nullptr in the second case, so the same two checks also cover a hero with a bare
        // head.
        EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Head), worn);
        EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->item, worn) << "shows what the hero wears";
        EXPECT_EQ(inventory.slots[0]->item, shown);
        // The text names the item shown and what the hero's equipment handed back, with "(none)"
        // for nothing. The logger is not cleared between cases, but the ending differs, so the
        // first message cannot satisfy the second case.
        EXPECT_TRUE(
            logger.has(std::string("0:We requested the removal of shown_helmet but Hero _Equipment class gave us ") +
                       (c.hero_wears_another ? "worn_helmet" : "(none)")));
        // Empties cell 0 again, where the next case expects its own shown helmet.
        shown->release();
        if (worn != nullptr)
            hero.equipment->unequip(EquipmentSlot_Head)->release();
        inventory.refresh_equipment_slots();
    }
}

// An unknown action, a null item and an action that does not suit the item's type must all leave
// the stack of 2 as it was.
TEST_F(Menu_InventoryTest, ActionsOnWhatIsNoItemOrUnknownDoNothing)
{
    Item* potion = inventory_potions("health_potion", 2);
    ASSERT_TRUE(inventory.add_item(potion, 0));
    inventory.perform_item_action("Dance", potion);
    inventory.perform_item_action("Drink", nullptr);
    inventory.perform_item_action("Equip", potion);
    EXPECT_EQ(inventory.slots[0]->item, potion);
    EXPECT_EQ(potion->stack_count, 2);
    // The counter-check: a valid action on the same potion does work and takes the stack from 2 to
    // 1, so the calls above did nothing because they were refused.
    inventory.perform_item_action("Drink", potion);
    EXPECT_EQ(potion->stack_count, 1);
}

TEST_F(Menu_InventoryTest, TheLayoutPlacesTheSlotsTheGridAndTheGoldAndTheSlotsFollowTheWindow)
{
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->get_bounds(), Orvane::Rectangle<float>(100, 10, 40, 40));
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Weapon]->get_bounds(), Orvane::Rectangle<float>(50, 60, 40, 40))
        << "Left_Hand is the weapon";
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Shield]->get_bounds().x, 150.0f) << "Right_Hand the shield";
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Ring]->get_bounds().y, 110.0f);
    EXPECT_EQ(inventory.slots[0]->rect, Orvane::Rectangle<float>(17, 100, 42, 42));
    // Cell 8 is row 1, column 1 in rows of 7, so it lies one 42-pixel step right and down from the
    // start at (17, 100), at (59, 142).
    EXPECT_EQ(inventory.slots[8]->rect, Orvane::Rectangle<float>(17 + 42, 100 + 42, 42, 42)) << "7 to a row";
    EXPECT_EQ(inventory.icon_size, Orvane::Vector2<float>(42 * 0.85f, 42 * 0.85f));

    auto* helmet = new Armor(ArmorType_Head);
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Head, helmet, false), nullptr);
    inventory.refresh_equipment_slots();
    // The slot starts at (100, 10) and is 40 pixels wide and high, so its centre is (120, 30).
    EXPECT_EQ(helmet->position, Orvane::Vector2<float>(120, 30)) << "at the slot's centre";
    inventory.set_depth(0.3f);
    // Smaller depths lie nearer the viewer, and the two small offsets put the worn item in front
    // of the window.
    EXPECT_FLOAT_EQ(helmet->depth, 0.3f - 0.00001f - 0.00003f);

    // Every position from the layout is relative to the window. Moving it to (200, 50) takes the
    // head slot from (100, 10) to (300, 60), the helmet from (120, 30) to (320, 80), and the first
    // cell from x 17 to 217.
    inventory.set_home_position(Orvane::Vector2<float>(200, 50));
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->position, Orvane::Vector2<float>(300, 60));
    EXPECT_EQ(helmet->position, Orvane::Vector2<float>(320, 80));
    EXPECT_EQ(inventory.slots[0]->rect.x, 217.0f);
    // The gold line: its icon at x 50 in the window, at the offset's height.
    EXPECT_EQ(inventory.gold_icon->position, Orvane::Vector2<float>(250, 380));
}

// A worn item is offered Unequip and nothing else, not even Drop. The label is not passed to the
// window, and the test reads from it what the click has set: target, buttons and callback.
TEST_F(Menu_InventoryTest, AClickOnAWornItemOffersUnequipAloneAndCarriesItOut)
{
    Properties_Label label(true, 0.13f);
    auto* helmet = new Armor(ArmorType_Head);
    helmet->name = "helmet";
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Head, helmet, false), nullptr);
    inventory.refresh_equipment_slots();

    click(slot_centre(EquipmentSlot_Head), slot_centre(EquipmentSlot_Head));
    EXPECT_EQ(label.target, helmet);
    EXPECT_EQ(button_names(label), std::vector<std::string>{"Unequip"});
    std::vector<bool> expected(EQUIPMENT_SLOT_COUNT, false);
    expected[EquipmentSlot_Head] = true;
    EXPECT_EQ(slot_highlights(), expected) << "only the clicked slot";

    // The click must have bound the callback, so this is asserted before it is called. The call
    // then stands for pressing the button, with the action's name and the item as arguments.
    ASSERT_FALSE(label.action_callback.is_empty());
    label.action_callback("Unequip", helmet);
    EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Head), nullptr);
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->item, nullptr);
    EXPECT_EQ(inventory.slots[0]->item, helmet);
}

TEST_F(Menu_InventoryTest, AReleaseOverAnEmptySlotOrAfterADragOpensNothing)
{
    Properties_Label label(true, 0.13f);
    auto* helmet = new Armor(ArmorType_Head);
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Head, helmet, false), nullptr);
    inventory.refresh_equipment_slots();
    const std::vector<bool> none(EQUIPMENT_SLOT_COUNT, false);

    // The hero wears no shield, so the click is complete but finds no item: it neither lights the
    // slot nor opens the label.
    click(slot_centre(EquipmentSlot_Shield), slot_centre(EquipmentSlot_Shield));
    EXPECT_EQ(slot_highlights(), none);
    EXPECT_EQ(label.target, nullptr);
    EXPECT_TRUE(label.buttons.empty());

    // Pressed far from where it is let go: the end of a drag, no click.
    click(Orvane::Vector2<float>(400, 400), slot_centre(EquipmentSlot_Head));
    EXPECT_EQ(label.target, nullptr);

    // The hover lights the slot under the pointer; a release off every slot puts it out.
    inventory.on_mouse_move(Orvane::Vector2<float>(0, 0), slot_centre(EquipmentSlot_Weapon));
    std::vector<bool> weapon(EQUIPMENT_SLOT_COUNT, false);
    weapon[EquipmentSlot_Weapon] = true;
    EXPECT_EQ(slot_highlights(), weapon);
    // Cell 3 is chosen because its centre (164, 121) is clear of all equipment slots. In this
    // layout the grid overlaps them: the centres of cells 1 and 2, (80, 121) and (122, 121), lie
    // inside the Ring1 and Pants slots.
    const Orvane::Vector2<float> grid = inventory.slots[3]->rect.get_center();
    click(grid, grid);
    EXPECT_EQ(slot_highlights(), none);
    inventory.on_mouse_move(Orvane::Vector2<float>(0, 0), slot_centre(EquipmentSlot_Weapon));
    // The hover is lit again first, so this shows that a press outside the window puts it out by
    // itself.
    inventory.on_press_elsewhere();
    EXPECT_EQ(slot_highlights(), none);
}

// Releasing one worn item empties its slot and makes the window read all slots from the hero
// again. The boots, equipped without a refresh, serve as the probe: they appear only if that
// second reading took place.
TEST_F(Menu_InventoryTest, AWornItemReleasedElsewhereEmptiesItsSlotAndTheOthersStay)
{
    auto* helmet = new Armor(ArmorType_Head);
    auto* ring = new Armor(ArmorType_Ring);
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Head, helmet, false), nullptr);
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Ring, ring, false), nullptr);
    inventory.refresh_equipment_slots();
    // Boots put on behind the window's back: only a new showing of the slots brings them in.
    auto* boots = new Armor(ArmorType_Boots);
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Boots, boots, false), nullptr);
    ASSERT_EQ(inventory.equipment_slots[EquipmentSlot_Boots]->item, nullptr);

    helmet->release();
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->item, nullptr);
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Ring]->item, ring);
    // The hero's equipment lets go of the released helmet as well, so neither side keeps a pointer
    // to it.
    EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Head), nullptr);
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Boots]->item, boots)
        << "the slots showed again what the hero wears";
    boots->release();
    // The ring still calls the window when it goes, which now listens to nothing else.
    ring->release();
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Ring]->item, nullptr);
}

TEST_F(Menu_InventoryTest, TheStatsPanelShowsTheHerosNumbers)
{
    // Supplies the two experience settings used below. Level 1 then needs 50 + 100 = 150 points,
    // which is the second number of the experience row.
    Database database(Database::EMPTY);
    database.config.experience_to_level_up = 100.0f;
    database.config.exp_required_percentage_increment_per_level = 0.5f;
    hero.level = 1;
    hero.experience = 20;
    // Clears every base stat first, so that the expected texts depend only on the values set here.
    hero.base_stats.fill(0);
    hero.base_stats[Stat_Resistance] = 10;
    hero.base_stats[Stat_ArmourAbsorption] = 2;
    hero.base_stats[Stat_MagicPower] = 7;
    hero.base_stats[Stat_Mana] = 30;
    hero.current_mana = 12;
    hero.base_stats[Stat_Hp] = 100;
    // Makes sure that nothing else adds to the hit points; otherwise the percentages below would
    // be off.
    ASSERT_EQ(hero.get_stat(Stat_Hp), 100);

    struct Case
    {
        int hp;
        int max_hp;
        Orvane::Color colour;
    };
    const Orvane::Color red(255, 0, 0, 255);
    const Orvane::Color yellow(255, 255, 0, 255);
    const Orvane::Color white(255, 255, 255, 255);
    // The cases sit on both sides of each limit: below 20 percent is red, from 20 to below 40
    // yellow, from 40 white. A maximum of 0 must give red, whatever the current value.
    for (const Case& c : {Case{15, 100, red}, Case{30, 100, yellow}, Case{40, 100, white}, Case{19, 100, red},
                          Case{20, 100, yellow}, Case{39, 100, yellow}, Case{0, 0, red}, Case{5, 0, red}})
    {
        SCOPED_TRACE(testing::Message() << c.hp << " of " << c.max_hp);
        hero.base_stats[Stat_Hp] = c.max_hp;
        hero.current_hp = c.hp;
        inventory.refresh_stats();
        EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_Hp]->text,
                  std::to_string(c.hp) + "/" + std::to_string(c.max_hp));
        EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_Hp]->colour, c.colour);
    }
    EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_Level]->text, "1");
    EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_Xp]->text, "20/150")
        << "ceil(1 x 0.5 x 100) + ceil(2 x 0.5 x 100)";
    EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_Mana]->text, "12/30");
    EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_Magic]->text, "7");
    EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_Defense]->text, "5") << "10 / 3 + 2, truncated";
    EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_Attack]->text, std::to_string(hero.attack_rating(nullptr)));
    EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_LevelLabel]->text, "Level");
    EXPECT_EQ(inventory.stat_rows[Menu_Inventory::Row_ManaLabel]->text, "Mana");

    profile.gold = Gold(1234);
    inventory.refresh_stats();
    EXPECT_EQ(inventory.gold_font->get_text(), Gold(1234).to_string());

    // Without a run nothing changes.
    screen.hero = nullptr;
    hero.current_hp = 77;
    inventory.refresh_stats();
    // The last case left "5/0" in this row. A refresh without a hero must keep that text, so it
    // cannot begin with the 77 just set.
    EXPECT_NE(inventory.stat_rows[Menu_Inventory::Row_Hp]->text.substr(0, 2), "77");
    screen.hero = &hero;
}

// The panel is filled at intervals and not on each update. Each step changes the hit points first,
// so the text tells whether a refresh has happened since.
TEST_F(Menu_InventoryTest, ThePanelRefreshesOnTheFirstUpdateAfterShowingAndThenEvery700Ms)
{
    const auto shown_hp = [this] { return inventory.stat_rows[Menu_Inventory::Row_Hp]->text; };
    const auto advance = [this](float ms)
    {
        float elapsed = ms;
        inventory.update(elapsed);
    };
    const int max_hp = hero.get_stat(Stat_Hp);
    const auto hp_text = [max_hp](int hp) { return std::to_string(hp) + "/" + std::to_string(max_hp); };

    hero.current_hp = 50;
    advance(16.0f);
    EXPECT_EQ(shown_hp(), hp_text(50)) << "the first update of a visible window";

    inventory.show(false, false);
    hero.current_hp = 40;
    // Five seconds pass while hidden, far more than one interval, and the text must stay at 50.
    for (int i = 0; i < 5; ++i)
        advance(1000.0f);
    EXPECT_EQ(shown_hp(), hp_text(50)) << "nothing while hidden";

    inventory.show(true, false);
    advance(16.0f);
    EXPECT_EQ(shown_hp(), hp_text(40)) << "hidden for 5 s: the first update after showing";

    hero.current_hp = 30;
    // The refresh after showing started a new interval. 600 ms are not enough, and the following
    // 100 ms reach exactly 700, which already counts as due.
    advance(600.0f);
    EXPECT_EQ(shown_hp(), hp_text(40));
    advance(100.0f);
    EXPECT_EQ(shown_hp(), hp_text(30)) << "700 ms later";
}
