/*
 * Pins the mapping between stat indexes and names in both directions, and the names of hero
 * classes, including the result for values outside either range.
 */
#include "game/rules/StatIndex.h"
#include "game/rules/HeroClass.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

TEST(StatIndexTest, NamesRoundTripAndUnknownsGiveTheirMarkers)
{
    // Two stats sharing a name would fail here, because a name can lead back to only one index.
    for (int stat = 0; stat < STAT_COUNT; ++stat)
        EXPECT_EQ(stat_index_from_name(stat_name_from_index(stat)), stat) << stat_name_from_index(stat);
    EXPECT_EQ(stat_name_from_index(Stat_ExtraRareFindingsPerc), "extra_rare_findings_perc");
    EXPECT_EQ(stat_index_from_name("armour_absorption"), Stat_ArmourAbsorption);
    EXPECT_EQ(stat_index_from_name("HP"), Stat_None); // case-sensitive
    EXPECT_EQ(stat_index_from_name("armor_absorption"), Stat_None);
    EXPECT_EQ(stat_name_from_index(STAT_COUNT), "unknown");
    EXPECT_EQ(stat_name_from_index(Stat_None), "unknown");
    EXPECT_EQ(stat_name_from_index(-1), "unknown");
}

// Unlike stats, an out-of-range class gives a real class name, so callers cannot detect the bad
// value from the result.
TEST(StatIndexTest, HeroClassNamesFallBackToWarrior)
{
    EXPECT_EQ(hero_class_name(HeroClass_Tombstepper), "tombstepper");
    EXPECT_EQ(hero_class_name(HeroClass_Assassin), "assassin");
    EXPECT_EQ(hero_class_name(HERO_CLASS_COUNT), "warrior");
    EXPECT_EQ(hero_class_name(-1), "warrior");
}
