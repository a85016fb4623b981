/*
 * Checks the grid inventory: how stacks merge, how the items close up when one leaves, what
 * listeners hear, and how worn items and grid items change places. Cells are numbered row by row
 * from 0. An item the inventory accepts into a cell is released by it at the end, while a refused
 * or removed one stays with the caller, which is why the tests release those by hand. The last two
 * tests follow Inventory::current, which gives an inventory registered by itself first and the
 * run's otherwise.
 */
#include "game/rules/Inventory.h"

#include "game/rules/Armor.h"
#include "game/rules/Equipment.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Makes a stack that merges with others of the same name up to the limit. The caller owns it until
// an inventory takes it.
Item* potions(const char* name, int count, int limit = 20)
{
    auto* potion = new Item(ItemType_Drink);
    potion->name = name;
    potion->stackable = true;
    potion->stack_limit = limit;
    potion->stack_count = count;
    return potion;
}

// An item that takes a cell of its own, for filling the grid and for standing between stacks.
Item* plain(const char* name)
{
    auto* item = new Item(ItemType_Key);
    item->name = name;
    return item;
}

// Made for the head slot, so two of them compete for the same place.
Armor* helmet(const char* name)
{
    auto* armor = new Armor(ArmorType_Head);
    armor->name = name;
    return armor;
}

// Writes down every change an inventory tells, as "kind:index:name" ("left::name" for an item that went).
class ChangeRecorder : public InventoryListener
{
public:
    void on_inventory_changed(const InventoryChange& change) override
    {
        // Indexed by the kind of the change, so the order of these words must follow the order of
        // the enum.
        static const char* const KINDS[] = {"placed", "merged", "emptied", "left"};
        std::string line = KINDS[change.kind];
        // An item that went has a negative index and gets nothing between the colons.
        line += ":" + (change.index >= 0 ? std::to_string(change.index) : std::string()) + ":" + change.item->name;
        if (change.announce)
            line += ":announced";
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

// A 3 x 2 inventory with a recorder listening; the hero's equipment for the equipment cases.
class InventoryTest : public testing::Test
{
protected:
    InventoryTest() { inventory.add_inventory_listener(&recorder); }

    // One entry per cell in index order, "-" for an empty one, so a single comparison checks both
    // the contents and the gaps.
    std::vector<std::string> names() const
    {
        std::vector<std::string> held;
        for (int i = 0; i < inventory.cell_count(); ++i)
            held.push_back(inventory.at(i) != nullptr ? inventory.at(i)->name : "-");
        return held;
    }

    // Declared before the inventory because members are destroyed in reverse order: the recorder
    // is still there while the inventory goes. The hero comes before the equipment that points to
    // it for the same reason.
    ChangeRecorder recorder;
    LiveObject hero{Creature_Hero};
    Equipment equipment{&hero};
    Inventory inventory{3, 2};
};
} // namespace

TEST_F(InventoryTest, AddMergesIntoHeldStacksFirstThenTakesTheFirstFreeCell)
{
    struct Case
    {
        const char* what;
        int held_count;  // potions already in cell 0
        int given_count; // potions given
        std::vector<std::string> cells;
        int first_count;
    };
    // 5 + 3 make 8 in one cell. 18 + 5 are 23, so the first stack stops at 20 and 3 go to cell 1.
    // Beside a full stack all 4 go to cell 1.
    const Case cases[] = {
        {"a whole merge", 5, 3, {"potion", "-", "-", "-", "-", "-"}, 8},
        {"a merge up to the limit, the rest in a new cell", 18, 5, {"potion", "potion", "-", "-", "-", "-"}, 20},
        {"a full stack takes nothing", 20, 4, {"potion", "potion", "-", "-", "-", "-"}, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one inventory, and a stack left from the case before would take in the
        // new potions.
        inventory.clear();
        ASSERT_TRUE(inventory.add(potions("potion", c.held_count), false));
        ASSERT_TRUE(inventory.add(potions("potion", c.given_count), false));
        EXPECT_EQ(names(), c.cells);
        EXPECT_EQ(inventory.at(0)->stack_count, c.first_count);
    }
}

TEST_F(InventoryTest, AFullInventoryRefusesANewItemButStillTopsUpItsStacks)
{
    // One stack and five single items fill all six cells, with room for two more potions left in
    // the stack.
    ASSERT_TRUE(inventory.add(potions("potion", 18), false));
    for (const char* name : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(inventory.add(plain(name), false));
    int index = 0;
    EXPECT_FALSE(inventory.first_free(&index));
    // With no free cell the index is the cell count, one past the last cell, so it must not be
    // used without looking at the result.
    EXPECT_EQ(index, 6);

    Item* key = plain("f");
    EXPECT_FALSE(inventory.add(key, false));
    EXPECT_FALSE(inventory.holds(key));
    key->release();

    // Two of five fit: the stack is topped up and the rest stays the caller's.
    Item* more = potions("potion", 5);
    // False does not mean that nothing happened: 2 of the 5 went over, and the caller learns that
    // only from the stack count, now 3.
    EXPECT_FALSE(inventory.add(more, false));
    EXPECT_EQ(inventory.at(0)->stack_count, 20);
    EXPECT_EQ(more->stack_count, 3);
    more->release();
}

TEST_F(InventoryTest, AnItemThatLeavesInAnyWayMovesEveryLaterItemOneCellForward)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*take)(Inventory&, Item*);
    };
    const Case cases[] = {
        {"removed", [](Inventory& bag, Item* item) { EXPECT_TRUE(bag.remove(item)); }},
        // Removed, the item is the caller's: released here only to end the test cleanly.
        {"taken by whoever tells its listeners", [](Inventory&, Item* item) { item->notify_listeners(); }},
        {"released", [](Inventory&, Item* item) { item->release(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        inventory.clear();
        std::vector<Item*> items;
        for (const char* name : {"a", "b", "c", "d"})
        {
            items.push_back(plain(name));
            ASSERT_TRUE(inventory.add(items.back(), false));
        }
        // After a release the pointer is dead, so this case must skip the checks below that use
        // it.
        const bool released = std::string(c.what) == "released";
        c.take(inventory, items[1]);
        // "b" was in cell 1; "c" and "d" each move one cell forward, and the free cell ends up
        // behind them.
        EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "d", "-", "-", "-"}));
        if (!released)
        {
            EXPECT_FALSE(inventory.holds(items[1]));
            items[1]->release();
        }
    }
}

