/*
 * These tests check an enemy's experience value, what it writes to and reads back from its save
 * record, and what its loot accessors hand out. The save tests run a record through fill_prop and
 * update_from_prop on separate enemies, so a value that is equal at the end has passed through the
 * record. Their fixture installs a database holding the "sleeping" effect before a test body makes
 * an enemy. Damaged records are built by hand, pair by pair, to show that stored counts do not
 * decide how much is read.
 */
#include "game/rules/Enemy.h"

#include "game/data/Database.h"
#include "game/rules/Item.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "tests/game/rules/CreatureFixture.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

    // Nothing passes this floor to the rat or the creatures below; constructing it is enough for
    // experience_value() to find it.
    Floor floor;
    EXPECT_EQ(rat.experience_value(), 25); // a floor without a descriptor
    FloorDescriptor descriptor;
    descriptor.floor_number = 2;
    // The creatures read the floor number through this pointer, which refers to a local, so it has
    // to be taken back before the test ends.
    floor.descriptor = &descriptor;
    struct WorthCase
    {
        CreatureKind kind;
        bool boss;
        int worth;
    };
    // On floor 2 the base is 75, three times the 25 of the first floor. A boss is worth seven
    // times that, 525, but just when its kind is Creature_Enemy: a pet with is_boss set stays at
    // 75.
    for (const WorthCase& c : {WorthCase{Creature_Enemy, false, 75}, WorthCase{Creature_Enemy, true, 525},
                               WorthCase{Creature_Pet, true, 75}, WorthCase{Creature_Pet, false, 75}})
    {
        Enemy creature;
        creature.kind = c.kind;
        creature.is_boss = c.boss;
        EXPECT_EQ(creature.experience_value(), c.worth) << c.kind << " boss " << c.boss;
    }
    // The descriptor is declared after the floor and so is destroyed before it. Without this line
    // the floor's destructor would run with a dangling pointer.
    floor.descriptor = nullptr;
}

// ---- The save record

namespace
{
// Gives the save tests creature art, needed for icons with named sprites, and a database that
// knows the "sleeping" effect.
class EnemySaveTest : public CreatureArtFixture
{
protected:
    EnemySaveTest()
    {
        Database::instance = &database;
        auto* sleeping = new StatusEffect();
        sleeping->name = "sleeping";
        database.status_effects[sleeping->name] = sleeping;
    }

    // Looks at the icons on display and not at the effect itself, so a test can check the two
    // separately: is_asleep() answers for the effect.
    static bool shows_sleeping(const LiveObject& creature)
    {
        return std::any_of(creature.tip_icons.begin(), creature.tip_icons.end(),
                           [](const TipIcon* icon) { return icon->sprite->get_area_name() == "sleeping"; });
    }

    // Builds one saved piece of equipment. Pairs are added in the order given, which matters
    // because the tests compare keys and values by index. The record is made with new and goes
    // into an enemy's custom_loot_equipment; the tests do not delete it themselves.
    static DungeonProp* equipment_record(const char* record_name, std::vector<std::pair<const char*, const char*>> pairs)
    {
        auto* record = new DungeonProp(Object_Item, record_name);
        for (const auto& [key, value] : pairs)
            record->add(key, value);
        return record;
    }

    Database database{Database::EMPTY};
};
} // namespace

TEST_F(EnemySaveTest, EveryKeyComesBackAndARestoredSleeperShowsItsIcon)
{
    Enemy saved("orc");
    saved.is_boss = true;
    saved.is_ghost = true;
    saved.custom_loot = {"key", "map"};
    // The empty value of "ench" has to survive as a pair of its own. If it were dropped, keys and
    // values would come back one entry short.
    saved.custom_loot_equipment.push_back(equipment_record("sword", {{"power", "12"}, {"ench", ""}}));
    // A record without pairs must still come back as a record, with its name and empty lists.
    saved.custom_loot_equipment.push_back(equipment_record("cap", {}));
    saved.has_introduction = true;
    saved.talk_key = "ORC_INTRO";
    saved.add_status_effect("sleeping", -1);
    DungeonProp record(Object_Entity, "orc");
    saved.fill_prop(record);

    Enemy restored("orc");
    // Sleep is cleared first, so the sleep found after the restore can only have come from the
    // record.
    restored.remove_status_effect("sleeping");
    restored.update_from_prop(record);
    EXPECT_TRUE(restored.is_boss);
    EXPECT_TRUE(restored.is_ghost);
    EXPECT_EQ(restored.custom_loot, saved.custom_loot);
    // The lines below index into the list, so a wrong size has to stop the test here.
    ASSERT_EQ(restored.custom_loot_equipment.size(), 2u);
    EXPECT_EQ(restored.custom_loot_equipment[0]->name, "sword");
    EXPECT_EQ(restored.custom_loot_equipment[0]->keys, (std::vector<std::string>{"power", "ench"}));
    EXPECT_EQ(restored.custom_loot_equipment[0]->values, (std::vector<std::string>{"12", ""}));
    EXPECT_EQ(restored.custom_loot_equipment[1]->name, "cap");
    EXPECT_TRUE(restored.custom_loot_equipment[1]->keys.empty());
    EXPECT_TRUE(restored.has_introduction);
    EXPECT_EQ(restored.talk_key, "ORC_INTRO");
    EXPECT_TRUE(restored.is_asleep());
    EXPECT_TRUE(shows_sleeping(restored));

    // A common, awake enemy writes no optional keys and loses a sleeping icon it showed.
    Enemy common("rat");
    common.remove_status_effect("sleeping");
    DungeonProp plain(Object_Entity, "rat");
    common.fill_prop(plain);
    std::string value;
    // Unlike the optional keys below, is_boss is written even when false, as "0".
    EXPECT_TRUE(plain.get_string("is_boss", value));
    EXPECT_EQ(value, "0");
    for (const char* key : {"is_ghost", "custom_loot", "custom_loot_equipment", "introduction_talk"})
        EXPECT_FALSE(plain.get_string(key, value)) << key;
    Enemy woken("rat");
    woken.show_status_icon(-1, 1);
    woken.update_from_prop(plain);
    EXPECT_FALSE(shows_sleeping(woken));
    EXPECT_FALSE(woken.is_boss);
}

