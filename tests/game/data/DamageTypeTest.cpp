/*
 * Checks that each damage type below DAMAGE_TYPE_COUNT survives the trip to its name and back, and
 * that unknown names or the first number past the end give regular.
 */
#include "game/data/DamageType.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

TEST(DamageTypeTest, NamesRoundTripAndUnknownNamesAreRegular)
{
    for (int type = 0; type < DAMAGE_TYPE_COUNT; ++type)
        EXPECT_EQ(damage_type_from_name(damage_type_name(type)), type) << damage_type_name(type);
    EXPECT_EQ(damage_type_from_name("steal_life"), Damage_StealLife);
    EXPECT_EQ(damage_type_from_name("Fire"), Damage_Regular); // case-sensitive
    EXPECT_EQ(damage_type_from_name(""), Damage_Regular);
    EXPECT_EQ(damage_type_name(DAMAGE_TYPE_COUNT), "regular");
}
