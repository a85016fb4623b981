/*
 * Checks the item grid on its own and then beside a store: cell layout, stacking, placement,
 * clicks, hover, glow, depth and selling by right click. GridRecorder notes the calls the grid
 * makes to its overridable handlers, so the tests can compare both the cells and the order of
 * events. Items live on the heap and belong to whoever holds them, so a test releases what a grid
 * has refused, while a grid releases what is still in its cells. Listeners attached to an item
 * show when it is released. The selling tests add a hero, a profile and a store to the same base
 * fixture.
 */
#include "engine/core/AnimationManager.h"
#include "engine/core/Sprite.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/menus/Menu_Item_Container.h"
#include "game/menus/StoreMenu.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "support/ResourceFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// A 7 x 5 grid of 42-pixel cells at (100, 50) that records what the grid asks of its subclasses.
class GridRecorder : public Menu_Item_Container
{
public:
    // With a gap of 0 the pitch equals the cell size of 42, which the expected coordinates below
    // rely on. The grid is also made visible, because a hidden one shows no glow.
    GridRecorder() : Menu_Item_Container(Orvane::Vector2<float>(100.0f, 50.0f), 7, 5, 42.0f, 0.0f)
    {
        setup();
        set_visible(true);
    }

    // These two only record and do not call the base class.
    void on_item_removed(Item* item) override { removed.push_back(item); }
    void on_item_placed(Item* item) override { placed.push_back(item); }
    // Records and then forwards, so the glow can be tested on this class too.
    void highlight_slot(InventorySlot* slot) override
    {
        flashed.push_back(slot);
        Menu_Item_Container::highlight_slot(slot);
    }
    // Does not forward: a left click is noted here and no label is needed to show it.
    void show_item_properties(InventorySlot* slot) override { shown.push_back(slot); }
    // Forwards after recording, so a right click still uses or sells the item. An entry in pressed
    // proves that the handler was called, not that anything came of it.
    void on_slot_pressed(InventorySlot* slot) override
    {
        pressed.push_back(slot);
        Menu_Item_Container::on_slot_pressed(slot);
    }

    // May keep pointers to items that have since been released, so its entries are good for
    // comparing addresses only.
    std::vector<Item*> removed;
    std::vector<Item*> placed;
    std::vector<InventorySlot*> flashed;
    std::vector<InventorySlot*> shown;
    std::vector<InventorySlot*> pressed;
};

// All potions made here share a name and a limit of 20, so add_item can merge any two of them. The
// caller owns the result until a grid accepts it.
Item* grid_potions(int count)
{
    auto* potion = new Item(ItemType_Drink);
    potion->name = "health_potion";
    potion->stackable = true;
    potion->stack_limit = 20;
    potion->stack_count = count;
    return potion;
}

// The centre of cell (column, row) of a GridRecorder.
Orvane::Vector2<float> grid_cell_centre(int column, int row)
{
    // 21 is half a cell. Cell (1, 1), for example, gives (100 + 42 + 21, 50 + 42 + 21) = (163,
    // 113).
    return Orvane::Vector2<float>(100.0f + 42.0f * static_cast<float>(column) + 21.0f,
                                  50.0f + 42.0f * static_cast<float>(row) + 21.0f);
}

class Menu_Item_ContainerTest : public testing::Test
{
protected:
    // A press at one point and a release of the button at another, as the menu manager hands them on.
    void click(int button, const Orvane::Vector2<float>& down, const Orvane::Vector2<float>& up)
    {
        // The grid reads the button from the mouse state on release, so the flag is off during the
        // press, on for on_mouse_up, and off again for the next click.
        mouse.released_now[button] = false;
        grid.on_mouse_down(down);
        mouse.released_now[button] = true;
        grid.on_mouse_up(up);
        mouse.released_now[button] = false;
    }

    Orvane::Mouse mouse;
    GridRecorder grid;
};
} // namespace

