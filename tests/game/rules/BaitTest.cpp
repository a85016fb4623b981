#include "game/rules/Bait.h"

#include "game/rules/StatusOperation.h"
#include "game/world/Floor.h"
#include "support/RecordingRunEvents.h"
#include "support/ResourceFakes.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
// Bait of three units that hurts what it is used on by 1, a floor to tame on, and what the bait tells the player.
class BaitTest : public ItemFixture
{
protected:
    BaitTest()
    {
        bait->label = "Meat";
        bait->stackable = true;
        bait->stack_count = 3;
        auto* bite = new StatusOperation();
        bite->set_stat_name("current_hp");
        bite->amount = -1.0f;
        bait->operations.push_back(bite);
        bait->add_listener(&watch);
        rat.name = "rat";
        rat.set_base_stat(Stat_Hp, 40);
        rat.current_hp = 40;
    }
    ~BaitTest() override
    {
        if (watch.told.empty())
            delete bait;
    }

    TestSupport::RecordingRunEvents events;
    Floor floor;
    Bait* bait = new Bait(1.0f); // tames whenever it may
    WatchingReference watch;
    RecordingCreature rat{Creature_Enemy};
};
} // namespace

TEST_F(BaitTest, AnEnemyThatIsNotHurtEnoughIsNeverTamed)
{
    rat.current_hp = 20; // 50 %: taming needs below 45 %
    bait->use(nullptr, &rat);
    // One line, then the bait's own effects.
    EXPECT_EQ(events.log_texts(), (std::vector<std::string>{"You used Meat on Rat, it's not very effective",
                                                     "Rat took 1 damage from Meat"}));
    EXPECT_EQ(events.log_lines.front().color, Orvane::Color(255, 255, 255, 255));
    EXPECT_EQ(rat.current_hp, 19); // the bait's own effects
    EXPECT_EQ(bait->stack_count, 2);
    EXPECT_TRUE(watch.told.empty());
}

TEST_F(BaitTest, AnEnemyWithoutAPetTwinIsNotTamedAndTheBaitIsSpent)
{
    rat.current_hp = 10; // hurt enough, and the roll always succeeds, but no "pet_rat" exists
    bait->use(nullptr, &rat);
    EXPECT_TRUE(logger.has("1:Unable to tame rat: there is no pet_rat"));
    EXPECT_EQ(events.log_texts().front(), "You used Meat on Rat, it's not very effective");
    EXPECT_EQ(rat.current_hp, 9);
    EXPECT_EQ(bait->stack_count, 2);
    EXPECT_FALSE(rat.released);
}

TEST_F(BaitTest, APetIsHealedInFullAndTheBaitStays)
{
    RecordingCreature dog(Creature_Pet, "Dog");
    dog.set_base_stat(Stat_Hp, 40);
    dog.current_hp = 3;
    bait->use(nullptr, &dog);
    EXPECT_EQ(dog.current_hp, 40);
    EXPECT_EQ(dog.restored_hp, std::vector<int>{40});
    EXPECT_EQ(bait->stack_count, 3);
    EXPECT_TRUE(events.log_texts().empty());
}

TEST_F(BaitTest, WithoutATargetNothingHappens)
{
    bait->use(&rat, nullptr);
    EXPECT_EQ(bait->stack_count, 3);
    EXPECT_TRUE(events.log_texts().empty());
    EXPECT_EQ(rat.current_hp, 40);
}
