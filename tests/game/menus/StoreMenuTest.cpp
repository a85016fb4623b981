/*
 * Exercises the store menu's rules with no drawing: a keeper's goods are shown in cells, bought
 * into the bag, sold back and released. The base fixture supplies the settings, profile, database,
 * game screen and mouse; each test then makes its own store, keeper and bag and joins them with
 * fill, or with the screen's open_store when visibility matters. Buying and selling are checked
 * from several sides at once: the gold, the cells, the keeper's stock and the counted statistics.
 * The pop-up fixture further down adds the path from a mouse click through the label's callback
 * back into the store.
 */
#include "engine/core/LogManager.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/ItemDefinition.h"
#include "game/gui/ImageButton.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Hands out plain stackable potions named after their definition, so every restock brings goods.
class StoreTestDatabase : public Database
{
public:
    // Starts from EMPTY and adds its content by hand. The six names matter to the restock test,
    // which tells new goods from old ones by name alone.
    StoreTestDatabase() : Database(EMPTY)
    {
        for (const char* potion : {"hp_tube", "hp_bottle", "hp_elixir", "mana_tube", "mana_bottle", "mana_elixir"})
        {
            auto* definition = new ItemDefinition();
            definition->name = potion;
            definition->item_type = ItemType_Drink;
            definition->prob = 1.0f;
            definition->item_lvl = 100; // never among the other goods
            items.push_back(definition);
        }
        // One line for each occasion, so a test can compare the keeper's words exactly, whichever
        // way a line is picked from the list.
        dictionary[ShopKeeper::EMPTY_LINES] = {"Nothing left, friend."};
        dictionary[ShopKeeper::CLOSING_LINES] = {"Come back soon."};
    }
    // Every call makes a fresh item, which passes to the caller. Its price and stack values stay
    // as the Item constructor leaves them.
    Item* create_item(const std::string& item_name) override
    {
        auto* item = new Item(ItemType_Drink);
        item->name = item_name;
        return item;
    }
    // The kind is ignored, so goods asked for by kind are drinks like the others.
    Item* create_item_of_kind(int, const std::string& item_name) override { return create_item(item_name); }
};

// Records what it says.
class StoreTestKeeper : public ShopKeeper
{
public:
    // The tests hold their keepers as locals, members or in a unique_ptr, so the keeper must not
    // be deleted by anyone else.
    StoreTestKeeper() { auto_delete = false; }
    // The words are kept in the order spoken, repeats included, which lets a test prove that a
    // line came exactly once. The null return means that no balloon is made.
    SpeechBalloon* say(const std::string& words) override
    {
        said.push_back(words);
        return nullptr;
    }
    // Goods of its own, without a restock.
    void stock_plain_goods(int count)
    {
        // The goods are named good_0, good_1 and so on, and go straight into the stock. A store
        // that is already bound does not show them until it is filled again.
        for (int i = 0; i < count; ++i)
        {
            auto* item = new Item(ItemType_Regular);
            item->name = "good_" + std::to_string(i);
            get_stock().push_back(item);
        }
    }
    std::vector<std::string> said;
};

// Keeps what the store counts.
class StoreTestStatistics : public LeaderboardsAPI
{
public:
    // Sums by key: two reports of 1 read as 2. A key never reported is absent from the map, so
    // tests for "not counted" use count(), while operator[] would insert a zero.
    void add_stat_int(const std::string& key, const int32_t* value) override { added[key] += *value; }
    std::map<std::string, int> added;
};

// A stack with room for 20 - count more, at a price of 4. The caller owns it until a bag, store or
// stock takes it.
Item* store_test_arrows(int count)
{
    auto* arrows = new Item(ItemType_Regular);
    arrows->name = "arrows";
    arrows->stackable = true;
    arrows->stack_limit = 20;
    arrows->stack_count = count;
    arrows->price = Gold(4);
    return arrows;
}

// Goods in slot order with empty cells left out. Comparing the result with the stock therefore
// proves the order of the goods, but not which cells they are in; tests that care about the cell
// look at the slot itself.
std::vector<Item*> store_cells(const StoreMenu& store)
{
    std::vector<Item*> shown;
    for (const Menu_Item_Container::InventorySlot* slot : store.slots)
    {
        if (slot->item != nullptr)
            shown.push_back(slot->item);
    }
    return shown;
}