TEST_F(Menu_Item_ContainerTest, CellsAreLaidOutRowByRowAtTheSlotPitch)
{
    ASSERT_EQ(grid.slots.size(), 35u);
    // Index 8 is row 1, column 1 in rows of 7, one pitch right and down from (100, 50).
    EXPECT_EQ(grid.slots[8]->rect, Orvane::Rectangle<float>(142.0f, 92.0f, 42.0f, 42.0f));
    EXPECT_EQ(grid.slot_at(grid_cell_centre(1, 1)), grid.slots[8]);
    // One pixel left of the grid: no cell is found, and the point counts as outside.
    EXPECT_EQ(grid.slot_at(Orvane::Vector2<float>(99.0f, 50.0f)), nullptr);
    EXPECT_TRUE(grid.is_outside_slots(Orvane::Vector2<float>(99.0f, 50.0f)));

    // The window's position is changed by hand and on_moved then gets the same step of (100, 10).
    // Cells and items must both follow: cell 8 goes from x 142 to 242, and the potion to its
    // centre at 242 + 21 = 263.
    grid.position = Orvane::Vector2<float>(200.0f, 60.0f);
    Item* potion = grid_potions(1);
    ASSERT_TRUE(grid.place_item_at(potion, 1, 1));
    grid.on_moved(Orvane::Vector2<float>(100.0f, 10.0f));
    EXPECT_EQ(grid.slots[8]->rect, Orvane::Rectangle<float>(242.0f, 102.0f, 42.0f, 42.0f));
    EXPECT_EQ(potion->position, Orvane::Vector2<float>(263.0f, 123.0f));
}