// Set up with place_at because add would have merged the second stack at once.
TEST_F(InventoryTest, ClosingTheGapMergesALaterStackIntoAnEarlierOne)
{
    // Two stacks of the same potion apart: the later one joins the earlier when the gap between them closes.
    ASSERT_TRUE(inventory.place_at(potions("potion", 4), 0, 0));
    Item* key = plain("key");
    ASSERT_TRUE(inventory.place_at(key, 1, 0));
    ASSERT_TRUE(inventory.place_at(potions("potion", 3), 2, 0));
    // The potions of cell 2 move forward into the gap, meet the stack of 4 and join it: 4 + 3 make
    // 7, and their own cell becomes empty.
    ASSERT_TRUE(inventory.remove(key));
    key->release();
    EXPECT_EQ(names(), (std::vector<std::string>{"potion", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(inventory.at(0)->stack_count, 7);
}

TEST_F(InventoryTest, PlaceAtRefusesCellsOutsideTheGridOrTaken)
{
    Item* potion = potions("potion", 1);
    // One step outside each of the four edges of a grid of 3 columns and 2 rows. A refused potion
    // stays the caller's, so the same one can be tried again and placed afterwards.
    for (const auto& [column, row] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{3, 0}, std::pair{0, 2}})
        EXPECT_FALSE(inventory.place_at(potion, column, row)) << column << "," << row;
    ASSERT_TRUE(inventory.place_at(potion, 2, 1));
    // Column 2 of row 1 is cell 1 * 3 + 2 = 5.
    EXPECT_EQ(inventory.at(5), potion);
    Item* second = plain("second");
    EXPECT_FALSE(inventory.place_at(second, 2, 1));
    second->release();
}

TEST_F(InventoryTest, FindsTheFirstItemOfANameAndCountsTheRoomInItsStacks)
{
    ASSERT_TRUE(inventory.add(plain("key"), false));
    ASSERT_TRUE(inventory.add(potions("potion", 15), false));
    ASSERT_TRUE(inventory.add(potions("elixir", 1, 1), false));
    EXPECT_EQ(inventory.find("potion"), inventory.at(1));
    EXPECT_EQ(inventory.find("nothing"), nullptr);

    Item* like = potions("potion", 1);
    // The potions in cell 1 have room for 20 - 15 = 5; the elixir has another name and adds
    // nothing.
    EXPECT_EQ(inventory.stack_room(*like), 5);
    // The amount is passed separately from the sample item, and the result is how many went in: 5
    // of 8, with 3 finding no room.
    EXPECT_EQ(inventory.fill_stacks(*like, 8), 5);
    EXPECT_EQ(inventory.at(1)->stack_count, 20);
    EXPECT_EQ(inventory.stack_room(*like), 0);
    like->release();
}

// Releasing "a" gives the last four lines: the item is reported gone, its cell is emptied, the
// potions are placed in cell 0, and their old cell 1 is emptied. Moves made to close a gap are not
// announced, even though the potions' last merge was.
TEST_F(InventoryTest, ListenersHearEachChangeInOrder)
{
    Item* a = plain("a");
    ASSERT_TRUE(inventory.add(a, true));
    ASSERT_TRUE(inventory.add(potions("potion", 2), false));
    ASSERT_TRUE(inventory.add(potions("potion", 1), true));
    a->release();
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"placed:0:a:announced", "placed:1:potion", "merged:1:potion:announced",
                                        "left::a", "emptied:0:a", "placed:0:potion", "emptied:1:potion"}));

    // A listener that goes is told nothing more.
    recorder.lines.clear();
    inventory.remove_inventory_listener(&recorder);
    ASSERT_TRUE(inventory.add(plain("b"), false));
    EXPECT_TRUE(recorder.lines.empty());
}

