/*
 * Checks how a door opens, closes and survives a save. One group of tests drives set_open on a
 * door standing in a small map and looks at its flags, its image name and the log. The other
 * writes a door into a DungeonProp with fill_prop, or fills such a record by hand, and restores a
 * second door from it with update_from_prop. Keys inserted in a puzzle door are saved by name, so
 * restoring them goes through the database, which is replaced here by one that records the names
 * requested.
 */
#include "game/world/Door.h"
#include "game/data/Database.h"
#include "game/data/ItemDefinition.h"
#include "game/gui/AdventureLog.h"
#include "game/rules/Item.h"
#include "game/world/DungeonProp.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A database that makes a plain item of any name but "unknown", and counts what it was asked for.
class KeyDatabase : public Database
{
public:
    // The phrase is stored without a full stop, while the log line expected below ends with one.
    KeyDatabase() : Database(Database::EMPTY) { dictionary[Door::LOG_BLOCKED] = {"Something is in the way"}; }
    Item* create_item(const std::string& item_name) override
    {
        // Noted before the name is judged, so a lookup that yields null still shows up in asked.
        asked.push_back(item_name);
        if (item_name == "unknown")
            return nullptr;
        Item* item = new Item(ItemType_Key);
        item->name = item_name;
        return item;
    }

    std::vector<std::string> asked;
};

class DoorTest : public FloorMapFixture
{
protected:
    DoorTest()
    {
        // The door stands at column 2, row 1, between two floor tiles, and starts out open; the
        // tests below rely on that.
        build({
            "#####",
            "#.O.#",
            "#####",
        });
        door = static_cast<Door*>(tile(find('O'))->door);
    }

    // The record's pairs as "key=value", in order.
    static std::vector<std::string> pairs_of(const DungeonProp& prop)
    {
        std::vector<std::string> pairs;
        // keys and values run in parallel: entry i of one belongs to entry i of the other.
        for (size_t i = 0; i < prop.keys.size(); ++i)
            pairs.push_back(prop.keys[i] + "=" + prop.values[i]);
        return pairs;
    }

    // A fresh closed door restored from `prop`.
    std::unique_ptr<Door> restored(const DungeonProp& prop)
    {
        // The new door starts with the same two image names as the saved one, so the image checks
        // depend on its open state alone.
        auto fresh = std::make_unique<Door>(SHEET, "door", "door_open", 0.5f);
        fresh->update_from_prop(prop);
        return fresh;
    }

    // The door is handed neither the database nor the log, yet its lookups and its messages arrive
    // here, so both have to exist while doors are in use.
    KeyDatabase database;
    AdventureLog adventure_log;
    Door* door = nullptr;
};

TEST_F(DoorTest, ClosingAnOccupiedDoorwayIsRefusedWithOneWhiteLineAndAForcedCloseWorks)
{
    GameObject* creature = make_object(Object_Entity, false);
    tile(find('O'))->occupant = creature;

    // A return value of true means the change was refused: the door stays open and walkable. The
    // second argument forces the close despite the occupant.
    EXPECT_TRUE(door->set_open(false, false, false));
    EXPECT_TRUE(door->open);
    EXPECT_TRUE(door->walkable);
    ASSERT_EQ(adventure_log.get_lines().size(), 1u);
    EXPECT_EQ(adventure_log.get_lines()[0].text, "Something is in the way.");
    EXPECT_EQ(adventure_log.get_lines()[0].color, Orvane::Color(255, 255, 255, 255));

    EXPECT_FALSE(door->set_open(false, true, false));
    EXPECT_FALSE(door->open);
    EXPECT_FALSE(door->walkable);
    EXPECT_EQ(door->get_area_name(), "door");
    // Still the one line from the refusal, so the forced close said nothing.
    EXPECT_EQ(adventure_log.get_lines().size(), 1u);

    // Opening is never refused, occupant or not.
    EXPECT_FALSE(door->set_open(true, false, false));
    EXPECT_TRUE(door->open);
    EXPECT_EQ(door->get_area_name(), "door_open");
}

