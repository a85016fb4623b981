/*
 * Checks what items do to a live floor: a thrown item settles on a tile, and bait turns an enemy
 * into a pet. Taming runs from Bait::use to the database, which makes the pet, and then the pet
 * takes the enemy's tile, its place in the floor's lists and its turn. One taming test uses a
 * recording factory to see what is asked for, the other the real factories. Pets must be released
 * before the floor's tiles go.
 */
#include "game/rules/Bait.h"

#include "engine/graphics/Font.h"
#include "game/data/Database.h"
#include "game/data/EntityDefinition.h"
#include "game/data/ItemDefinition.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Pet.h"
#include "game/rules/RunEvents.h"
#include "game/rules/TurnHandler.h"
#include "support/GuiTestResources.h"
#include "support/RecordingRunEvents.h"
#include "support/ResourceFakes.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Murkhollow;

namespace
{
// A bare database whose pet factory makes a pet of any "pet_" name and records what it was asked for.
class PetDatabase : public Database
{
public:
    PetDatabase() : Database(Database::EMPTY) {}
    // Notes the name and level before judging the name, so a request that gets null can be read as
    // well. The stats and the equipment are ignored.
    LiveObject* create_pet_by_name(const std::string& name, EntityStats*, EntityEquipment*, int level) override
    {
        asked_name = name;
        asked_level = level;
        // rfind from position 0 can match only at the very start, so this tests for the prefix
        // "pet_".
        if (name.rfind("pet_", 0) != 0)
            return nullptr;
        made = new LiveObject(Creature_Pet);
        made->name = name;
        made->label = "Rat";
        return made;
    }

    std::string asked_name;
    int asked_level = 0;
    // The last pet made, or null if none was; the fixture releases it at the end.
    LiveObject* made = nullptr;
};

// A small room on the live floor, and what the rules tell the player.
class ItemOnFloorTest : public FloorMapFixture
{
protected:
    ItemOnFloorTest()
    {
        auto* blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_sheet(resources, "shadow", {{"shadow", 1, 20, 8}});
        GuiTestResources::add_ui_font(resources, blocks, 9, GuiTestResources::BLOCK * 10.0f, GuiTestResources::BLOCK);
        // Three open cells, x from 1 to 3 in row 1, with walls around them; the tests use (2, 1)
        // and (3, 1).
        build({
            "#####",
            "#...#",
            "#####",
        });
    }
    // A derived destructor's body runs before the base's, so the floor is still whole here. The
    // pointer is null in tests that never ask this database for a pet.
    ~ItemOnFloorTest() override
    {
        // Whatever is still on the floor goes before the floor's tiles do.
        if (database.made != nullptr)
            database.made->release();
    }

    PetDatabase database;
    TestSupport::RecordingRunEvents events;
};
} // namespace

TEST_F(ItemOnFloorTest, AThrownItemLandsOnItsTileAfterItsHolderLetGo)
{
    auto* dagger = new Item(ItemType_Regular);
    dagger->throw_able = dagger->throw_ground = true;
    WatchingReference holder;
    dagger->add_listener(&holder);
    dagger->place_on_floor(2, 1);
    // The holder is told once, as if the item had gone, so it drops its pointer; the item itself
    // lives on and now lies on the tile.
    EXPECT_EQ(holder.told.size(), 1u);
    EXPECT_FALSE(dagger->released);
    ASSERT_EQ(tile(2, 1)->objects.size(), 1u);
    EXPECT_EQ(tile(2, 1)->objects.front(), dagger);
    EXPECT_EQ(dagger->tile, Orvane::Vector2<int>(2, 1));

    dagger->release(); // picked up again
    // Releasing the item also takes it off the tile, so no dead pointer stays in the tile's
    // objects.
    EXPECT_TRUE(tile(2, 1)->objects.empty());
}