// The taker's true becomes the result of add. The inventory keeps no hold on the coins, so whoever
// took them has to release them, here the test.
TEST_F(InventoryTest, MoneyGoesToTheMoneyTakerAndNeverIntoACell)
{
    std::vector<Item*> taken;
    inventory.set_money_taker(
        [&taken](Item* money)
        {
            taken.push_back(money);
            return true;
        });
    Item* coins = new Item(ItemType_Money);
    EXPECT_TRUE(inventory.add(coins, false));
    EXPECT_EQ(taken, std::vector<Item*>{coins});
    EXPECT_FALSE(inventory.holds(coins));
    coins->release();
}

TEST_F(InventoryTest, EquippingAnItemOfTheGridSwapsWhatWasWornIntoTheGrid)
{
    Armor* old_helmet = helmet("old");
    ASSERT_EQ(equipment.equip(EquipmentSlot_Head, old_helmet, false), nullptr);
    Armor* new_helmet = helmet("new");
    ASSERT_TRUE(inventory.add(plain("key"), false));
    ASSERT_TRUE(inventory.add(new_helmet, false));

    // The new helmet leaves cell 1 before the old one looks for room, so the old one lands in that
    // same cell.
    const Inventory::EquipResult result = inventory.equip(new_helmet, equipment);
    EXPECT_EQ(result.slot, EquipmentSlot_Head);
    EXPECT_EQ(result.left_over, nullptr);
    EXPECT_EQ(equipment.get_slot(EquipmentSlot_Head), new_helmet);
    EXPECT_EQ(names(), (std::vector<std::string>{"key", "old", "-", "-", "-", "-"}));

    // Taken off, it goes to the first free cell; an empty slot gives nothing.
    EXPECT_EQ(inventory.unequip(EquipmentSlot_Head, equipment), new_helmet);
    // unequip both returns the helmet and puts it in the grid, so the returned pointer is not the
    // caller's to release.
    EXPECT_EQ(equipment.get_slot(EquipmentSlot_Head), nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"key", "old", "new", "-", "-", "-"}));
    EXPECT_EQ(inventory.unequip(EquipmentSlot_Head, equipment), nullptr);
}

