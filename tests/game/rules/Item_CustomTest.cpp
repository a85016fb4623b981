/*
 * Checks that a custom item can be rebuilt from its saved record alone, with name, texts, picture
 * and price, and that a record without a picture leaves the present one in place.
 */
#include "game/rules/Item_Custom.h"

#include "game/world/DungeonProp.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
using Item_CustomTest = ItemFixture;
} // namespace

TEST_F(Item_CustomTest, ItsRecordCarriesWhatNoDefinitionCouldRebuild)
{
    Item_Custom relic;
    relic.name = "custom_item_3";
    relic.label = "Old Relic";
    relic.description = "Smells of dust";
    relic.set_sprite("common_items", "tall");
    relic.price.set_amount(75);
    DungeonProp prop(Object_Item, "");
    relic.fill_prop(prop);

    // Nothing is set on this item beforehand, so whatever matches below came out of the record.
    Item_Custom restored;
    restored.update_from_prop(prop);
    EXPECT_EQ(restored.get_name(), "custom_item_3");
    EXPECT_EQ(restored.label, "Old Relic");
    EXPECT_EQ(restored.description, "Smells of dust");
    EXPECT_EQ(restored.get_sheet_name(), "common_items");
    EXPECT_EQ(restored.get_area_name(), "tall");
    EXPECT_EQ(restored.price.amount, 75);
}

TEST_F(Item_CustomTest, ARecordWithoutAPictureKeepsTheSprite)
{
    Item_Custom bare;
    bare.label = "Bare";
    DungeonProp prop(Object_Item, "custom_item_4");
    bare.fill_prop(prop); // no sheet, no image

    Item_Custom restored;
    // This sprite must survive the restore, and the missing picture must not be logged as an
    // error.
    restored.set_sprite("common_items", "wide");
    restored.update_from_prop(prop);
    EXPECT_EQ(restored.get_area_name(), "wide");
    EXPECT_EQ(restored.label, "Bare");
    EXPECT_TRUE(logger.lines.empty());
}