class StoreMenuTest : public testing::Test
{
protected:
    // The body runs after the members are built, so the instance points at a finished screen. The
    // destructor body likewise runs before they go, and it leaves the pointer alone if something
    // else has been installed meanwhile.
    StoreMenuTest() { GameScreen::instance = &screen; }
    ~StoreMenuTest() override
    {
        if (GameScreen::instance == &screen)
            GameScreen::instance = nullptr;
    }

    // Members are destroyed in reverse, so the screen goes before the database, profile and
    // settings. Stores and keepers local to a test body are gone before any of these.
    ConfigManager settings;
    Profile profile;
    StoreTestDatabase content;
    GameScreen screen;
    Orvane::Mouse mouse;
};
} // namespace

TEST_F(StoreMenuTest, TheCellsShowTheKeepersStockInOrderAndOnlyTheFirstThatFit)
{
    // The counts cover an empty stock, a partly filled grid, an exactly full one and four goods
    // too many. In the last case the final four stay in the stock without a cell.
    const int cells = StoreMenu::COLUMNS * StoreMenu::ROWS;
    for (int count : {0, 3, cells, cells + 4})
    {
        SCOPED_TRACE(count);
        // Declared before the keeper, so the keeper is destroyed first, while the store is still
        // bound to it. The shutdown test below takes the opposite order.
        StoreMenu store;
        StoreTestKeeper keeper;
        keeper.stock_plain_goods(count);
        store.fill(&keeper);
        const std::vector<Item*>& stock = keeper.get_stock();
        const std::vector<Item*> first(stock.begin(), stock.begin() + std::min(count, cells));
        EXPECT_EQ(store_cells(store), first);
        EXPECT_EQ(static_cast<int>(stock.size()), count) << "showing takes nothing out of the stock";
    }
}

TEST_F(StoreMenuTest, ARestockWhileShownShowsTheNewGoodsAndNoReleasedOne)
{
    // Through the countdown (a trade going on) and through interact with a restock due.
    for (bool through_interact : {false, true})
    {
        SCOPED_TRACE(through_interact ? "interact" : "countdown");
        StoreMenu store;
        StoreTestKeeper keeper;
        keeper.stock_plain_goods(5);
        store.fill(&keeper);
        store.set_visible(true);
        if (through_interact)
        {
            // No turns are left, so the restock is due at once and interact has to carry it out
            // before showing the goods.
            keeper.set_turns_to_restock(0);
            keeper.interact();
        }
        else
        {
            // One turn is left, so a single take_turn brings the restock while the store stays
            // open.
            keeper.set_turns_to_restock(1);
            keeper.take_turn();
        }
        // The restock must change the goods without unbinding the store, or the grid would stop
        // following this keeper.
        EXPECT_EQ(store.keeper, &keeper);
        ASSERT_FALSE(keeper.get_stock().empty());
        EXPECT_EQ(store_cells(store), keeper.get_stock()) << "the stock holds exactly what the grid shows";
        for (const Item* item : keeper.get_stock())
            EXPECT_EQ(item->name.rfind("good_", 0), std::string::npos) << "an old good left behind";
    }
}

TEST_F(StoreMenuTest, WhatLeavesACellLeavesTheStockAndSoldGoodsJoinIt)
{
    StoreMenu store;
    StoreTestKeeper keeper;
    keeper.stock_plain_goods(3);
    store.fill(&keeper);
    // The pointer is saved first, because index 1 means another good once this one has left the
    // stock.
    Item* bought = keeper.get_stock()[1];
    // The buyer's grid takes it: every holder lets go.
    bought->notify_listeners();
    EXPECT_EQ(keeper.get_stock().size(), 2u);
    EXPECT_EQ(store.slots[1]->item, nullptr);

    // Cell 1 is now the only gap before good_2, so the sold item is shown between the two old
    // goods although it stands last in the stock. Cell order and stock order may differ from here
    // on.
    auto* sold = new Item(ItemType_Regular);
    store.sell_item(sold);
    EXPECT_EQ(store.slots[1]->item, sold) << "the first free cell";
    EXPECT_EQ(keeper.get_stock().back(), sold);
    // Stock and cell have both let go, so the item belongs to the test and has to be freed here.
    delete bought;
}