TEST_F(InventoryTest, WithTheGridFullWhatWasWornIsHandedBackAndNothingIsTakenOff)
{
    Armor* old_helmet = helmet("old");
    ASSERT_EQ(equipment.equip(EquipmentSlot_Head, old_helmet, false), nullptr);
    Armor* new_helmet = helmet("new");
    ASSERT_TRUE(inventory.add(new_helmet, false));
    for (const char* name : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(inventory.add(plain(name), false));

    // The helmet's cell is free again after it is worn, and the old one takes it.
    Inventory::EquipResult result = inventory.equip(new_helmet, equipment);
    EXPECT_EQ(result.left_over, nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c", "d", "e", "old"}));

    // Null means here that the grid has no room, while for an empty slot it means nothing was
    // worn; get_slot tells the two apart.
    EXPECT_EQ(inventory.unequip(EquipmentSlot_Head, equipment), nullptr);
    EXPECT_EQ(equipment.get_slot(EquipmentSlot_Head), new_helmet);
}

TEST_F(InventoryTest, WhatCannotBeWornStaysInTheGrid)
{
    Item* key = plain("key");
    ASSERT_TRUE(inventory.add(key, false));
    // Slot -1 says that nothing was put on, and the item has not moved.
    EXPECT_EQ(inventory.equip(key, equipment).slot, -1);
    EXPECT_EQ(inventory.at(0), key);
}

TEST_F(InventoryTest, TheInventoryReleasesWhatItStillHoldsWhenItGoes)
{
    struct Watcher : Orvane::Reference
    {
        // Counts the message and passes it on to the base, which does its own unlinking.
        void unlink(Orvane::Reference* other) override
        {
            ++told;
            Orvane::Reference::unlink(other);
        }
        int told = 0;
    } watcher;
    {
        // The inner block ends the inventory while the watcher outside still lives to be told. A
        // count of 1 means the potion was released, and told of it once.
        Inventory bag(2, 1);
        Item* potion = potions("potion", 1);
        potion->add_listener(&watcher);
        ASSERT_TRUE(bag.add(potion, false));
    }
    EXPECT_EQ(watcher.told, 1);
}

namespace
{
// Counts how often the items it listens to went.
struct ReleaseWatcher : Orvane::Reference
{
    void unlink(Orvane::Reference* other) override
    {
        ++told;
        Orvane::Reference::unlink(other);
    }
    int told = 0;
};
} // namespace

TEST(RunInventoryTest, TheHerosInventoryLivesWithTheRunWithNoWindowAndGoesWithIt)
{
    // Outside the block, so that it outlives the run whose end it has to notice.
    ReleaseWatcher watcher;
    {
        TestSupport::TestRun test_run;
        EXPECT_EQ(Inventory::current(), nullptr);
        Inventory& inventory = test_run.run.open_inventory(7, 5);
        ASSERT_EQ(Inventory::current(), &inventory);
        EXPECT_EQ(inventory.cell_count(), 35);

        Item* potion = potions("potion", 3);
        potion->add_listener(&watcher);
        ASSERT_TRUE(Inventory::current()->add(potion, false));
        ASSERT_TRUE(Inventory::current()->add(potions("potion", 2), false));
        // The second stack merges into the first, so the item already held stays the same object
        // with 3 + 2 = 5 potions, and its listener hears nothing.
        EXPECT_EQ(Inventory::current()->find("potion"), potion);
        EXPECT_EQ(potion->stack_count, 5);
        EXPECT_EQ(watcher.told, 0);
    }
    // The run took what was still in its inventory with it.
    EXPECT_EQ(watcher.told, 1);
    EXPECT_EQ(Inventory::current(), nullptr);
}

// Two inventories exist at once. The registered one hides the run's until its destructor takes the
// registration back, so no pointer to a dead inventory stays behind.
TEST(RunInventoryTest, AnInventoryRegisteredByItselfComesFirstAndItsGoingGivesTheRunsBack)
{
    TestSupport::TestRun test_run;
    Inventory& runs = test_run.run.open_inventory(7, 5);
    {
        Inventory own(3, 2);
        Inventory::set_current(&own);
        EXPECT_EQ(Inventory::current(), &own);
    }
    EXPECT_EQ(Inventory::current(), &runs);
    test_run.run.close_inventory();
    // Closing clears the run's own pointer too, and with no other inventory registered current
    // gives null.
    EXPECT_EQ(test_run.run.inventory, nullptr);
    EXPECT_EQ(Inventory::current(), nullptr);
}