TEST_F(ItemOnFloorTest, ATamedEnemyIsReplacedOnItsTileByItsPetTwin)
{
    auto* rat = new LiveObject(Creature_Enemy);
    rat->name = "rat";
    rat->label = "Rat";
    rat->level = 4;
    rat->set_base_stat(Stat_Hp, 40);
    // 45 % of 40 is 18, so 17 (42.5 %) is the highest whole number below it.
    rat->current_hp = 17; // just below 45 %
    rat->set_direction(Direction_Left);
    floor->add_character(rat, 3, 1);
    WatchingReference marker; // something that points at the enemy
    rat->add_listener(&marker);
    // A chance of 1 takes luck out of the test.
    Bait bait(1.0f);
    bait.label = "Meat";
    TurnHandler turns;
    turns.add_actor(rat);

    // No user is given. The enemy is gone after this call, so rat must not be touched again.
    bait.use(nullptr, rat);
    EXPECT_EQ(marker.told.size(), 1u); // the enemy is gone
    EXPECT_EQ(database.asked_name, "pet_rat");
    // One above the enemy's level 4.
    EXPECT_EQ(database.asked_level, 5);
    LiveObject* pet = database.made;
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->label, "Rat [Tamed]");
    EXPECT_EQ(tile(3, 1)->occupant, pet);
    EXPECT_EQ(pet->tile, Orvane::Vector2<int>(3, 1));
    EXPECT_EQ(pet->get_direction(), Direction_Left) << "it faces as the enemy faced";
    EXPECT_TRUE(floor->enemies.empty());
    // The pet is in one list and the enemy gone from the other; left in both places, the tile's
    // creature would be counted on two sides.
    EXPECT_EQ(floor->pets, std::vector<LiveObject*>{pet});
    EXPECT_EQ(turns.actors, std::vector<LiveObject*>{pet}) << "the pet takes the enemy's place in the turns";
    ASSERT_EQ(events.log_lines.size(), 1u);
    EXPECT_EQ(events.log_lines.back().text, "You tamed a Rat [Tamed]. He will now follow you around.");
    ASSERT_EQ(events.alerts.size(), 1u);
    EXPECT_EQ(events.alert_text(), "You tamed a Rat [Tamed]");
    EXPECT_EQ(events.alerts.back().kind, Alert_Good);
    // use does not take the bait from its stack or release it, so using it up is left to the
    // caller.
    EXPECT_EQ(bait.stack_count, 1);
    EXPECT_FALSE(bait.released);
}

TEST_F(ItemOnFloorTest, BaitFromTheContentTamesIntoARealPetOfTheNextLevel)
{
    Database content(Database::EMPTY); // the real factories, in place of the recording one
    auto* twin = new EntityDefinition();
    twin->name = "pet_rat";
    twin->label = "Rat";
    twin->kind = Creature_Pet;
    content.entities.push_back(twin);
    auto* meat = new ItemDefinition();
    meat->name = "meat";
    meat->label = "Meat";
    meat->item_type = ItemType_Bait;
    content.items.push_back(meat);

    // Made by the factory from the definition, so the cast below also checks that the bait type
    // yields a Bait and not a plain Item.
    std::unique_ptr<Item> item(content.create_item("meat"));
    auto* bait = dynamic_cast<Bait*>(item.get());
    ASSERT_NE(bait, nullptr);
    bait->tame_chance = 1.0f; // the roll always succeeds
    // Given no label here, so the "Rat" in the pet's name has to come from the definition of its
    // twin.
    auto* rat = new LiveObject(Creature_Enemy);
    rat->name = "rat";
    rat->level = 2;
    rat->set_base_stat(Stat_Hp, 40);
    rat->current_hp = 17;
    floor->add_character(rat, 3, 1);
    TurnHandler turns;
    turns.add_actor(rat);

    bait->use(nullptr, rat);
    ASSERT_EQ(floor->pets.size(), 1u);
    // The recording factory makes a plain LiveObject; the real one has to make a Pet.
    auto* pet = dynamic_cast<Pet*>(floor->pets.front());
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->name, "pet_rat");
    EXPECT_EQ(pet->label, "Rat [Tamed]");
    // Again one level above the enemy, 2 + 1.
    EXPECT_EQ(pet->level, 3);
    EXPECT_EQ(tile(3, 1)->occupant, pet);
    EXPECT_EQ(turns.actors, std::vector<LiveObject*>{pet});
    EXPECT_EQ(bait->stack_count, 1);
    EXPECT_FALSE(bait->released);
    // The fixture's destructor knows only the pet of its own database, so this one is released
    // here, while the floor still stands.
    pet->release();
}