TEST_F(StoreMenuTest, WhateverACellTakesJoinsTheKeepersStockOnceAndWithoutAKeeperTheStoreSaysSo)
{
    TestSupport::RecordingLogger logger;
    Orvane::LogManager log;
    log.add_logger(&logger);
    const std::string unbound = "0:Trying to add an item to an unbinded Shopkeeper";
    StoreMenu store;
    StoreTestKeeper keeper;
    keeper.stock_plain_goods(2);
    // A copy, not a reference, so that later changes to the stock can be measured against it.
    const std::vector<Item*> stocked = keeper.get_stock();
    store.fill(&keeper);
    EXPECT_EQ(keeper.get_stock(), stocked) << "showing the stock adds nothing to it";

    // A cell filled by hand, not through a sale, still puts its good up for sale.
    auto* placed = new Item(ItemType_Regular);
    // Column 4 is deliberately not the first free cell, which would be column 2. Joining the stock
    // must not depend on where the good is put.
    ASSERT_TRUE(store.place_item_at(placed, 4, 0));
    EXPECT_EQ(keeper.get_stock(), (std::vector<Item*>{stocked[0], stocked[1], placed}));
    store.fill(&keeper);
    EXPECT_EQ(keeper.get_stock().size(), 3u) << "shown again, not stocked twice";
    EXPECT_FALSE(logger.has(unbound));

    // Filling from null unbinds the keeper and empties the cells, which is why the next sale lands
    // in cell 0. The item is still accepted; only the stock has nobody to receive it, and the log
    // says so.
    store.fill(nullptr);
    auto* sold = new Item(ItemType_Regular);
    store.sell_item(sold);
    EXPECT_EQ(store.slots[0]->item, sold);
    EXPECT_TRUE(logger.has(unbound));
    EXPECT_EQ(keeper.get_stock().size(), 3u) << "no keeper's stock changes";
}

TEST_F(StoreMenuTest, AKeeperThatGoesWhileShownUnbindsTheStoreWithoutALine)
{
    StoreMenu store;
    // Held by pointer so that the keeper can be destroyed in the middle of the test, before the
    // store.
    auto keeper = std::make_unique<StoreTestKeeper>();
    keeper->stock_plain_goods(4);
    screen.open_store(keeper.get());
    ASSERT_TRUE(store.is_visible());
    ASSERT_EQ(store.keeper, keeper.get());

    // The keeper's end has to reach both the store and the screen. A pointer left in either would
    // be used by the next show or hide.
    keeper.reset();
    EXPECT_EQ(store.keeper, nullptr);
    EXPECT_TRUE(store_cells(store).empty());
    EXPECT_FALSE(store.is_visible());
    EXPECT_EQ(screen.get_store_keeper(), nullptr);
    // Hiding normally makes the keeper speak. Nothing is asserted here: getting through both calls
    // without touching the destroyed keeper is the check.
    store.set_visible(true);
    store.set_visible(false); // nobody is left to speak
}

TEST_F(StoreMenuTest, ClosingTheStoreMakesTheKeeperSayItsLineOnce)
{
    StoreMenu store;
    StoreTestKeeper keeper;
    keeper.stock_plain_goods(1);
    screen.open_store(&keeper);
    store.set_visible(false);
    // The store is already hidden, so this second call changes nothing. The line belongs to the
    // step from shown to hidden, not to every call.
    store.set_visible(false);
    EXPECT_EQ(keeper.said, std::vector<std::string>{"Come back soon."});
}

TEST_F(StoreMenuTest, AnEmptyStockMakesTheKeeperSaySo)
{
    StoreMenu store;
    StoreTestKeeper keeper;
    // With turns still to wait, interact does not restock. Otherwise the database's potions would
    // fill the stock and the keeper would have no reason to speak.
    keeper.set_turns_to_restock(5);
    keeper.interact();
    EXPECT_EQ(keeper.said, std::vector<std::string>{"Nothing left, friend."});
    EXPECT_TRUE(store.is_visible());
}

