/*
 * Checks that a pile of gold keeps its picture, stack count and text in step with its amount.
 */
#include "game/world/ItemGold.h"

#include "tests/game/data/ItemArtFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
using ItemGoldTest = ItemArtFixture;
} // namespace

TEST_F(ItemGoldTest, ANewPileHoldsNothingAndShowsNoPicture)
{
    ItemGold pile;
    EXPECT_EQ(pile.amount, 0);
    // Before any amount is set the two differ: no gold, yet a stack of 1.
    EXPECT_EQ(pile.stack_count, 1);
    EXPECT_TRUE(pile.stackable);
    EXPECT_EQ(pile.Item::type, ItemType_Money);
    EXPECT_EQ(pile.get_texture(), nullptr);
    EXPECT_EQ(pile.to_string(), "0");
}

// The picture changes at 4 and at 10: 3 and less show gold_3, 4 to 9 gold_6, and 10 and more
// gold_10. A negative amount is not raised to 0; the stack and the text carry the -4.
TEST_F(ItemGoldTest, ThePictureAndTheStackFollowTheAmount)
{
    const std::pair<int, const char*> CASES[] = {
        {-4, "gold_3"}, {0, "gold_3"}, {3, "gold_3"}, {4, "gold_6"}, {9, "gold_6"}, {10, "gold_10"}, {12, "gold_10"},
    };
    ItemGold pile;
    for (const auto& [amount, image] : CASES)
    {
        SCOPED_TRACE(amount);
        pile.set_amount(amount);
        EXPECT_EQ(pile.get_area_name(), image);
        EXPECT_EQ(pile.get_sheet_name(), "common_items");
        EXPECT_EQ(pile.stack_count, amount);
        EXPECT_EQ(pile.to_string(), std::to_string(amount));
    }
}

// The given number replaces the amount: 5 added to a pile of 7 leaves 5, not 12.
TEST_F(ItemGoldTest, AddingToAPileSetsItsAmount)
{
    ItemGold pile;
    pile.set_amount(7);
    pile.add_to_stack(5);
    EXPECT_EQ(pile.amount, 5);
    EXPECT_EQ(pile.stack_count, 5);
    EXPECT_EQ(pile.get_area_name(), "gold_6");

    // Reached through either base, the override is the one that runs.
    Gold& gold = pile;
    gold.set_amount(11);
    EXPECT_EQ(pile.get_area_name(), "gold_10");
    Item& item = pile;
    item.add_to_stack(2);
    EXPECT_EQ(pile.amount, 2);
    EXPECT_EQ(pile.get_value().amount, 20); // two units at the plain item price
}