TEST_F(DoorTest, AFreeDoorwayClosesAndBlocksTheTile)
{
    EXPECT_FALSE(door->set_open(false, false, false));
    EXPECT_FALSE(door->open);
    EXPECT_FALSE(floor->is_walkable(door->tile.x, door->tile.y, nullptr));
    EXPECT_TRUE(adventure_log.get_lines().empty());
}

TEST_F(DoorTest, OpenAndLockedFlagsAreRestoredFromTheirValues)
{
    struct Case
    {
        const char* open;   // null: no pair
        const char* locked; // null: no pair
        bool expect_open;
        bool expect_locked;
    };
    // The two flags are read differently: "2" leaves a door closed when given for open, but locks
    // it when given for locked.
    const Case CASES[] = {
        {"1", "0", true, false},
        {"0", "1", false, true},
        {nullptr, "2", false, true},  // any value but 0 locks
        {"2", nullptr, false, false}, // only 1 opens
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::string(c.open ? c.open : "-") + " " + (c.locked ? c.locked : "-"));
        DungeonProp prop(Object_Door, "Door");
        // A null leaves the pair out of the record altogether, which is a different case from a
        // pair with an empty value.
        if (c.open)
            prop.add("open", c.open);
        if (c.locked)
            prop.add("locked", c.locked);
        std::unique_ptr<Door> fresh = restored(prop);
        EXPECT_EQ(fresh->open, c.expect_open);
        EXPECT_EQ(fresh->walkable, c.expect_open);
        EXPECT_EQ(fresh->locked, c.expect_locked);
        EXPECT_EQ(fresh->get_area_name(), c.expect_open ? "door_open" : "door");
    }
}

TEST_F(DoorTest, APuzzleDoorSavesItsKeysInOrderAndRestoresBothLists)
{
    door->locked = true;
    door->key_names =
        std::make_unique<std::vector<std::string>>(std::vector<std::string>{"Red Key", "Blue Key", "Green Key"});
    Item* inserted = new Item(ItemType_Key);
    inserted->name = "Blue Key";
    // The number is the key's place in key_names: "Blue Key" sits at index 1. In the record it
    // follows the name, as "Blue Key:1".
    door->inserted_keys.emplace_back(1, inserted);

    DungeonProp prop(Object_Door, "Door");
    door->fill_prop(prop);
    // The comparison covers the order of the pairs as well as their contents. The required names
    // come first, then the keys already inserted, each list preceded by its count.
    EXPECT_EQ(pairs_of(prop), (std::vector<std::string>{
                                  "door_img=door",
                                  "door_open=door_open",
                                  "open=1",
                                  "locked=1",
                                  "puzzle=1",
                                  "puzzle_count=3",
                                  "key0=Red Key",
                                  "key1=Blue Key",
                                  "key2=Green Key",
                                  "key_item_count=1",
                                  "keyitem0=Blue Key:1",
                              }));
    EXPECT_EQ(prop.tile, door->tile);

    std::unique_ptr<Door> fresh = restored(prop);
    // key_names is a pointer that may be null, so the test stops here rather than dereference it.
    ASSERT_TRUE(fresh->key_names);
    EXPECT_EQ(*fresh->key_names, *door->key_names);
    ASSERT_EQ(fresh->inserted_keys.size(), 1u);
    EXPECT_EQ(fresh->inserted_keys[0].first, 1);
    EXPECT_EQ(fresh->inserted_keys[0].second->get_name(), "Blue Key");
    EXPECT_TRUE(fresh->open);
    EXPECT_TRUE(fresh->locked);
}

TEST_F(DoorTest, APlainDoorSavesNoPuzzleCount)
{
    DungeonProp prop(Object_Door, "Door");
    door->fill_prop(prop);
    // With key_names null, puzzle is 0 and puzzle_count is left out, while key_item_count is
    // written even when it is 0.
    EXPECT_EQ(pairs_of(prop), (std::vector<std::string>{
                                  "door_img=door",
                                  "door_open=door_open",
                                  "open=1",
                                  "locked=0",
                                  "puzzle=0",
                                  "key_item_count=0",
                              }));
    // A door that is no puzzle comes back with a null list, not an empty one.
    EXPECT_FALSE(restored(prop)->key_names);
}