TEST_F(EnemySaveTest, CountsFromADamagedRecordAreBoundByThePairsItHolds)
{
    // One damaged record and the sizes expected after reading it. The pair count of the first
    // record is compared just when at least one record is expected.
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> pairs;
        size_t loot;
        size_t records;
        size_t first_record_pairs;
    };
    // A count is an upper limit and the pairs present decide the rest: 2000000000 items with one
    // custom_loot_item0 gives one item. Negative counts and text read as zero. An index without a
    // name is skipped and not kept as a blank: with a count of 2 and just cle_1_name, "cap"
    // becomes element 0 of a list of one.
    const Case cases[] = {
        {"huge loot count", {{"custom_loot", "2000000000"}, {"custom_loot_item0", "key"}}, 1, 0, 0},
        {"negative loot count", {{"custom_loot", "-5"}, {"custom_loot_item0", "key"}}, 0, 0, 0},
        {"huge record and pair counts",
         {{"custom_loot_equipment", "999999999"},
          {"cle_0_name", "sword"},
          {"cle_0_props_count", "2147483647"},
          {"cle_0_prop0", "power"},
          {"cle_0_value0", "3"}},
         0, 1, 1},
        {"a record without its name", {{"custom_loot_equipment", "2"}, {"cle_1_name", "cap"}}, 0, 1, 0},
        {"a negative pair count", {{"custom_loot_equipment", "1"}, {"cle_0_name", "cap"}, {"cle_0_props_count", "-1"}},
         0, 1, 0},
        {"text for counts", {{"custom_loot", "many"}, {"custom_loot_equipment", "x"}}, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DungeonProp record(Object_Entity, "orc");
        for (const auto& [key, value] : c.pairs)
            record.add(key, value);
        Enemy enemy("orc");
        enemy.update_from_prop(record);
        EXPECT_EQ(enemy.custom_loot.size(), c.loot);
        ASSERT_EQ(enemy.custom_loot_equipment.size(), c.records);
        if (c.records > 0)
        {
            EXPECT_EQ(enemy.custom_loot_equipment[0]->keys.size(), c.first_record_pairs);
        }
    }
}

TEST_F(EnemySaveTest, TheLootAccessorsHandOutTheListsAndCopiesOfTheRecords)
{
    Enemy enemy("orc");
    enemy.custom_loot = {"key"};
    enemy.custom_loot_equipment.push_back(equipment_record("sword", {{"power", "12"}}));
    auto* stolen = new Item(ItemType_Regular);
    enemy.stolen_items.push_back(stolen);

    EXPECT_EQ(enemy.get_loot_names(), std::vector<std::string>{"key"});
    // The floor takes the stolen items and empties the list.
    std::vector<Item*>& items = enemy.get_loot_items();
    ASSERT_EQ(items.size(), 1u);
    // get_loot_items() returns a reference to the enemy's own list, so clearing it here empties
    // stolen_items as well.
    items.clear();
    EXPECT_TRUE(enemy.stolen_items.empty());
    // Released after the list has let go of it, so the enemy keeps no pointer to a released item.
    stolen->release();

    std::vector<DungeonProp*> copy = enemy.get_loot_equipment();
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_NE(copy[0], enemy.custom_loot_equipment[0]);
    // Adding a pair to the copy leaves the enemy's record at one key, so the pair lists are copied
    // too and not shared.
    copy[0]->add("ench", "1");
    EXPECT_EQ(enemy.custom_loot_equipment[0]->keys.size(), 1u);
    // The vector holds plain pointers to new records, and whoever asked for them has to delete
    // them.
    for (DungeonProp* record : copy)
        delete record;
}
