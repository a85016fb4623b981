/*
 * Checks three jobs of Floor: dropping a creature's loot, waking sleepers near a noise and
 * unlinking an overlay object. A drop test lays out a map, places a creature by tile, calls
 * drop_creature_loot and reads the names back from that tile's object list. LootItemDatabase
 * stands in for the real item data, so the names and the number of items built are known in
 * advance. Dropped items have no owner in the fixture, unlike the scenery made by make_object, so
 * they must be released while the tiles still exist.
 */
#include "game/world/Floor.h"

#include "engine/core/Random.h"
#include "game/data/ContainerLoot.h"
#include "game/data/Database.h"
#include "game/data/EquipmentDefinition.h"
#include "game/rules/Enemy.h"
#include "game/rules/Item.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"
#include "game/world/Tile.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Builds a plain item for every name but "nothing" and "gold", and remembers what it built. Without gold and item
// definitions the loot roll makes nothing, so every drop seen comes from the creature itself.
class LootItemDatabase : public Database
{
public:
    LootItemDatabase() : Database(Database::EMPTY)
    {
        for (const char* weapon : {"sword", "axe", "mace", "spear", "dagger"})
        {
            // One definition is shared by both lists, so a change made through either is seen in
            // the other.
            auto* definition = new EquipmentDefinition();
            definition->name = weapon;
            definition->kind = 0;
            equipment.push_back(definition);
            weapons.push_back(definition);
        }
        // The waking test adds this effect by name, so the key must stay "sleeping".
        auto* sleeping = new StatusEffect();
        sleeping->name = "sleeping";
        sleeping->label = "Sleeping";
        status_effects[sleeping->name] = sleeping;
    }
    Item* create_item(const std::string& name) override
    {
        if (name == "nothing" || name == "gold")
            return nullptr;
        auto* item = new Item(ItemType_Drink);
        item->name = name;
        built.push_back(item);
        return item;
    }
    // Counts creations, including items that never reached a tile. Pointers stay here after their
    // items are released, so tests read only the size.
    std::vector<Item*> built;
};

class FloorLootTest : public FloorMapFixture
{
protected:
    // Must happen before the base destructor, which deletes the tiles and, of the objects lying on
    // them, releases only those named "death_remains".
    ~FloorLootTest() override { release_dropped(); }

    // The dropped items are the floor's: take them off their tiles and let them go.
    void release_dropped()
    {
        // Items are collected first and released after the walk, so nothing that release does can
        // disturb a list while it is being filtered.
        std::vector<GameObject*> dropped;
        for (auto& column : floor->tiles)
        {
            for (Tile* t : column)
            {
                // Scenery stays on the tile because the fixture owns it through unique_ptr;
                // releasing it here as well would free it twice. The predicate also records what
                // it removes, which works because it runs once per element.
                std::erase_if(t->objects,
                              [&dropped](GameObject* object)
                              {
                                  if (!dynamic_cast<Item*>(object))
                                      return false;
                                  dropped.push_back(object);
                                  return true;
                              });
            }
        }
        for (GameObject* item : dropped)
            item->release();
    }

    // Names come in the order of the tile's list, so tests can check drop order too.
    std::vector<std::string> names_on(int x, int y)
    {
        std::vector<std::string> names;
        for (GameObject* object : tile(x, y)->objects)
            names.push_back(object->name);
        return names;
    }

    LootItemDatabase database;
};
} // namespace

TEST_F(FloorLootTest, AnEnemyLeavesItsExtraLootOnItsOwnTile)
{
    build({"...", "..."});
    Enemy orc;
    orc.custom_loot = {"key", "nothing", "map"};
    orc.set_tile_position(2, 1);
    floor->drop_creature_loot(&orc);
    // Three names go in and two items come out: "nothing" makes a null item, which is skipped
    // without leaving a gap.
    EXPECT_EQ(names_on(2, 1), (std::vector<std::string>{"key", "map"}));
    for (GameObject* item : tile(2, 1)->objects)
    {
        EXPECT_EQ(item->tile, Orvane::Vector2<int>(2, 1));
        EXPECT_EQ(item->position, floor->tile_to_pixel_center(2, 1));
    }

    // Pets and other creatures leave no extra loot.
    Enemy pet;
    pet.kind = Creature_Pet;
    pet.custom_loot = {"bone"};
    pet.set_tile_position(0, 0);
    floor->drop_creature_loot(&pet);
    EXPECT_TRUE(tile(0, 0)->objects.empty());
}

