#include "game/rules/Hero.h"

#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
class HeroTest : public TestSupport::PlatformFixture
{
};
} // namespace

TEST_F(HeroTest, LevelUpStatsFollowTheClass)
{
    struct ClassCase
    {
        int hero_class;
        int level;
        int vitality, wisdom, agility, resistance, dexterity;
        int melee_power, mana, accuracy;
    };
    const ClassCase CASES[] = {
        {HeroClass_Warrior, 3, 3 + 3, 3 + 1, 3 + 2, 6, 3 + 1, 1, 0, 0},
        {HeroClass_Tombstepper, 2, 2, 3, 2, 1, 2, 1, 0, 0},
        {HeroClass_Wizard, 3, 6, 3 + 4, 6, 3 + 2, 6, 0, 1, 0},
        {HeroClass_Shaman, 4, 8, 4 + 6, 8, 4 + 3, 8, 0, 1, 0},
        {HeroClass_Assassin, 5, 5 + 4, 10, 5 + 5, 5 + 4, 5 + 5, 0, 0, 1},
        {HeroClass_Assassin, 10, 10 + 9, 20, 10 + 11, 10 + 8, 10 + 11, 0, 0, 1},
        {7, 4, 4, 4, 4, 4, 4, 0, 0, 0}, // an unknown class
    };
    for (const ClassCase& c : CASES)
    {
        Hero hero(static_cast<HeroClass>(c.hero_class));
        hero.base_stats.fill(0);
        hero.apply_level_up_stats(c.level);
        const std::string where = "class " + std::to_string(c.hero_class) + " level " + std::to_string(c.level);
        EXPECT_EQ(hero.base_stats[Stat_Vitality], c.vitality) << where;
        EXPECT_EQ(hero.base_stats[Stat_Wisdom], c.wisdom) << where;
        EXPECT_EQ(hero.base_stats[Stat_Agility], c.agility) << where;
        EXPECT_EQ(hero.base_stats[Stat_Resistance], c.resistance) << where;
        EXPECT_EQ(hero.base_stats[Stat_Dexterity], c.dexterity) << where;
        EXPECT_EQ(hero.base_stats[Stat_MeleePower], c.melee_power) << where;
        EXPECT_EQ(hero.base_stats[Stat_Mana], c.mana) << where;
        EXPECT_EQ(hero.base_stats[Stat_Accuracy], c.accuracy) << where;
    }
}

TEST_F(HeroTest, EveryLevelGainedRaisesTheStatsOnce)
{
    Hero hero(HeroClass_Warrior);
    hero.base_stats.fill(0);
    const int levels = hero.add_experience(hero.xp_for_next_level());
    ASSERT_EQ(levels, 1);
    EXPECT_EQ(hero.level, 2);
    EXPECT_EQ(hero.base_stats[Stat_Vitality], 2 + 2);
    EXPECT_EQ(hero.base_stats[Stat_MeleePower], 1);
    EXPECT_EQ(hero.current_hp, hero.max_hp());
}
