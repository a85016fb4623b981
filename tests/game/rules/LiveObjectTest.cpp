#include "game/rules/LiveObject.h"

#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
TEST(LiveObject, FacingRightMirrorsLeftUnmirrorsAndUpOrDownKeepTheMirror)
{
    LiveObject creature(Creature_Enemy);
    EXPECT_FALSE(creature.is_flipped_x()) << "the pictures face left";
    struct Case
    {
        Direction facing;
        bool mirrored;
    };
    for (const Case& item : {Case{Direction_Right, true}, Case{Direction_Up, true}, Case{Direction_Down, true},
                             Case{Direction_Left, false}, Case{Direction_Up, false}, Case{Direction_Right, true}})
    {
        SCOPED_TRACE(item.facing);
        creature.set_direction(item.facing);
        EXPECT_EQ(creature.get_direction(), item.facing);
        EXPECT_EQ(creature.is_flipped_x(), item.mirrored);
    }
}

class LiveObjectWalkTest : public FloorMapFixture
{
protected:
    LiveObjectWalkTest()
    {
        build({"######", //
               "#....#", //
               "######"});
        floor->set_occupant(&creature, 1, 1, true);
        creature.position = floor->tile_to_character_position(1, 1);
    }

    ~LiveObjectWalkTest() override
    {
        for (auto& column : floor->tiles)
            for (Tile* tile : column)
                tile->occupant = nullptr;
    }

    void glide_until_stopped()
    {
        float elapsed = 100.0f;
        for (int frame = 0; frame < 20 && creature.is_walking(); ++frame)
            creature.update(elapsed);
    }

    LiveObject creature{Creature_Enemy};
};

TEST_F(LiveObjectWalkTest, AWalkPlaysTheWalkAndTheIdleWaitsForTheNextUpdate)
{
    ASSERT_TRUE(creature.move_to(2, 1));
    EXPECT_EQ(creature.current_action, Action_Walk);
    EXPECT_TRUE(creature.is_flipped_x()) << "stepping right";
    glide_until_stopped();
    ASSERT_FALSE(creature.is_walking());
    EXPECT_EQ(creature.current_action, Action_Walk) << "the idle waits for the next update";
    float elapsed = 16.0f;
    creature.update(elapsed);
    EXPECT_EQ(creature.current_action, Action_Idle);
    EXPECT_FALSE(creature.idle_requested);
}

TEST_F(LiveObjectWalkTest, AWalkGoingOnWithinTheFrameNeverShowsTheIdle)
{
    ASSERT_TRUE(creature.move_to(2, 1));
    glide_until_stopped();
    ASSERT_TRUE(creature.idle_requested);
    // The next step starts before the creature's update comes round again.
    ASSERT_TRUE(creature.move_to(3, 1));
    EXPECT_FALSE(creature.idle_requested);
    float elapsed = 16.0f;
    creature.update(elapsed);
    EXPECT_EQ(creature.current_action, Action_Walk);
}
} // namespace