TEST_F(FloorLootTest, LootThatFindsNoRoomIsLetGo)
{
    build({"..."});
    // Fills the tile to its limit with fixture-owned scenery, so the coming drop has no room.
    while (tile(1, 0)->objects.size() < static_cast<size_t>(TileSlot::MAX_OBJECTS))
        ASSERT_TRUE(tile(1, 0)->push(make_object(Object_Scenario), true));
    Enemy orc;
    orc.custom_loot = {"key"};
    orc.set_tile_position(1, 0);
    floor->drop_creature_loot(&orc);
    // The item is built before the lack of room is known, so the count rises although the tile is
    // unchanged.
    ASSERT_EQ(database.built.size(), 1u);
    EXPECT_EQ(names_on(1, 0).size(), static_cast<size_t>(TileSlot::MAX_OBJECTS));
    // Released, not leaked: the sanitizer build checks the rest.
    orc.set_tile_position(5, 5); // outside the grid
    floor->drop_creature_loot(&orc);
    EXPECT_EQ(database.built.size(), 2u);
}

namespace
{
// Bypasses the database, so these items are not counted in its built list.
Item* carried_item(const char* name)
{
    auto* item = new Item(ItemType_Drink);
    item->name = name;
    return item;
}

const std::vector<std::string> WEAPONS = {"sword", "axe", "mace", "spear", "dagger"};

bool is_weapon(const std::string& name)
{
    return std::find(WEAPONS.begin(), WEAPONS.end(), name) != WEAPONS.end();
}
} // namespace

TEST_F(FloorLootTest, AMonsterDropsWhatItCarriedThenSomeOfItsEquipment)
{
    build({"...", "..."});
    // The number of equipment drops is random, so several seeds are tried; the trace names the one
    // that failed.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        SCOPED_TRACE(seed);
        Orvane::random_set_seed(seed);
        Enemy thief;
        // The null in the middle must be skipped: four entries give three drops, in list order.
        thief.get_loot_items() = {carried_item("ring"), nullptr, carried_item("potion"), carried_item("scroll")};
        for (const std::string& weapon : WEAPONS)
            thief.custom_loot_equipment.push_back(new DungeonProp(Object_Item, weapon.c_str()));
        thief.set_tile_position(1, 1);
        floor->drop_creature_loot(&thief);

        EXPECT_TRUE(thief.get_loot_items().empty());
        const std::vector<std::string> names = names_on(1, 1);
        // Three carried items plus at least four weapons make seven. Stopping here also keeps
        // begin() + 3 below within the list.
        ASSERT_GE(names.size(), 7u);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
                  (std::vector<std::string>{"ring", "potion", "scroll"}));
        size_t equipment = 0;
        std::vector<std::string> seen;
        // Starts after the three carried items and stops at the first name that is not a weapon,
        // so anything dropped later is not counted.
        for (size_t i = 3; i < names.size() && is_weapon(names[i]); ++i, ++equipment)
        {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), names[i]), 0) << names[i] << " dropped twice";
            seen.push_back(names[i]);
        }
        EXPECT_GE(equipment, 4u);
        EXPECT_LE(equipment, 5u);
        for (GameObject* item : tile(1, 1)->objects)
            EXPECT_EQ(item->tile, Orvane::Vector2<int>(1, 1));
        // The records themselves stay with the monster.
        EXPECT_EQ(thief.custom_loot_equipment.size(), WEAPONS.size());
        // All seeds share one tile. Without this, the next round would check the previous round's
        // items.
        release_dropped();
    }
}

TEST_F(FloorLootTest, OnlyAMonsterGivesUpItsBelongings)
{
    build({"..."});
    Enemy pet;
    pet.kind = Creature_Pet;
    pet.get_loot_items() = {carried_item("bone")};
    pet.custom_loot_equipment.push_back(new DungeonProp(Object_Item, "sword"));
    pet.set_tile_position(0, 0);
    floor->drop_creature_loot(&pet);
    EXPECT_TRUE(tile(0, 0)->objects.empty());
    ASSERT_EQ(pet.get_loot_items().size(), 1u); // still its own, released with it
}

TEST(FloorLootSettings, OnlyABossRollsForMoreAndRicherLoot)
{
    struct Case
    {
        const char* what;
        CreatureKind kind;
        bool boss;
        bool richer;
    };
    // The last row shows that being a boss is not enough: the creature must also be of the enemy
    // kind.
    const Case cases[] = {
        {"a boss", Creature_Enemy, true, true},
        {"a common monster", Creature_Enemy, false, false},
        {"a pet made from a boss", Creature_Pet, true, false},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        Enemy creature;
        creature.kind = item.kind;
        creature.is_boss = item.boss;
        Orvane::random_set_seed(7);
        std::vector<int> maxima;
        // The checks below want the exact lowest and highest maximum, 3 and 6 for a boss, so many
        // rolls are needed for both to turn up.
        for (int roll = 0; roll < 200; ++roll)
        {
            const LootSettings settings = Floor::creature_loot_settings(&creature);
            EXPECT_EQ(settings.min_count, item.richer ? 4 : 0);
            EXPECT_EQ(settings.rich, item.richer);
            EXPECT_TRUE(settings.gold && settings.equipment && settings.books);
            maxima.push_back(settings.max_count);
        }
        const auto [low, high] = std::minmax_element(maxima.begin(), maxima.end());
        EXPECT_EQ(*low, item.richer ? 3 : -1);
        EXPECT_EQ(*high, item.richer ? 6 : -1);
    }
    // A null creature is accepted and gets the same maximum as a common monster.
    EXPECT_EQ(Floor::creature_loot_settings(nullptr).max_count, -1);
}