TEST_F(StoreMenuTest, ShuttingTheStoreDownLeavesTheKeepersGoodsToTheKeeper)
{
    // Declared outside the inner block, so the store is destroyed first and has to leave its
    // cells' goods alive.
    StoreTestKeeper keeper;
    keeper.stock_plain_goods(3);
    {
        StoreMenu store;
        screen.open_store(&keeper);
        auto* own = new Item(ItemType_Regular);
        // A sold item belongs to the keeper from here on, just like the three stocked ones, hence
        // four goods after the store is gone.
        store.sell_item(own);
    }
    // Every good still lives (ASan would see a freed one) and goes with the keeper.
    ASSERT_EQ(keeper.get_stock().size(), 4u);
    for (const Item* item : keeper.get_stock())
        EXPECT_EQ(item->type, ItemType_Regular);
}

TEST_F(StoreMenuTest, OpeningTheStoreOpensAClosedInventoryAndClosingClosesItAgain)
{
    for (bool was_open : {false, true})
    {
        SCOPED_TRACE(was_open ? "inventory open before" : "inventory closed before");
        StoreMenu store;
        Menu_Inventory inventory;
        // Set before the store opens, since the store has to remember this state. It closes on its
        // way out only an inventory that it opened itself.
        inventory.set_visible(was_open);
        StoreTestKeeper keeper;
        screen.open_store(&keeper);
        EXPECT_TRUE(inventory.is_visible());
        EXPECT_TRUE(store.is_visible());
        store.set_visible(false);
        EXPECT_EQ(inventory.is_visible(), was_open);
    }
}

TEST_F(StoreMenuTest, BuyingTakesThePriceOnlyWhenTheGoldCoversIt)
{
    for (int short_by : {0, 1})
    {
        SCOPED_TRACE(short_by);
        StoreTestStatistics statistics;
        StoreMenu store;
        Menu_Inventory bag;
        StoreTestKeeper keeper;
        // Two goods, so that buying one leaves the stock filled and the buy-out statistic must
        // stay absent.
        keeper.stock_plain_goods(2);
        keeper.get_stock()[0]->price = Gold(10);
        screen.open_store(&keeper);
        Item* good = keeper.get_stock()[0];
        const int price = StoreMenu::buy_price(good).get_amount();
        ASSERT_GT(price, 0);
        // Tests the exact boundary: gold equal to the price is enough and leaves 0, while one less
        // is refused and changes nothing.
        profile.gold = Gold(price - short_by);

        const bool bought = store.buy_item(store.slots[0]);
        EXPECT_EQ(bought, short_by == 0);
        if (bought)
        {
            EXPECT_EQ(profile.gold.get_amount(), 0);
            EXPECT_EQ(bag.slots[0]->item, good);
            EXPECT_EQ(store.slots[0]->item, nullptr);
            EXPECT_EQ(keeper.get_stock().size(), 1u);
            EXPECT_EQ(statistics.added.count("PurchasedAllShopKeeperItems"), 0u) << "one good is left";
        }
        else
        {
            EXPECT_EQ(profile.gold.get_amount(), price - 1);
            EXPECT_EQ(store.slots[0]->item, good);
            EXPECT_EQ(keeper.get_stock().size(), 2u);
        }
    }
}

TEST_F(StoreMenuTest, BuyingTheLastGoodIsCounted)
{
    StoreTestStatistics statistics;
    StoreMenu store;
    Menu_Inventory bag;
    StoreTestKeeper keeper;
    keeper.stock_plain_goods(1);
    screen.open_store(&keeper);
    profile.gold = Gold(1000);
    // The same purchase as above, but with a single good in stock, so the stock runs empty and the
    // buy-out is counted.
    store.buy_item(store.slots[0]);
    EXPECT_TRUE(keeper.get_stock().empty());
    EXPECT_EQ(statistics.added["PurchasedAllShopKeeperItems"], 1);
}

