/*
 * These tests check the conversions between type or category numbers and the names used in content
 * and saves, including the fallback for values that match nothing.
 */
#include "game/rules/EquipmentTypes.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

TEST(EquipmentTypesTest, NamesRoundTripAndUnknownOnesFallBack)
{
    for (int type = 0; type < ARMOR_TYPE_COUNT; ++type)
        EXPECT_EQ(armor_type_from_name(armor_type_name(type)), type) << armor_type_name(type);
    for (int type = 0; type < WEAPON_TYPE_COUNT; ++type)
        EXPECT_EQ(weapon_type_from_name(weapon_type_name(type)), type) << weapon_type_name(type);

    EXPECT_EQ(armor_type_from_name("body_armor"), ArmorType_BodyArmor);
    // Names are matched with their case, so "Shield" is unknown and falls back to ring, as number
    // 6 does below. Unknown weapon types fall back to sword.
    EXPECT_EQ(armor_type_from_name("Shield"), ArmorType_Ring);
    EXPECT_EQ(armor_type_name(6), "ring");
    EXPECT_EQ(weapon_type_from_name("axe"), WeaponType_Sword);
    EXPECT_EQ(weapon_type_name(-1), "sword");
}

TEST(EquipmentTypesTest, OnlyRangedIsRangedSoBothCloseRangeSpellingsAreClose)
{
    EXPECT_EQ(weapon_category_from_name("ranged"), WeaponCategory_Ranged);
    EXPECT_EQ(weapon_category_from_name("close_ranged"), WeaponCategory_CloseRange); // equipment file
    EXPECT_EQ(weapon_category_from_name("close_range"), WeaponCategory_CloseRange);  // saved records
    EXPECT_EQ(weapon_category_from_name("Ranged"), WeaponCategory_CloseRange);
    EXPECT_EQ(weapon_category_name(0), "close_range");
    // Writing is the mirror image of reading: a number other than 0 becomes "ranged", while an
    // unknown name becomes close range.
    EXPECT_EQ(weapon_category_name(7), "ranged");
}
