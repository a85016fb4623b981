#include "game/world/GameObject.h"
#include "engine/core/ResourceManager.h"
#include "game/world/DungeonProp.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace Murkhollow;

namespace
{
// Stands for the map objects: saves one key of its own after the base part and reads it back whatever the base
// part did, as every subclass must.
class ChargedObject : public GameObject
{
public:
    explicit ChargedObject(ObjectType object_type = Object_Shrine) : GameObject(object_type) {}

    void fill_prop(DungeonProp& out) override
    {
        GameObject::fill_prop(out);
        out.add("charges", std::to_string(charges).c_str());
    }
    void update_from_prop(const DungeonProp& prop) override
    {
        GameObject::update_from_prop(prop);
        prop.get_int("charges", charges);
    }

    int charges = 0;
};

// Tells the test when it is destroyed, so that deleting through the second base can be checked to reach the whole
// object.
class WatchedObject : public GameObject
{
public:
    explicit WatchedObject(bool& destroyed_flag) : GameObject(Object_Decor), destroyed(destroyed_flag) {}
    ~WatchedObject() override { destroyed = true; }

    bool& destroyed;
};
} // namespace

class GameObjectTest : public TestSupport::PlatformFixture
{
};

TEST_F(GameObjectTest, NewObjectHasItsDefaultsWithoutAWindow)
{
    GameObject hazard(Object_Hazard);
    EXPECT_EQ(hazard.name, "Unknown GameObject");
    EXPECT_EQ(hazard.label, "Unknown GameObject");
    EXPECT_EQ(hazard.type, Object_Hazard);
    EXPECT_EQ(hazard.get_tile_position(), Orvane::Vector2<int>(0, 0));
    EXPECT_EQ(hazard.get_tile_size(), Orvane::Vector2<int>(1, 1));
    EXPECT_FALSE(hazard.is_walkable());
    EXPECT_TRUE(hazard.is_interactive());
    EXPECT_TRUE(hazard.cast_shadow);
    EXPECT_FALSE(hazard.z_on_ground);
    EXPECT_FALSE(hazard.counting);

    // Without graphics, asking for an image that cannot be loaded only logs, with or without a resource manager.
    hazard.set_sprite("no_such_sheet", "spikes");
    {
        Orvane::ResourceManager resources;
        hazard.set_sprite("no_such_sheet", "spikes");
        hazard.set_texture("no_such_texture");
    }
    EXPECT_TRUE(logger.has("0:Unable to find sprite Sheet no_such_sheet"));
    EXPECT_EQ(hazard.get_texture(), nullptr);
    hazard.draw();
}

TEST_F(GameObjectTest, TurnCounterRunsOnlyOnceStartedAndStopsAtZero)
{
    GameObject object(Object_Scenario);
    object.turns_left = 7;
    object.end_turn();
    EXPECT_EQ(object.turns_left, 7);

    object.set_turn_counter(2);
    for (int expected : {1, 0, 0})
    {
        object.end_turn();
        EXPECT_EQ(object.turns_left, expected);
    }
    EXPECT_TRUE(object.counting);

    // A counter started below zero ends at zero, and the lowest int does not overflow on the way.
    object.set_turn_counter(INT_MIN);
    object.end_turn();
    EXPECT_EQ(object.turns_left, 0);
    EXPECT_EQ(object.turn_state(), TurnDependent::TURN_DONE);
}

TEST_F(GameObjectTest, SavedObjectRestoresIntoAFreshOneOfTheSameType)
{
    ChargedObject saved;
    saved.name = "shrine_of_fire";
    saved.set_tile_position(12, 34);
    saved.charges = 3;
    DungeonProp record(Object_Unknown, "");
    saved.fill_prop(record);
    EXPECT_EQ(record.type, Object_Shrine);

    ChargedObject restored;
    restored.update_from_prop(record);
    EXPECT_EQ(restored.name, "shrine_of_fire");
    EXPECT_EQ(restored.get_tile_position(), Orvane::Vector2<int>(12, 34));
    EXPECT_EQ(restored.charges, 3);
    for (const std::string& line : logger.lines)
        EXPECT_NE(line.rfind("0:", 0), 0u) << line;
}

TEST_F(GameObjectTest, RecordOfAnotherTypeRestoresNoBasePartButSubclassKeys)
{
    DungeonProp record(Object_Door, "door");
    record.tile = Orvane::Vector2<int>(5, 6);
    record.add("charges", "4");

    ChargedObject object;
    const std::size_t lines_before = logger.lines.size();
    object.update_from_prop(record);

    ASSERT_EQ(logger.lines.size(), lines_before + 1);
    EXPECT_EQ(logger.lines.back(), "0:Mismatch updating GameObject (Unknown GameObject) with dungeonProp (door)");
    EXPECT_EQ(object.get_tile_position(), Orvane::Vector2<int>(0, 0));
    EXPECT_EQ(object.name, "Unknown GameObject");
    EXPECT_EQ(object.charges, 4);
}

TEST_F(GameObjectTest, DeletingThroughTheTurnTakerDeletesTheWholeObject)
{
    bool destroyed = false;
    auto* object = new WatchedObject(destroyed);
    object->name = "a name long enough to live on the heap, so a partial delete leaks";
    TurnDependent* turn_taker = object;
    EXPECT_NE(static_cast<void*>(turn_taker), static_cast<void*>(object)); // the second base sits at an offset
    delete turn_taker;
    EXPECT_TRUE(destroyed);
}