TEST_F(DoorTest, DamagedKeyItemEntriesAreSkipped)
{
    DungeonProp prop(Object_Door, "Door");
    // Five entries are claimed. Entry 0 has no colon, entry 1 has one too many, entry 2 is well
    // formed but names an item the database can't make, entry 3 is absent, and entry 4 is good.
    // Reading has to go on past each of the bad ones to reach it.
    prop.add("key_item_count", "5");
    prop.add("keyitem0", "no colon");
    prop.add("keyitem1", "a:b:c");
    prop.add("keyitem2", "unknown:0");
    prop.add("keyitem4", "Gold Key:2");
    std::unique_ptr<Door> fresh = restored(prop);
    ASSERT_EQ(fresh->inserted_keys.size(), 1u);
    EXPECT_EQ(fresh->inserted_keys[0].first, 2);
    EXPECT_EQ(fresh->inserted_keys[0].second->get_name(), "Gold Key");
    // The two malformed entries never get as far as a lookup; "unknown" does, and is dropped
    // because null comes back.
    EXPECT_EQ(database.asked, (std::vector<std::string>{"unknown", "Gold Key"}));
}

// Counts come from a save file; a huge one must not keep the reader looping past the pairs the record holds.
TEST_F(DoorTest, CountsBeyondThePairsOfTheRecordAreCutToThem)
{
    DungeonProp prop(Object_Door, "Door");
    prop.add("puzzle", "1");
    // This is the largest 32-bit signed integer, and the key_item_count below is one more than
    // that, so one count fits an int and the other doesn't.
    prop.add("puzzle_count", "2147483647");
    prop.add("key0", "Red Key");
    prop.add("key_item_count", "2147483648");
    prop.add("keyitem0", "Red Key:0");
    std::unique_ptr<Door> fresh = restored(prop);
    ASSERT_TRUE(fresh->key_names);
    EXPECT_EQ(*fresh->key_names, std::vector<std::string>{"Red Key"});
    EXPECT_EQ(fresh->inserted_keys.size(), 1u);
    // The five pairs are the ones added above, the two counts included. That number is the limit a
    // claimed count is cut to.
    EXPECT_TRUE(log_lines().has("1:Door Door claims 2147483647 entries for puzzle_count but holds only 5 pairs"));
}
} // namespace

// The record carries just the key's name and its place, so the type, label and price checked at
// the end have to come from the item definition, looked up again by name.
TEST_F(DoorTest, AKeyMadeFromTheContentComesBackAsTheSameKey)
{
    Database content(Database::EMPTY); // the real item factory, in place of the recording one
    auto* blue = new ItemDefinition();
    blue->name = "Blue Key";
    blue->label = "Blue";
    blue->item_type = ItemType_Key;
    blue->cost = Gold(25);
    content.items.push_back(blue);
    door->locked = true;
    door->key_names = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"Red Key", "Blue Key"});
    // Made by the same factory that restoring will use, so the saved and the restored key share
    // one definition.
    door->inserted_keys.emplace_back(1, content.create_item("Blue Key"));

    DungeonProp prop(Object_Door, "Door");
    door->fill_prop(prop);
    std::unique_ptr<Door> fresh = restored(prop);
    ASSERT_EQ(fresh->inserted_keys.size(), 1u);
    EXPECT_EQ(fresh->inserted_keys[0].first, 1);
    const Item* key = fresh->inserted_keys[0].second;
    EXPECT_EQ(key->type, ItemType_Key);
    EXPECT_EQ(key->get_name(), "Blue Key");
    EXPECT_EQ(key->label, "Blue");
    EXPECT_EQ(key->price.get_amount(), 25);
}
