#include "game/world/TileSlot.h"
#include "game/world/GameObject.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

using namespace Murkhollow;

namespace
{
constexpr float UNSET_DEPTH = -1.0f;

// A stack over the depth range (0.5, 0.6), with objects made on demand and kept until the test ends.
class TileSlotTest : public testing::Test
{
protected:
    TileSlotTest()
    {
        slot.depth_bottom = 0.5f;
        slot.depth_top = 0.6f;
    }

    GameObject* make(ObjectType type = Object_Scenario, bool on_ground = false)
    {
        GameObject& object = made.emplace_back(type);
        object.z_on_ground = on_ground;
        object.depth = UNSET_DEPTH;
        return &object;
    }

    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(slot.push(make(), true));
    }

    std::deque<GameObject> made;
    TileSlot slot;
};
} // namespace

TEST_F(TileSlotTest, PushWithDepthCutsTheRangeIntoTwentySteps)
{
    GameObject* first = make();
    ASSERT_TRUE(slot.push(first, true));
    EXPECT_FLOAT_EQ(first->depth, 0.595f);
    fill(18);
    GameObject* twentieth = make();
    ASSERT_TRUE(slot.push(twentieth, true));
    EXPECT_FLOAT_EQ(twentieth->depth, 0.5f);
    for (size_t k = 1; k < slot.objects.size(); ++k)
        EXPECT_LT(slot.objects[k]->depth, slot.objects[k - 1]->depth) << "higher in the stack lies on top";

    TileSlot other;
    other.depth_bottom = 0.5f;
    other.depth_top = 0.6f;
    GameObject* kept = make();
    ASSERT_TRUE(other.push(kept, false));
    EXPECT_EQ(kept->depth, UNSET_DEPTH);
}

TEST_F(TileSlotTest, FullStackRefusesPushAndInsertAndStaysAsItWas)
{
    fill(TileSlot::MAX_OBJECTS);
    const std::vector<GameObject*> before = slot.objects;
    GameObject* extra = make();
    EXPECT_FALSE(slot.push(extra, true));
    EXPECT_FALSE(slot.push(extra, false));
    EXPECT_FALSE(slot.insert(extra));
    EXPECT_EQ(slot.objects, before);
    EXPECT_EQ(extra->depth, UNSET_DEPTH);
    for (int k = 0; k < TileSlot::MAX_OBJECTS; ++k)
        EXPECT_FLOAT_EQ(slot.objects[k]->depth, slot.depth_of_index(k));

    TileSlot empty;
    EXPECT_FALSE(empty.push(nullptr, true));
    EXPECT_FALSE(empty.insert(nullptr));
    EXPECT_TRUE(empty.objects.empty());
}

// Stacks are written bottom first: 'g' lies on the ground, 's' stands up, 'N' is the inserted object. Objects that
// were there keep their depth unless they moved; the new one and everything above it get the depths of their index.
TEST_F(TileSlotTest, InsertGoesRightAboveTheObjectsOnTheGround)
{
    struct InsertCase
    {
        const char* before;
        const char* after;
    };
    const InsertCase CASES[] = {
        {"", "N"},           {"gs", "gNs"}, // trap, chest: between them
        {"gg", "ggN"},                      // only ground objects: on top
        {"ss", "Nss"},                      // nothing on the ground: at the bottom
        {"sg", "Nsg"},                      // a ground object above a standing one does not pull the new one up
        {"ggsgs", "ggNsgs"},
    };
    for (const InsertCase& c : CASES)
    {
        SCOPED_TRACE(c.before);
        slot.objects.clear();
        for (const char* p = c.before; *p != '\0'; ++p)
            ASSERT_TRUE(slot.push(make(Object_Scenario, *p == 'g'), false));
        GameObject* inserted = make();
        ASSERT_TRUE(slot.insert(inserted));

        std::string order;
        size_t new_index = 0;
        for (size_t k = 0; k < slot.objects.size(); ++k)
        {
            const bool is_new = slot.objects[k] == inserted;
            if (is_new)
                new_index = k;
            order += is_new ? 'N' : (slot.objects[k]->z_on_ground ? 'g' : 's');
        }
        EXPECT_EQ(order, c.after);
        for (size_t k = 0; k < slot.objects.size(); ++k)
        {
            const float expected = k >= new_index ? slot.depth_of_index(static_cast<int>(k)) : UNSET_DEPTH;
            EXPECT_FLOAT_EQ(slot.objects[k]->depth, expected) << "index " << k;
        }
    }
}

TEST_F(TileSlotTest, BlockingAndTypeQueriesLookAtEveryObject)
{
    EXPECT_FALSE(slot.has_blocking_object());
    EXPECT_FALSE(slot.has_object_of_type(Object_Entity));

    GameObject* trap = make(Object_Hazard, true);
    trap->walkable = true;
    GameObject* chest = make(Object_TreasureChest);
    chest->walkable = true;
    slot.push(trap, true);
    slot.push(chest, true);
    EXPECT_FALSE(slot.has_blocking_object());
    EXPECT_TRUE(slot.has_object_of_type(Object_TreasureChest));
    EXPECT_TRUE(slot.has_object_of_type(Object_Hazard));
    EXPECT_FALSE(slot.has_object_of_type(Object_TeleportPad));

    chest->walkable = false;
    EXPECT_TRUE(slot.has_blocking_object());
}
