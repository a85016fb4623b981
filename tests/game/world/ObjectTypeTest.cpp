/*
 * Pins the mapping between object type names and their numbers in both directions, including the
 * fallback to Object_Unknown and "unknown" for input outside the table.
 */
#include "game/world/ObjectType.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

TEST(ObjectTypeTest, NamesOfTheTableReadAndWriteBack)
{
    struct NameCase
    {
        const char* name;
        ObjectType type;
    };
    const NameCase CASES[] = {
        {"entity", Object_Entity},
        {"door", Object_Door},
        {"item", Object_Item},
        {"teleport_pad", Object_TeleportPad},
        {"treasure_chest", Object_TreasureChest},
        {"scenario", Object_Scenario},
        {"hazard", Object_Hazard},
        {"item_container", Object_ItemContainer},
        {"fountain", Object_Fountain},
        {"shrine", Object_Shrine},
        {"custom", Object_Custom},
        {"loose_tile", Object_LooseTile},
        {"quest_stone", Object_QuestStone},
        {"decor", Object_Decor},
    };
    // Counts up once per row, so a type that is inserted, removed or moved in the enum shifts a
    // number and fails here.
    int expected_value = 0;
    for (const NameCase& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // The numbers are stored in saved floors: they must stay 0 to 13 in table order.
        EXPECT_EQ(static_cast<int>(c.type), expected_value++);
        EXPECT_EQ(object_type_from_name(c.name), c.type);
        EXPECT_EQ(object_type_to_name(c.type), c.name);
    }
    // The fallback sits far above the table, which leaves room to append types after 13 without
    // touching it.
    EXPECT_EQ(static_cast<int>(Object_Unknown), 99);
}

TEST(ObjectTypeTest, OnlyExactNamesAreKnown)
{
    // Case, surrounding blanks, prefixes and the fallback's own text all miss.
    for (const char* text : {"Door", "DECOR", "", " door", "door ", "doo", "doors", "unknown", "teleport pad"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(object_type_from_name(text), Object_Unknown);
    }
    // 14 is the first number past the table, while 98 and 100 flank the fallback's 99, so a range
    // check that is off by one would show.
    for (int value : {14, 99, -1, 98, 100})
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(object_type_to_name(static_cast<ObjectType>(value)), "unknown");
    }
}