TEST_F(StoreMenuTest, AFullBagTakesWhatItsStacksHoldOrNothing)
{
    for (bool with_stack : {true, false})
    {
        SCOPED_TRACE(with_stack ? "a stack of 18 of 20 arrows" : "no arrows carried");
        StoreMenu store;
        Menu_Inventory bag;
        Item* carried = with_stack ? store_test_arrows(18) : new Item(ItemType_Regular);
        ASSERT_TRUE(bag.add_item(carried, 0));
        int free_cell = 0;
        // Single unstackable goods take every cell that is left. After this only the carried
        // stack, if there is one, can still take anything.
        while (bag.first_free_slot(&free_cell))
            ASSERT_TRUE(bag.add_item(new Item(ItemType_Regular), 0));
        StoreTestKeeper keeper;
        Item* offered = store_test_arrows(5);
        keeper.get_stock().push_back(offered);
        screen.open_store(&keeper);
        profile.gold = Gold(1000);

        // A separate stack of two gives the price to expect. 18 carried arrows have room for 2 of
        // the 5 offered, so the stack ends at 20, 3 stay in the store, and only the 2 that moved
        // are paid for.
        Item* two = store_test_arrows(2);
        const int price_of_two = StoreMenu::buy_price(two).get_amount();
        delete two;

        // A partial purchase counts as bought. With no matching stack the call returns false, and
        // neither the goods nor the gold change.
        EXPECT_EQ(store.buy_item(store.slots[0]), with_stack);
        EXPECT_EQ(store.slots[0]->item, offered);
        if (with_stack)
        {
            EXPECT_EQ(carried->stack_count, 20);
            EXPECT_EQ(offered->stack_count, 3);
            EXPECT_EQ(profile.gold.get_amount(), 1000 - price_of_two);
        }
        else
        {
            EXPECT_EQ(offered->stack_count, 5);
            EXPECT_EQ(profile.gold.get_amount(), 1000);
        }
    }
}

TEST_F(StoreMenuTest, StacksOfALargeLimitInAFullBagStillTakeWhatIsBought)
{
    // 35 stacks, each with room for about a billion more: the room in all of them is far beyond an int.
    StoreMenu store;
    Menu_Inventory bag;
    for (int row = 0; row < Menu_Inventory::ROWS; ++row)
        for (int column = 0; column < Menu_Inventory::COLUMNS; ++column)
        {
            Item* stack = store_test_arrows(1);
            // Each stack has room for 1073741823 more, so three of them already exceed an int.
            // Wrapped to 32 bits, the sum over 35 stacks would be -1073741859, which would read as
            // no room at all.
            stack->stack_limit = 1 << 30;
            ASSERT_TRUE(bag.place_item_at(stack, column, row)) << "each stack in a cell of its own";
        }
    StoreTestKeeper keeper;
    Item* offered = store_test_arrows(5);
    offered->stack_limit = 1 << 30;
    keeper.get_stock().push_back(offered);
    screen.open_store(&keeper);
    profile.gold = Gold(1000);
    const int price = StoreMenu::buy_price(offered).get_amount();

    EXPECT_TRUE(store.buy_item(store.slots[0])) << "not a full bag";
    // The first stack takes all five arrows, 1 + 5 = 6. Nothing of the offered stack remains, so
    // it leaves the stock too.
    EXPECT_EQ(bag.slots[0]->item->stack_count, 6);
    EXPECT_TRUE(keeper.get_stock().empty());
    EXPECT_EQ(profile.gold.get_amount(), 1000 - price);
}

TEST_F(StoreMenuTest, SellingCountsTheItemsSold)
{
    StoreTestStatistics statistics;
    StoreMenu store;
    StoreTestKeeper keeper;
    screen.open_store(&keeper);
    // The statistic counts the pieces in the stack, 3, while the stock gains a single entry.
    store.sell_item(store_test_arrows(3));
    EXPECT_EQ(statistics.added["SoldItems"], 3);
    EXPECT_EQ(keeper.get_stock().size(), 1u);
}

namespace
{
// The store with the pop-up its clicks open, and the achievements its buy-outs count (kept in a scratch file).
class StoreMenuPopUpTest : public StoreMenuTest
{
protected:
    // The process id in the file name keeps test processes running side by side apart. The path is
    // declared before the achievements, so it is ready when they are built from it.
    StoreMenuPopUpTest()
        : achievements_file(std::filesystem::temp_directory_path() /
                            ("store_menu_stats_" + std::to_string(::getpid()) + ".sav")),
          achievements(achievements_file.string())
    {
        keeper.stock_plain_goods(2);
        for (Item* good : keeper.get_stock())
            good->price = Gold(10);
        screen.open_store(&keeper);
    }
    ~StoreMenuPopUpTest() override
    {
        // The overload with an error code does not throw, so a file that is already missing cannot
        // end the test run from a destructor.
        std::error_code ignored;
        std::filesystem::remove(achievements_file, ignored);
    }

