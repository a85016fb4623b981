#include "game/rules/Enemy.h"

#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
class EnemyTest : public ItemFixture
{
};
} // namespace

TEST_F(EnemyTest, ExperienceGrowsWithTheFloorAndBossesOnly)
{
    Enemy rat;
    EXPECT_EQ(rat.experience_value(), 25); // no floor: as on the first one

    Floor floor;
    EXPECT_EQ(rat.experience_value(), 25); // a floor without a descriptor
    FloorDescriptor descriptor;
    descriptor.floor_number = 2;
    floor.descriptor = &descriptor;
    struct WorthCase
    {
        CreatureKind kind;
        bool boss;
        int worth;
    };
    for (const WorthCase& c : {WorthCase{Creature_Enemy, false, 75}, WorthCase{Creature_Enemy, true, 525},
                               WorthCase{Creature_Pet, true, 75}, WorthCase{Creature_Pet, false, 75}})
    {
        Enemy creature;
        creature.kind = c.kind;
        creature.is_boss = c.boss;
        EXPECT_EQ(creature.experience_value(), c.worth) << c.kind << " boss " << c.boss;
    }
    floor.descriptor = nullptr;
}
