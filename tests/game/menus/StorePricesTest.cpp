/*
 * Checks the store's two price functions: what the hero pays for an item and what he gets for it.
 * Both start from the value of the whole stack, apply the factor from the database's config and
 * round up to whole gold. The functions are static and take only the item, so each test controls
 * the factors by having a Database alive or none at all.
 */
#include "game/data/Database.h"
#include "game/menus/StoreMenu.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Item.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;

namespace
{
struct StorePriceCase
{
    const char* what;
    ItemType type;
    int value; // of the whole stack
    int buy;
    int sell;
};

// Releases the item at the end of the case, whatever the assertions did.
struct StorePriceItem
{
    explicit StorePriceItem(Item* made) : item(made) {}
    ~StorePriceItem() { item->release(); }
    // Two holders of one item would release it twice, so copying is ruled out.
    StorePriceItem(const StorePriceItem&) = delete;
    StorePriceItem& operator=(const StorePriceItem&) = delete;
    Item* item;
};
} // namespace

TEST(StorePricesTest, BuyAndSellFollowTheDifficultyFactors)
{
    // Has to stay alive during the price calls, which take their factors from it.
    Database database{Database::EMPTY};
    database.config.items_buy_value_mult = 1.5f;
    database.config.items_sell_value_mult = 0.5f;

    // Equipment of value 100 sells for 100 * 0.5 * 0.4 = 20. The value 7 gives 10.5 and 3.5, hence
    // 11 and 4.
    const StorePriceCase cases[] = {
        {"a potion", ItemType_Drink, 10, 15, 5},
        {"equipment sells for 40% of the sell factor's price", ItemType_Equipment, 100, 150, 20},
        {"a half gold coin is rounded up", ItemType_Regular, 7, 11, 4},
        {"money is bought at value but never sold", ItemType_Money, 30, 45, 0},
        {"a worthless item", ItemType_Treasure, 0, 0, 0},
    };
    for (const StorePriceCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        StorePriceItem held(c.type == ItemType_Equipment ? new Equipment_Item(EquipmentKind_Weapon, 1.0f)
                                                         : new Item(c.type));
        held.item->price = Gold(c.value);
        ASSERT_EQ(held.item->get_value().get_amount(), c.value);
        EXPECT_EQ(StoreMenu::buy_price(held.item).get_amount(), c.buy);
        EXPECT_EQ(StoreMenu::sell_price(held.item).get_amount(), c.sell);
    }
}

TEST(StorePricesTest, PricesCoverTheWholeStack)
{
    Database database{Database::EMPTY};
    database.config.items_buy_value_mult = 1.5f;
    database.config.items_sell_value_mult = 0.5f;
    StorePriceItem arrows(new Item(ItemType_Regular));
    arrows.item->stackable = true;
    arrows.item->stack_count = 3;
    // The price is for one piece, so the stack is worth 3 * 5 = 15. Rounding happens once, on the
    // stack: rounding each piece would give 24 and 9 instead of 23 and 8.
    arrows.item->price = Gold(5);
    EXPECT_EQ(StoreMenu::buy_price(arrows.item).get_amount(), 23); // ceil(15 * 1.5)
    EXPECT_EQ(StoreMenu::sell_price(arrows.item).get_amount(), 8); // ceil(15 * 0.5)
}

TEST(StorePricesTest, NoItemCostsNothingAndNoDatabaseUsesTheStartingFactors)
{
    // A database left over from another test would supply its own factors and spoil the check.
    ASSERT_EQ(Database::instance, nullptr);
    EXPECT_EQ(StoreMenu::buy_price(nullptr).get_amount(), 0);
    EXPECT_EQ(StoreMenu::sell_price(nullptr).get_amount(), 0);
    StorePriceItem potion(new Item(ItemType_Drink));
    potion.item->price = Gold(10);
    // The expected prices come from a default config, so the test still holds when the starting
    // factors change.
    const DatabaseConfig defaults;
    EXPECT_EQ(StoreMenu::buy_price(potion.item).get_amount(),
              Gold(10).multiplied_by(defaults.items_buy_value_mult).get_amount());
    EXPECT_EQ(StoreMenu::sell_price(potion.item).get_amount(),
              Gold(10).multiplied_by(defaults.items_sell_value_mult).get_amount());
}