    std::vector<std::string> offered() const
    {
        std::vector<std::string> names;
        for (const ImageButton* button : label.buttons)
            names.push_back(button->name);
        return names;
    }
    // A release of `button` over the point, pressed there first.
    void click(const Orvane::Vector2<float>& at, int button)
    {
        store.on_mouse_down(at);
        // Both flags are written on every click, so a button released in an earlier click does not
        // count again in this one.
        mouse.released_now[Orvane::Mouse::BUTTON_LEFT] = button == Orvane::Mouse::BUTTON_LEFT;
        mouse.released_now[Orvane::Mouse::BUTTON_RIGHT] = button == Orvane::Mouse::BUTTON_RIGHT;
        store.on_mouse_up(at);
    }

    std::filesystem::path achievements_file;
    Achievements achievements;
    StoreTestStatistics statistics;
    Properties_Label label{true, 0.13f};
    StoreMenu store;
    Menu_Inventory bag;
    StoreTestKeeper keeper;
};
} // namespace

TEST_F(StoreMenuPopUpTest, BuyIsOfferedAndWorksOnlyWhenTheGoldCoversThePrice)
{
    Item* good = keeper.get_stock()[0];
    const int price = StoreMenu::buy_price(good).get_amount();
    ASSERT_GT(price, 0);
    // The refused attempt comes first, so the good is still in its cell when the second round can
    // pay for it.
    for (int short_by : {1, 0})
    {
        SCOPED_TRACE(short_by);
        profile.gold = Gold(price - short_by);
        click(store.slots[0]->rect.get_center(), Orvane::Mouse::BUTTON_LEFT);
        ASSERT_TRUE(label.is_visible());
        EXPECT_EQ(label.target, good);
        EXPECT_EQ(StoreMenu::can_afford(good), short_by == 0);
        EXPECT_EQ(offered(), short_by == 0 ? std::vector<std::string>{"Buy"} : std::vector<std::string>{});
        // The pop-up's button ends in the store, which checks the gold again.
        ASSERT_FALSE(label.action_callback.is_empty());
        // Called in both rounds, even when no Buy button was offered. A pop-up may outlast a
        // change in the gold, so the store must not rely on the button having been hidden.
        label.action_callback("Buy", good);
        if (short_by == 1)
        {
            EXPECT_EQ(store.slots[0]->item, good) << "nothing bought without the gold";
            EXPECT_EQ(profile.gold.get_amount(), price - 1);
        }
        // Closes the pop-up, so that in the next round its visibility can only come from the new
        // click.
        label.clear();
    }
    EXPECT_EQ(profile.gold.get_amount(), 0);
    EXPECT_EQ(bag.slots[0]->item, good);
    EXPECT_EQ(store.slots[0]->item, nullptr);
    EXPECT_EQ(statistics.added["PurchasedItems"], 1);
}

TEST_F(StoreMenuPopUpTest, AnyButtonClicksAGoodButADragOrAnEmptyCellOpensNothing)
{
    profile.gold = Gold(1000);
    click(store.slots[1]->rect.get_center(), Orvane::Mouse::BUTTON_RIGHT);
    EXPECT_EQ(label.target, keeper.get_stock()[1]) << "the right button too";
    EXPECT_EQ(keeper.get_stock().size(), 2u) << "a right click buys nothing at once";
    label.clear();

    // Pressed on one good and let go a cell further on.
    store.on_mouse_down(store.slots[0]->rect.get_center());
    // Set by hand because click() presses and releases at the same point, which can never be a
    // drag.
    mouse.released_now[Orvane::Mouse::BUTTON_LEFT] = true;
    store.on_mouse_up(store.slots[1]->rect.get_center());
    EXPECT_FALSE(label.is_visible());

    // Only cells 0 and 1 hold goods, so cell 5 is empty.
    click(store.slots[5]->rect.get_center(), Orvane::Mouse::BUTTON_LEFT);
    EXPECT_FALSE(label.is_visible());
}

