#include "game/rules/Item.h"

#include "game/world/DungeonProp.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

using namespace Murkhollow;

TEST(ItemTest, StackCountIsSavedAndRestoredOnlyForStacksOfSeveralUnits)
{
    struct StackCase
    {
        bool stackable;
        int count;
        const char* saved; // value of the stack-count key, null when none is written
        int restored;      // count of a fresh item of the same stackable flag after the restore
    };
    const StackCase CASES[] = {
        {true, 6, "6", 6},
        {true, 1, nullptr, 1},
        {false, 6, nullptr, 1},
    };
    for (const StackCase& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << "stackable " << c.stackable << " count " << c.count);
        Item item(ItemType_Drink);
        item.name = "potion";
        item.stackable = c.stackable;
        item.stack_count = c.count;
        item.set_tile_position(3, 4);
        DungeonProp prop(Object_Item, "");
        item.fill_prop(prop);
        std::string saved;
        EXPECT_EQ(prop.get_string(ItemPropKeys::STACK_COUNT, saved), c.saved != nullptr);
        if (c.saved)
        {
            EXPECT_EQ(saved, c.saved);
        }

        Item restored(ItemType_Drink);
        restored.stackable = c.stackable;
        restored.update_from_prop(prop);
        EXPECT_EQ(restored.stack_count, c.restored);
        EXPECT_EQ(restored.get_name(), "potion");
        EXPECT_EQ(restored.get_tile_position().x, 3);
    }

    // A record from elsewhere does not give a non-stackable item a stack.
    DungeonProp prop(Object_Item, "key");
    prop.add(ItemPropKeys::STACK_COUNT, "9");
    Item key(ItemType_Key);
    key.update_from_prop(prop);
    EXPECT_EQ(key.stack_count, 1);
}

TEST(ItemTest, AddingToAStackNeedsAStackableItemAndNeverWraps)
{
    Item gem(ItemType_Treasure);
    gem.add_to_stack(4);
    EXPECT_EQ(gem.stack_count, 1);

    gem.stackable = true;
    gem.add_to_stack(4);
    EXPECT_EQ(gem.stack_count, 5);
    gem.add_to_stack(INT_MAX);
    EXPECT_EQ(gem.stack_count, INT_MAX);
}

TEST(ItemTest, TypeNamesOfTheItemsFile)
{
    const std::pair<const char*, ItemType> CASES[] = {
        {"regular", ItemType_Regular},   {"equipment", ItemType_Equipment},
        {"money", ItemType_Money},       {"eat", ItemType_Eat},
        {"drink", ItemType_Drink},       {"key", ItemType_Key},
        {"treasure", ItemType_Treasure}, {"book", ItemType_Book},
        {"bait", ItemType_Bait},         {"quest", ItemType_Quest},
        {"custom", ItemType_Custom},     {"Quest", ItemType_Regular},
        {"potion", ItemType_Regular},    {"", ItemType_Regular},
    };
    for (const auto& [name, type] : CASES)
        EXPECT_EQ(Item::type_from_name(name), type) << name;
}