TEST_F(FloorLootTest, AFullTileLetsEveryDropGoAndStillEmptiesTheCarriedList)
{
    build({"..."});
    while (tile(1, 0)->objects.size() < static_cast<size_t>(TileSlot::MAX_OBJECTS))
        ASSERT_TRUE(tile(1, 0)->push(make_object(Object_Scenario), true));
    Enemy thief;
    thief.get_loot_items() = {carried_item("ring"), carried_item("potion")};
    thief.custom_loot_equipment.push_back(new DungeonProp(Object_Item, "sword"));
    thief.set_tile_position(1, 0);
    floor->drop_creature_loot(&thief);
    // The list is emptied even when nothing lands, so the thief keeps no pointers to items already
    // let go.
    EXPECT_TRUE(thief.get_loot_items().empty());
    for (GameObject* object : tile(1, 0)->objects)
        EXPECT_EQ(object->type, Object_Scenario);
    // The sanitizer build reports the items if they were neither stacked nor released.
}

TEST_F(FloorLootTest, SleepersWithinFiveTilesWake)
{
    // With the noise at (6, 6) on a 13 by 13 map, five tiles each way covers 1 to 11, leaving a
    // ring at 0 and 12 that must stay asleep.
    build(std::vector<std::string>(13, std::string(13, '.')));
    const Orvane::Vector2<int> noise(6, 6);
    struct Case
    {
        Orvane::Vector2<int> at;
        CreatureKind kind;
        bool wakes;
    };
    // The reach is a square, not a circle: (11, 11) is about seven tiles away in a straight line,
    // yet it wakes. Pets wake like enemies.
    const std::vector<Case> cases = {
        {{11, 6}, Creature_Enemy, true}, {{1, 6}, Creature_Enemy, true},  {{6, 11}, Creature_Enemy, true},
        {{6, 1}, Creature_Enemy, true},  {{11, 11}, Creature_Pet, true},  {{1, 1}, Creature_Pet, true},
        {{12, 6}, Creature_Enemy, false}, {{0, 6}, Creature_Enemy, false}, {{6, 12}, Creature_Pet, false},
        {{6, 0}, Creature_Enemy, false},  {{12, 12}, Creature_Enemy, false},
    };
    std::vector<std::unique_ptr<Enemy>> sleepers;
    for (const Case& c : cases)
    {
        sleepers.push_back(std::make_unique<Enemy>("orc"));
        Enemy* sleeper = sleepers.back().get();
        // The unique_ptr owns the sleeper, so nothing else may delete it.
        sleeper->auto_delete = false;
        sleeper->kind = c.kind;
        sleeper->add_status_effect("sleeping", -1);
        // Without this, a sleeper that never fell asleep would pass as woken.
        ASSERT_TRUE(sleeper->is_asleep());
        tile(c.at)->occupant = sleeper;
    }
    floor->wake_creatures_near(noise);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(sleepers[i]->is_asleep(), !cases[i].wakes)
            << "at (" << cases[i].at.x << ", " << cases[i].at.y << ")";
        // The sleepers die with this test body, before the floor does, so no tile may keep
        // pointing at them.
        tile(cases[i].at)->occupant = nullptr;
    }
    // Near a corner the square is cut at the borders, not wrapped or overrun.
    floor->wake_creatures_near(Orvane::Vector2<int>(0, 0));
}

TEST_F(FloorLootTest, AnOverlayObjectIsUnlinkedButNotReleased)
{
    build({"."});
    GameObject* arrow = make_object(Object_Entity);
    GameObject* other = make_object(Object_Entity);
    arrow->add_listener(floor.get());
    // The arrow is listed twice, on both sides of the other object, to show that one call removes
    // every entry and keeps the rest.
    floor->overlay_objects = {arrow, other, arrow};
    floor->remove_overlay_object(arrow);
    EXPECT_EQ(floor->overlay_objects, (std::vector<Orvane::Object2d*>{other}));
    const auto& listeners = arrow->get_listeners();
    EXPECT_EQ(std::count(listeners.begin(), listeners.end(), floor.get()), 0);
    EXPECT_FALSE(arrow->released);
    // The fixture frees its objects before the floor and does not clear this list itself, so the
    // floor would otherwise be destroyed holding a dangling pointer.
    floor->overlay_objects.clear();
}