TEST_F(StoreMenuPopUpTest, ABuyOfAGoodNoLongerShownOrNotAnItemDoesNothing)
{
    profile.gold = Gold(1000);
    Item* good = keeper.get_stock()[0];
    click(store.slots[0]->rect.get_center(), Orvane::Mouse::BUTTON_LEFT);
    // A copy of the callback, which stays callable whatever the label does after the first
    // purchase.
    const Properties_Label::ActionCallback buy = label.action_callback;
    ASSERT_FALSE(buy.is_empty());

    // Three calls that must change nothing: an action other than Buy, no target, and a target that
    // is a keeper and not an item.
    store.purchase("Sell", good);
    store.purchase("Buy", nullptr);
    store.purchase("Buy", &keeper);
    EXPECT_EQ(store.slots[0]->item, good);
    EXPECT_EQ(profile.gold.get_amount(), 1000);

    buy("Buy", good);
    ASSERT_EQ(bag.slots[0]->item, good);
    const int left = profile.gold.get_amount();
    buy("Buy", good); // twice from a pop-up left open: the good is the hero's now
    EXPECT_EQ(bag.slots[0]->item, good);
    EXPECT_EQ(profile.gold.get_amount(), left);
}

TEST_F(StoreMenuPopUpTest, BuyingTheLastGoodCountsTheBuyOutOnce)
{
    profile.gold = Gold(1000);
    // A copy taken before buying, so the test compares the change and not a fixed starting value.
    const Achievements::Counter before = achievements.get_counter(Achievement_BuyAllStock);
    store.purchase("Buy", keeper.get_stock()[0]);
    EXPECT_EQ(achievements.get_counter(Achievement_BuyAllStock).current, before.current) << "a good is left";
    EXPECT_EQ(statistics.added.count("PurchasedAllShopKeeperItems"), 0u);

    // The first good has left the stock, so index 0 is now the second one. Two purchases are
    // counted but only one buy-out.
    store.purchase("Buy", keeper.get_stock()[0]);
    EXPECT_TRUE(keeper.get_stock().empty());
    EXPECT_EQ(achievements.get_counter(Achievement_BuyAllStock).current, before.current + 1);
    EXPECT_EQ(statistics.added["PurchasedAllShopKeeperItems"], 1);
    EXPECT_EQ(statistics.added["PurchasedItems"], 2);
}

TEST_F(StoreMenuPopUpTest, TheCloseButtonClosesTheStoreAndTheInventoryItOpened)
{
    // Asserted, not expected, because the next steps read the button's position.
    ASSERT_NE(store.close_button, nullptr);
    ASSERT_TRUE(bag.is_visible());
    click(store.close_button->position, Orvane::Mouse::BUTTON_LEFT);
    EXPECT_FALSE(store.is_visible());
    EXPECT_FALSE(bag.is_visible());
    EXPECT_EQ(keeper.said, std::vector<std::string>{"Come back soon."});
}

TEST_F(StoreMenuTest, SettingTheGridUpAgainShowsTheSameGoodsWithoutReleasingThem)
{
    StoreMenu store;
    StoreTestKeeper keeper;
    keeper.stock_plain_goods(4);
    store.fill(&keeper);
    // The pointers themselves are kept, so the comparison below demands the very same items and
    // not equal copies.
    const std::vector<Item*> before = store_cells(store);
    store.setup();
    // A released good would be read here (ASan) or be missing from the stock.
    EXPECT_EQ(store_cells(store), before);
    EXPECT_EQ(keeper.get_stock(), before);
}

TEST_F(StoreMenuTest, SellingIntoAFullGridPaysAndReleasesTheItem)
{
    // Tells when it is released.
    struct CountedItem : Item
    {
        // The flag lives in the test, so it can still be read after the item is gone.
        explicit CountedItem(bool* gone_flag) : Item(ItemType_Regular), gone(gone_flag) { price = Gold(10); }
        ~CountedItem() override { *gone = true; }
        bool* gone;
    };
    StoreMenu store;
    StoreTestKeeper keeper;
    // Every cell is taken, so the sold item has nowhere to go. The seller is still paid, but the
    // item is released and does not join the stock.
    keeper.stock_plain_goods(StoreMenu::COLUMNS * StoreMenu::ROWS);
    screen.open_store(&keeper);
    profile.gold = Gold(0);
    bool gone = false;
    auto* sold = new CountedItem(&gone);
    // Worked out before the sale, because the item no longer exists afterwards.
    const int paid = StoreMenu::sell_price(sold).get_amount();
    ASSERT_GT(paid, 0);
    store.sell_item(sold);
    EXPECT_TRUE(gone);
    EXPECT_EQ(profile.gold.get_amount(), paid);
    EXPECT_EQ(keeper.get_stock().size(), static_cast<size_t>(StoreMenu::COLUMNS * StoreMenu::ROWS));
}