// add_item fills existing stacks before it looks for an empty cell. With 15 of 20 in place, 8 more
// leave 20 and a rest of 3, while 4 more give 19 and leave nothing.
TEST_F(Menu_Item_ContainerTest, StacksMergeFirstAndTheRestTakesTheFirstEmptyCell)
{
    struct Case
    {
        const char* what;
        bool fill_every_cell;
        int incoming;
        bool added;
        int holder_after;
        int incoming_after; // -1: the incoming stack was used up
        bool incoming_in_first_empty;
    };
    const Case cases[] = {
        {"8 into 15 of 20 leave 3 for an empty cell", false, 8, true, 20, 3, true},
        {"no empty cell: refused, the merge stays done", true, 8, false, 20, 3, false},
        {"a stack that fits wholly is used up", false, 4, true, 19, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GridRecorder bag;
        Item* holder = grid_potions(15);
        ASSERT_TRUE(bag.place_item_at(holder, 0, 0));
        if (c.fill_every_cell)
        {
            // Starts at 1 because the potion stack occupies cell 0; the stones do not merge, so
            // each takes a cell of its own.
            for (size_t i = 1; i < bag.slots.size(); ++i)
            {
                auto* stone = new Item(ItemType_Regular);
                ASSERT_TRUE(bag.add_item(stone, 0));
            }
        }
        Item* incoming = grid_potions(c.incoming);
        WatchingReference watch;
        incoming->add_listener(&watch);
        // Placing the first stack and the stones has already flashed cells, and only the flash of
        // the call under test should count.
        bag.flashed.clear();
        // When refused, the merge is not undone: the holder stays at 20 and the incoming stack
        // keeps 3. A false result therefore does not mean that nothing changed.
        EXPECT_EQ(bag.add_item(incoming, 1), c.added);
        EXPECT_EQ(holder->stack_count, c.holder_after);
        // The incoming item is gone in this branch, so it is judged only through the watcher, and
        // the loop moves on before the code below touches it. The placed list still holds just the
        // first stack, as a full merge reports no new placement.
        if (c.incoming_after < 0)
        {
            EXPECT_EQ(watch.told.size(), 1u) << "the used-up stack is released";
            EXPECT_EQ(bag.placed, std::vector<Item*>{holder});
            EXPECT_EQ(bag.flashed, std::vector<Menu_Item_Container::InventorySlot*>{bag.slots[0]});
            continue;
        }
        ASSERT_TRUE(watch.told.empty());
        // The watcher is destroyed before the bag, which releases its items later, so it must stop
        // listening first.
        incoming->remove_listener(&watch);
        EXPECT_EQ(incoming->stack_count, c.incoming_after);
        // Compares two truth values, so the refused case also checks that cell 1 still holds its
        // stone.
        EXPECT_EQ(bag.slots[1]->item == incoming, c.incoming_in_first_empty);
        // A refused stack stays with the caller, who must release it.
        if (!c.added)
            incoming->release();
    }
}

// Gold is accepted, so add_item returns true, yet the pile is used up at once. The first free cell
// is still 0 and the pointer must not be used afterwards.
TEST_F(Menu_Item_ContainerTest, GoldTakesNoCell)
{
    ClipBoard clipboard;
    auto* gold = new Item(ItemType_Money);
    WatchingReference watch;
    gold->add_listener(&watch);
    EXPECT_TRUE(grid.add_item(gold, 1));
    int index = -1;
    EXPECT_TRUE(grid.first_free_slot(&index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(watch.told.size(), 1u) << "the pile is spent on the player";
}

TEST_F(Menu_Item_ContainerTest, AnItemReleasedElsewhereEmptiesItsCellAtOnce)
{
    Item* potion = grid_potions(1);
    ASSERT_TRUE(grid.place_item_at(potion, 2, 1));
    potion->release();
    // Column 2 of row 1 is index 7 + 2 = 9.
    EXPECT_EQ(grid.slots[9]->item, nullptr);
    EXPECT_EQ(grid.removed, std::vector<Item*>{potion});
}

// Column and row are checked separately. Column 7 in row 0 would otherwise come out as index 7, a
// valid cell in the next row, and row 5 as index 35, one past the end.
TEST_F(Menu_Item_ContainerTest, PlacementOutsideTheGridIsRefused)
{
    const std::pair<int, int> outside[] = {{-1, 0}, {7, 0}, {0, 5}, {0, -1}};
    Item* potion = grid_potions(1);
    for (const auto& [column, row] : outside)
    {
        SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
        EXPECT_FALSE(grid.place_item_at(potion, column, row));
    }
    for (const Menu_Item_Container::InventorySlot* slot : grid.slots)
        EXPECT_EQ(slot->item, nullptr);
    EXPECT_TRUE(grid.place_item_at(potion, 6, 4));
    EXPECT_EQ(grid.slots[34]->item, potion);
    Item* second = grid_potions(1);
    // An occupied cell refuses even a potion that could be stacked, because place_item_at does not
    // merge. The second potion stays with the test, which releases it.
    EXPECT_FALSE(grid.place_item_at(second, 6, 4));
    second->release();
}

// The watcher is declared outside the inner block, so it is still there when the bag is destroyed
// and the potion is released, exactly once.
TEST_F(Menu_Item_ContainerTest, DestructionReleasesTheItemsStillInItsCells)
{
    Item* potion = grid_potions(1);
    WatchingReference watch;
    potion->add_listener(&watch);
    {
        GridRecorder bag;
        ASSERT_TRUE(bag.add_item(potion, 0));
    }
    EXPECT_EQ(watch.told.size(), 1u);
}

TEST_F(Menu_Item_ContainerTest, ClicksNeedPressAndReleaseWithinOneCell)
{
    Item* potion = grid_potions(1);
    ASSERT_TRUE(grid.place_item_at(potion, 0, 0));

    // The release lies 50 pixels to the right, at x 171, inside the neighbouring cell that spans
    // 142 to 184. Press and release both hit a cell, but not the same one.
    click(Orvane::Mouse::BUTTON_LEFT, grid_cell_centre(0, 0), grid_cell_centre(0, 0) + Orvane::Vector2<float>(50, 0));
    click(Orvane::Mouse::BUTTON_RIGHT, grid_cell_centre(0, 0), grid_cell_centre(0, 0) + Orvane::Vector2<float>(50, 0));
    // Done within one cell, so it is the button alone that makes this click count for nothing.
    click(Orvane::Mouse::BUTTON_MIDDLE, grid_cell_centre(0, 0), grid_cell_centre(0, 0));
    EXPECT_TRUE(grid.shown.empty());
    EXPECT_TRUE(grid.pressed.empty());

    click(Orvane::Mouse::BUTTON_LEFT, grid_cell_centre(0, 0), grid_cell_centre(0, 0));
    EXPECT_EQ(grid.shown, std::vector<Menu_Item_Container::InventorySlot*>{grid.slots[0]});
    EXPECT_TRUE(grid.slots[0]->highlighted);
    click(Orvane::Mouse::BUTTON_RIGHT, grid_cell_centre(0, 0), grid_cell_centre(0, 0));
    EXPECT_EQ(grid.pressed, std::vector<Menu_Item_Container::InventorySlot*>{grid.slots[0]});
}

TEST_F(Menu_Item_ContainerTest, HoverHighlightsOnlyTheCellUnderThePointer)
{
    // Column 3 of row 2 is index 2 * 7 + 3 = 17.
    grid.on_mouse_move(Orvane::Vector2<float>(), grid_cell_centre(3, 2));
    for (size_t i = 0; i < grid.slots.size(); ++i)
    {
        EXPECT_EQ(grid.slots[i]->highlighted, i == 17u) << i;
        EXPECT_EQ(grid.slots[i]->highlight.a, i == 17u ? 255 : 0) << i;
    }
    grid.on_press_elsewhere();
    EXPECT_FALSE(grid.slots[17]->highlighted);
}

// The press does reach on_slot_pressed, as the recorder shows, but with an item on the clipboard
// the grid neither uses nor moves the potion.
TEST_F(Menu_Item_ContainerTest, ARightClickWhileTheClipboardHoldsAnItemLeavesTheItem)
{
    ClipBoard clipboard;
    auto* held = new Item(ItemType_Regular);
    ASSERT_TRUE(clipboard.pick_up(held, nullptr));
    Item* potion = grid_potions(1);
    ASSERT_TRUE(grid.place_item_at(potion, 0, 0));
    click(Orvane::Mouse::BUTTON_RIGHT, grid_cell_centre(0, 0), grid_cell_centre(0, 0));
    EXPECT_EQ(grid.pressed.size(), 1u);
    EXPECT_EQ(grid.slots[0]->item, potion);
    EXPECT_EQ(potion->stack_count, 1);
}

TEST_F(Menu_Item_ContainerTest, TheGlowFlashesYellowOnTheCellAndFadesOutInASecond)
{
    struct Case
    {
        const char* what;
        bool visible;
        bool glow_enabled;
        bool glows;
    };
    const Case cases[] = {
        {"a visible window with the glow", true, true, true},
        {"a hidden window", false, true, false},
        {"the glow turned off", true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each case and before the bag, so the fade is driven only by the update
        // calls below and starts with no animation left over.
        Orvane::AnimationManager animations;
        GridRecorder bag;
        bag.set_depth(0.5f);
        bag.show(c.visible, false);
        bag.glow_enabled = c.glow_enabled;
        ASSERT_TRUE(bag.place_item_at(grid_potions(1), 1, 1));
        const Orvane::Color glow = bag.glow_sprite->color;
        if (!c.glows)
        {
            // Alpha 0 means that no flash was started; the sprite exists in all cases.
            EXPECT_EQ(glow.a, 0);
            continue;
        }
        EXPECT_EQ(glow, Orvane::Color(255, 255, 0, 190));
        EXPECT_EQ(bag.glow_sprite->position, grid_cell_centre(1, 1));
        EXPECT_FLOAT_EQ(bag.glow_sprite->size.x, 42.0f * 1.6f);
        EXPECT_FLOAT_EQ(bag.glow_sprite->size.y, 42.0f * 1.6f);
        EXPECT_FLOAT_EQ(bag.glow_sprite->depth, 0.5f - 0.0002f);
        animations.update(500.0f);
        // Halfway down from 190 an even fade would stand near 95. The wide bounds leave room for
        // rounding and for the shape of the curve.
        EXPECT_GT(bag.glow_sprite->color.a, 60);
        EXPECT_LT(bag.glow_sprite->color.a, 130);
        animations.update(500.0f);
        // At the end the colour is not yellow any more, but only the alpha of 0 makes the glow
        // invisible.
        EXPECT_EQ(bag.glow_sprite->color, Orvane::Color(238, 221, 130, 0));

        // A second item restarts the flash on its own cell.
        ASSERT_TRUE(bag.place_item_at(grid_potions(1), 3, 2));
        EXPECT_EQ(bag.glow_sprite->color, Orvane::Color(255, 255, 0, 190));
        EXPECT_EQ(bag.glow_sprite->position, grid_cell_centre(3, 2));
    }
}

// Smaller depth is nearer the viewer. From back to front come the window, the squares, the hover
// square and the items, each 0.0001 apart.
TEST_F(Menu_Item_ContainerTest, DepthsPutSquaresHoverAndItemsInFrontOfTheWindow)
{
    Item* potion = grid_potions(1);
    ASSERT_TRUE(grid.place_item_at(potion, 0, 0));
    grid.set_depth(0.5f);
    EXPECT_FLOAT_EQ(grid.depth, 0.5f);
    EXPECT_FLOAT_EQ(grid.slot_sprite->depth, 0.5f - 0.0001f);
    EXPECT_FLOAT_EQ(grid.slot_hover_sprite->depth, 0.5f - 0.0002f);
    EXPECT_FLOAT_EQ(potion->depth, 0.5f - 0.0003f);
    auto* second = new Item(ItemType_Regular);
    ASSERT_TRUE(grid.add_item(second, 0));
    EXPECT_FLOAT_EQ(second->depth, 0.5f - 0.0003f) << "an item placed later takes the window's depth too";
}

namespace
{
// The grid of the hero's bag beside the store, with a hero who can act and a profile that keeps the gold.
class Menu_Item_ContainerSellTest : public Menu_Item_ContainerTest
{
protected:
    // Puts the hero on the published screen and gives it hit points, so that a potion can be used,
    // and starts the gold at 0, so that its value after a sale is the price paid.
    Menu_Item_ContainerSellTest()
    {
        GameScreen::instance = &screen;
        hero.base_stats[Stat_Hp] = 100;
        hero.current_hp = 100;
        screen.hero = &hero;
        profile.gold = Gold(0);
    }
    ~Menu_Item_ContainerSellTest() override
    {
        // hero is declared after screen and is destroyed first, so the screen must not keep its
        // address.
        screen.hero = nullptr;
        if (GameScreen::instance == &screen)
            GameScreen::instance = nullptr;
    }

    ConfigManager settings;
    Profile profile;
    GameScreen screen;
    Hero hero{HeroClass_Warrior};
    StoreMenu store;
};
} // namespace

// A sale needs both sell_enabled and an open store; if either is missing, the right click drinks
// one potion. A full store blocks the click entirely, so the potion is neither sold nor drunk.
TEST_F(Menu_Item_ContainerSellTest, ARightClickSellsToTheOpenStoreElseUsesTheItem)
{
    enum Outcome
    {
        Used,
        Sold,
        Kept,
    };
    struct Case
    {
        const char* what;
        bool sell_enabled;
        bool store_open;
        bool store_full;
        Outcome outcome;
    };
    const Case cases[] = {
        {"no store open: the potion is drunk", true, false, false, Used},
        {"selling not enabled: drunk even while the store is open", false, true, false, Used},
        {"the store open: sold into its first free cell", true, true, false, Sold},
        {"the store full: nothing happens", true, true, true, Kept},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        profile.gold = Gold(0);
        GridRecorder bag;
        bag.sell_enabled = c.sell_enabled;
        store.show(c.store_open, false);
        if (c.store_full)
        {
            for (size_t i = 0; i < store.slots.size(); ++i)
                ASSERT_TRUE(store.add_item(new Item(ItemType_Regular), 0));
        }
        Item* potion = grid_potions(3);
        ASSERT_TRUE(bag.place_item_at(potion, 0, 0));
        const int price = StoreMenu::sell_price(potion).get_amount();
        // A price of 0 would make a paid sale look the same as none.
        ASSERT_GT(price, 0);

        // The click is spelled out because click() acts on the fixture's own grid and not on this
        // bag.
        mouse.released_now[Orvane::Mouse::BUTTON_RIGHT] = false;
        bag.on_mouse_down(grid_cell_centre(0, 0));
        mouse.released_now[Orvane::Mouse::BUTTON_RIGHT] = true;
        bag.on_mouse_up(grid_cell_centre(0, 0));
        mouse.released_now[Orvane::Mouse::BUTTON_RIGHT] = false;

        switch (c.outcome)
        {
        case Used:
            EXPECT_EQ(bag.slots[0]->item, potion);
            // Only one of the 3 potions is used, and the stack stays in its cell.
            EXPECT_EQ(potion->stack_count, 2) << "one potion drunk";
            EXPECT_EQ(profile.gold.get_amount(), 0);
            break;
        case Sold:
            EXPECT_EQ(bag.slots[0]->item, nullptr);
            EXPECT_EQ(bag.removed, std::vector<Item*>{potion});
            EXPECT_EQ(store.slots[0]->item, potion);
            // The whole stack changes hands as one object, and the price was asked for all of it.
            EXPECT_EQ(potion->stack_count, 3);
            EXPECT_EQ(profile.gold.get_amount(), price);
            break;
        case Kept:
            EXPECT_EQ(bag.slots[0]->item, potion);
            EXPECT_EQ(potion->stack_count, 3);
            EXPECT_EQ(profile.gold.get_amount(), 0);
            break;
        }
        // The store's goods go with each case.
        for (Menu_Item_Container::InventorySlot* slot : store.slots)
        {
            // The store outlives the cases, so its cells must be emptied here; the next case
            // expects to sell into cell 0.
            if (Item* held = slot->item)
                held->release();
        }
    }
}

// Called directly, sell_item pays even when the store is full and releases the stack that finds no
// cell. The refusal in the test above therefore comes from the grid's right click and not from
// this method.
TEST_F(Menu_Item_ContainerSellTest, TheStorePaysAlsoForWhatNoCellTakes)
{
    store.show(true, false);
    for (size_t i = 0; i < store.slots.size(); ++i)
        ASSERT_TRUE(store.add_item(new Item(ItemType_Regular), 0));
    Item* potion = grid_potions(2);
    // Must be read before the sale, because the potion no longer exists after it.
    const int price = StoreMenu::sell_price(potion).get_amount();
    WatchingReference watch;
    potion->add_listener(&watch);
    store.sell_item(potion);
    EXPECT_EQ(watch.told.size(), 1u) << "released";
    EXPECT_EQ(profile.gold.get_amount(), price);
}

// Goods lying in the store are not the hero's, so a right click must leave the stack of 2 whole
// and in its cell.
TEST_F(Menu_Item_ContainerSellTest, ARightClickOnTheStoresGoodsUsesNothing)
{
    store.show(true, false);
    Item* potion = grid_potions(2);
    ASSERT_TRUE(store.place_item_at(potion, 0, 0));
    mouse.released_now[Orvane::Mouse::BUTTON_RIGHT] = false;
    store.on_mouse_down(Orvane::Vector2<float>(21.0f, 21.0f));
    mouse.released_now[Orvane::Mouse::BUTTON_RIGHT] = true;
    store.on_mouse_up(Orvane::Vector2<float>(21.0f, 21.0f));
    EXPECT_EQ(store.slots[0]->item, potion);
    EXPECT_EQ(potion->stack_count, 2);
}
