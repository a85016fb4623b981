#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/ItemDefinition.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/StoreMenu.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        dictionary[ShopKeeper::EMPTY_LINES] = {"Nothing left, friend."};
        dictionary[ShopKeeper::CLOSING_LINES] = {"Come back soon."};
    }
    Item* create_item(const std::string& item_name) override
    {
        auto* item = new Item(ItemType_Drink);
        item->name = item_name;
        return item;
    }
    Item* create_item_of_kind(int, const std::string& item_name) override { return create_item(item_name); }
};

// Records what it says.
class StoreTestKeeper : public ShopKeeper
{
public:
    StoreTestKeeper() { auto_delete = false; }
    DialogBalloon* say(const std::string& words) override
    {
        said.push_back(words);
        return nullptr;
    }
    // Goods of its own, without a restock.
    void stock_plain_goods(int count)
    {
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
    void add_stat_int(const std::string& key, const int32_t* value) override { added[key] += *value; }
    std::map<std::string, int> added;
};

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
    StoreMenuTest() { GameScreen::instance = &screen; }
    ~StoreMenuTest() override
    {
        if (GameScreen::instance == &screen)
            GameScreen::instance = nullptr;
    }

    ConfigManager settings;
    Profile profile;
    StoreTestDatabase content;
    GameScreen screen;
    Orvane::Mouse mouse;
};
} // namespace

TEST_F(StoreMenuTest, TheCellsShowTheKeepersStockInOrderAndOnlyTheFirstThatFit)
{
    const int cells = StoreMenu::COLUMNS * StoreMenu::ROWS;
    for (int count : {0, 3, cells, cells + 4})
    {
        SCOPED_TRACE(count);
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
            keeper.set_turns_to_restock(0);
            keeper.interact();
        }
        else
        {
            keeper.set_turns_to_restock(1);
            keeper.take_turn();
        }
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
    Item* bought = keeper.get_stock()[1];
    // The buyer's grid takes it: every holder lets go.
    bought->notify_listeners();
    EXPECT_EQ(keeper.get_stock().size(), 2u);
    EXPECT_EQ(store.slots[1]->item, nullptr);

    auto* sold = new Item(ItemType_Regular);
    store.sell_item(sold);
    EXPECT_EQ(store.slots[1]->item, sold) << "the first free cell";
    EXPECT_EQ(keeper.get_stock().back(), sold);
    delete bought;
}

TEST_F(StoreMenuTest, AKeeperThatGoesWhileShownUnbindsTheStoreWithoutALine)
{
    StoreMenu store;
    auto keeper = std::make_unique<StoreTestKeeper>();
    keeper->stock_plain_goods(4);
    screen.open_store(keeper.get());
    ASSERT_TRUE(store.is_visible());
    ASSERT_EQ(store.keeper, keeper.get());

    keeper.reset();
    EXPECT_EQ(store.keeper, nullptr);
    EXPECT_TRUE(store_cells(store).empty());
    EXPECT_FALSE(store.is_visible());
    EXPECT_EQ(screen.get_store_keeper(), nullptr);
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
    store.set_visible(false);
    EXPECT_EQ(keeper.said, std::vector<std::string>{"Come back soon."});
}

TEST_F(StoreMenuTest, AnEmptyStockMakesTheKeeperSaySo)
{
    StoreMenu store;
    StoreTestKeeper keeper;
    keeper.set_turns_to_restock(5);
    keeper.interact();
    EXPECT_EQ(keeper.said, std::vector<std::string>{"Nothing left, friend."});
    EXPECT_TRUE(store.is_visible());
}

TEST_F(StoreMenuTest, ShuttingTheStoreDownLeavesTheKeepersGoodsToTheKeeper)
{
    StoreTestKeeper keeper;
    keeper.stock_plain_goods(3);
    {
        StoreMenu store;
        screen.open_store(&keeper);
        auto* own = new Item(ItemType_Regular);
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
        keeper.stock_plain_goods(2);
        keeper.get_stock()[0]->price = Gold(10);
        screen.open_store(&keeper);
        Item* good = keeper.get_stock()[0];
        const int price = StoreMenu::buy_price(good).get_amount();
        ASSERT_GT(price, 0);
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
    // A right click buys.
    store.on_slot_pressed(store.slots[0]);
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
        while (bag.first_free_slot(&free_cell))
            ASSERT_TRUE(bag.add_item(new Item(ItemType_Regular), 0));
        StoreTestKeeper keeper;
        Item* offered = store_test_arrows(5);
        keeper.get_stock().push_back(offered);
        screen.open_store(&keeper);
        profile.gold = Gold(1000);

        Item* two = store_test_arrows(2);
        const int price_of_two = StoreMenu::buy_price(two).get_amount();
        delete two;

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

TEST_F(StoreMenuTest, SellingCountsTheItemsSold)
{
    StoreTestStatistics statistics;
    StoreMenu store;
    StoreTestKeeper keeper;
    screen.open_store(&keeper);
    store.sell_item(store_test_arrows(3));
    EXPECT_EQ(statistics.added["SoldItems"], 3);
    EXPECT_EQ(keeper.get_stock().size(), 1u);
}
