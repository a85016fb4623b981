#include "game/world/Floor.h"

#include "game/data/Database.h"
#include "game/rules/Enemy.h"
#include "game/rules/Item.h"
#include "game/world/Tile.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Builds a plain item for every name but "nothing", and remembers what it built.
class ItemDatabase : public Database
{
public:
    ItemDatabase() : Database(Database::EMPTY) {}
    Item* create_item(const std::string& name) override
    {
        if (name == "nothing")
            return nullptr;
        auto* item = new Item(ItemType_Drink);
        item->name = name;
        built.push_back(item);
        return item;
    }
    std::vector<Item*> built;
};

class FloorLootTest : public FloorMapFixture
{
protected:
    ~FloorLootTest() override
    {
        // The dropped items are the floor's: take them off their tiles and let them go.
        std::vector<GameObject*> dropped;
        for (auto& column : floor->tiles)
        {
            for (Tile* t : column)
            {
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

    std::vector<std::string> names_on(int x, int y)
    {
        std::vector<std::string> names;
        for (GameObject* object : tile(x, y)->objects)
            names.push_back(object->name);
        return names;
    }

    ItemDatabase database;
};
} // namespace

TEST_F(FloorLootTest, AnEnemyLeavesItsExtraLootOnItsOwnTile)
{
    build({"...", "..."});
    Enemy orc;
    orc.custom_loot = {"key", "nothing", "map"};
    orc.set_tile_position(2, 1);
    floor->drop_creature_loot(&orc);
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
    while (tile(1, 0)->objects.size() < static_cast<size_t>(TileSlot::MAX_OBJECTS))
        ASSERT_TRUE(tile(1, 0)->push(make_object(Object_Scenario), true));
    Enemy orc;
    orc.custom_loot = {"key"};
    orc.set_tile_position(1, 0);
    floor->drop_creature_loot(&orc);
    ASSERT_EQ(database.built.size(), 1u);
    EXPECT_EQ(names_on(1, 0).size(), static_cast<size_t>(TileSlot::MAX_OBJECTS));
    // Released, not leaked: the sanitizer build checks the rest.
    orc.set_tile_position(5, 5); // outside the grid
    floor->drop_creature_loot(&orc);
    EXPECT_EQ(database.built.size(), 2u);
}
