/*
 * Raises an enemy from its own level to a target level and checks the resulting stats, health and
 * mana. Each level gained adds hit points from a percentage of the current base plus a flat
 * amount, along with other stats; the global scale is applied once after the last step, and health
 * and mana are then filled. A target at or below the current level changes nothing.
 */
#include "game/data/LevelScaling.h"

#include "game/data/Database.h"
#include "game/rules/Enemy.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Murkhollow;

namespace
{
// A level-1 enemy of 40 base hit points (plus its vitality) under p 0.1, q 5 and a global scale of 1.5.
class LevelScalingTest : public TestSupport::PlatformFixture
{
protected:
    LevelScalingTest()
    {
        database.config.enemies_hp_global_scale = 1.5f;
        database.config.enemies_extra_hp_percentage_per_level = 0.1f;
        database.config.enemies_extra_hp_per_level = 5.9f; // truncated once to 5
        // Resistance and dexterity stay at 0, so the step table can compare their gains directly.
        rat.base_stats.fill(0);
        rat.base_stats[Stat_Hp] = 40;
        rat.base_stats[Stat_Vitality] = 4;
        rat.base_stats[Stat_Agility] = 3;
        rat.base_stats[Stat_Wisdom] = 2;
        // Health and mana start low so that a refill shows, and so does its absence when no step
        // is taken.
        rat.current_hp = 10;
        rat.current_mana = 0;
    }

    Database database{Database::EMPTY};
    Enemy rat;
};
} // namespace

TEST_F(LevelScalingTest, NoStepsLeaveTheCreatureUntouched)
{
    for (int target : {1, 0, -3})
    {
        scale_creature_to_level(&rat, target);
        EXPECT_EQ(rat.base_stats[Stat_Hp], 40) << target; // not even the global scale
        EXPECT_EQ(rat.current_hp, 10);
        EXPECT_EQ(rat.level, 1);
    }
    // A lower target neither weakens the creature nor reduces its level.
    rat.level = 5;
    scale_creature_to_level(&rat, 3);
    EXPECT_EQ(rat.level, 5);
    EXPECT_EQ(rat.base_stats[Stat_Hp], 40);
}

TEST_F(LevelScalingTest, EachLevelGainedIsOneStep)
{
    struct StepCase
    {
        int target;
        int hp;                                               // before the global scale
        int vitality, wisdom, agility, resistance, dexterity; // gained
    };
    // Hit points go 40 + 4 + 5 = 49, then 49 + 4 + 5 = 58, then 58 + 5 + 5 = 68: the 10 percent
    // share is taken from the grown value and truncated at each step. The 1.5 scale then turns 49
    // into 73.5, rounded up to 74, and 58 into 87.
    const StepCase CASES[] = {
        {2, 49, 1, 1, 0, 0, 0},                     // x = 1
        {3, 58, 1 + 2, 1 + 2, 0 + 1, 0 + 1, 0 + 1}, // x = 1, 2; int(4.9) = 4 on the second step
        {4, 68, 1 + 2 + 3, 1 + 2 + 3, 0 + 1 + 1, 0 + 1 + 2, 0 + 1 + 1},
    };
    for (const StepCase& c : CASES)
    {
        // Scaling changes the creature and counts from its present level, so each row needs a new
        // one at level 1; reusing it would give the second row one step and not two.
        Enemy creature;
        creature.base_stats = rat.base_stats;
        creature.current_hp = 10;
        scale_creature_to_level(&creature, c.target);
        EXPECT_EQ(creature.base_stats[Stat_Hp], static_cast<int>(std::ceil(c.hp * 1.5f))) << c.target;
        EXPECT_EQ(creature.base_stats[Stat_Vitality], 4 + c.vitality) << c.target;
        EXPECT_EQ(creature.base_stats[Stat_Wisdom], 2 + c.wisdom) << c.target;
        EXPECT_EQ(creature.base_stats[Stat_Agility], 3 + c.agility) << c.target;
        EXPECT_EQ(creature.base_stats[Stat_Resistance], c.resistance) << c.target;
        EXPECT_EQ(creature.base_stats[Stat_Dexterity], c.dexterity) << c.target;
        EXPECT_EQ(creature.level, c.target);
        // Full health and mana at the new effective maxima.
        EXPECT_EQ(creature.current_hp, creature.max_hp());
        EXPECT_EQ(creature.current_mana, creature.max_mana());
        // Without this, a maximum of 0 would satisfy the comparison above with no mana filled at
        // all.
        EXPECT_GT(creature.current_mana, 0);
    }
}

TEST_F(LevelScalingTest, TheGlobalScaleRoundsUp)
{
    // With no percentage and a flat gain of 1, the single step gives 41. Rounding 41.41 to the
    // nearest whole number would leave it at 41, so 42 shows that the scale rounds up.
    database.config.enemies_extra_hp_percentage_per_level = 0.0f;
    database.config.enemies_extra_hp_per_level = 1.0f;
    database.config.enemies_hp_global_scale = 1.01f;
    scale_creature_to_level(&rat, 2);
    EXPECT_EQ(rat.base_stats[Stat_Hp], 42); // ceil(41.41)
}
