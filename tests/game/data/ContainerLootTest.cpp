/*
 * Checks what looting a container, chest or creature yields. The LootRules tests compare the
 * weight, craft level and gold formulas with tables of worked results. The ContainerLootTest cases
 * write small content files, load them into a database of their own and draw whole lists through
 * generate_container_loot. A draw also depends on the shared random sequence, the run's hero and
 * the live floor, so content is loaded and the seed set before drawing. Where chance decides, many
 * seeds are drawn and the totals are held against loose bounds.
 */
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/ContainerLoot.h"
#include "game/data/Database.h"
#include "game/rules/Armor.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatIndex.h"
#include "game/rules/Weapon.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GameObject.h"
#include "game/world/ItemGold.h"
#include "support/PlatformFixture.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Level 0, so that they are found outside a floor (floor number -1) too.
constexpr const char* ITEMS = R"(<item name="gold" type="money" label_name="Gold" item_lvl="0"/>
<item name="apple" type="eat" stackable="1" item_lvl="0"/>
<item name="potion" type="drink" stackable="1" item_lvl="0"/>
<item name="pebble" type="regular" item_lvl="0"/>
<item name="idol" type="treasure" item_lvl="0"/>
<item name="book_skill" type="book" item_lvl="0"/>
<item name="key_item1" type="key" prob="0"/><item name="key_item2" type="key" prob="0"/>
<item name="key_item3" type="key" prob="0"/><item name="key_item4" type="key"/>
<item name="key_item5" type="key"/><item name="key_item6" type="key"/>)";
constexpr const char* EQUIPMENT = R"(<equipment><weapons>
  <weapon name="sabre" type="sword" category="close_ranged"/>
</weapons><armors><armor name="vest" type="body_armor"/></armors></equipment>)";

// A chest, a breakable container or a creature to loot.
class LootSource : public GameObject
{
public:
    explicit LootSource(ObjectType type) : GameObject(type) {}
};

// The items and equipment files of a small resource root, the crafter, and a run holding a warrior.
class ContainerLootTest : public TestSupport::PlatformFixture
{
protected:
    ContainerLootTest()
    {
        resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
        // The database dies with the fixture, so the instance set before is kept for the
        // destructor to put back.
        previous_database = Database::instance;
        Database::instance = &database;
        test_run.run.hero = &hero;
    }
    ~ContainerLootTest() override
    {
        // hero is declared after test_run and is destroyed first, so the run must let go of it
        // here.
        test_run.run.hero = nullptr;
        Database::instance = previous_database;
    }

    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the loaders open it. A second call overwrites the files, but clearing the database is
    // left to the caller.
    void load(const std::string& items, const std::string& equipment)
    {
        std::filesystem::create_directories(temp / "database/lang");
        std::ofstream(temp / "database/items_db.xml") << items;
        std::ofstream(temp / "database/equipment_db.xml") << equipment;
        database.load_items();
        database.load_equipment();
    }

    struct Drawn
    {
        std::vector<std::string> names;
        bool pile = false; // the first entry is gold
        bool equipment = false;
    };
    // Copies out names and classes, then releases each item, so that a test never holds an item
    // itself.
    Drawn draw(GameObject& source, const LootSettings* settings)
    {
        Drawn drawn;
        std::vector<Item*> loot = generate_container_loot(&source, settings);
        // Only the first entry counts as a pile; gold further down does not.
        drawn.pile = !loot.empty() && dynamic_cast<ItemGold*>(loot[0]) != nullptr;
        for (Item* item : loot)
        {
            drawn.names.push_back(item->get_name());
            drawn.equipment |= dynamic_cast<Weapon*>(item) != nullptr || dynamic_cast<Armor*>(item) != nullptr;
            item->release();
        }
        return drawn;
    }

    Orvane::ResourceManager resources;
    Database database{Database::EMPTY};
    AssetsCrafter crafter;
    TestSupport::TestRun test_run;
    Hero hero{HeroClass_Warrior};
    Database* previous_database = nullptr;
};
} // namespace

TEST(LootRules, WeightsFollowTheSourceTheSettingsAndLuck)
{
    // The fields are the least and greatest count, then whether gold, equipment and books are
    // allowed, then rich.
    const LootSettings no_equipment{2, 8, true, false, true, false};
    const LootSettings no_gold{0, -1, false, true, true, false};
    const LootSettings rich{0, -1, true, true, true, true};
    struct Case
    {
        const char* what;
        int source;
        const LootSettings* settings;
        int luck;
        LootWeights expected;
    };
    // Luck is added in full to the third, sixth and seventh weights and by half, rounded down, to
    // the ninth: with 11 the defaults 10, 14, 8 and 2 become 21, 25, 19 and 2 + 5 = 7. Negative
    // luck counts as 0. The chest keeps its equipment weights of 33 although its settings forbid
    // equipment.
    const Case cases[] = {
        {"container, defaults", Object_ItemContainer, nullptr, 0, {19, 10, 10, 76, 14, 14, 8, 60, 2, 0, 0}},
        {"no equipment", Object_Entity, &no_equipment, 0, {19, 0, 0, 76, 14, 14, 8, 60, 2, 0, 0}},
        {"no gold", Object_ItemContainer, &no_gold, 0, {19, 10, 10, 0, 14, 14, 8, 60, 2, 0, 0}},
        {"chest ignores the flags", Object_TreasureChest, &no_equipment, 0, {5, 33, 33, 13, 25, 25, 5, 2, 6, 0, 0}},
        {"rich", Object_ItemContainer, &rich, 0, {19, 10, 90, 76, 7, 53, 23, 0, 40, 0, 0}},
        {"luck 10", Object_ItemContainer, nullptr, 10, {19, 10, 20, 76, 14, 24, 18, 60, 7, 0, 0}},
        {"luck 11 halves down", Object_ItemContainer, nullptr, 11, {19, 10, 21, 76, 14, 25, 19, 60, 7, 0, 0}},
        {"bad luck takes nothing", Object_ItemContainer, nullptr, -8, {19, 10, 10, 76, 14, 14, 8, 60, 2, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loot_weights(c.source, c.settings, c.luck), c.expected) << c.what;
}

TEST(LootRules, EquipmentIsCraftedAboveTheFloorAndGoldGrowsWithLuck)
{
    struct RangeCase
    {
        int floor;
        bool rich;
        int upper, lower;
    };
    // The upper level is the floor number plus 2, or plus 4 when rich, and the lower is one below
    // it: floor 4 gives 6 and 5, or 8 and 7. Floor number -1 counts as 0.
    for (const RangeCase& c : {RangeCase{0, false, 2, 1}, RangeCase{0, true, 4, 3}, RangeCase{-1, false, 2, 1},
                               RangeCase{4, false, 6, 5}, RangeCase{4, true, 8, 7}})
    {
        const CraftRange range = loot_craft_range(c.floor, c.rich);
        EXPECT_TRUE(range.with_bonuses);
        EXPECT_EQ(range.upper_level, c.upper) << c.floor << " rich " << c.rich;
        EXPECT_EQ(range.lower_level, c.lower) << c.floor << " rich " << c.rich;
    }
    struct GoldCase
    {
        int g, luck;
        bool rich;
        int amount;
    };
    // Luck adds its percentage and the fraction is dropped: 7 with 33% is 9.31 and gives 9. Rich
    // then multiplies by ten. The minimum of 1 applies before that, so a rich -4 gives 10.
    for (const GoldCase& c : {GoldCase{10, 50, false, 15}, GoldCase{10, 50, true, 150}, GoldCase{7, 33, false, 9},
                              GoldCase{0, 0, false, 1}, GoldCase{-4, 50, true, 10},
                              GoldCase{1000, INT_MAX, true, INT_MAX}}) // luck from content stops at the int range
        EXPECT_EQ(loot_gold_amount(c.g, c.luck, c.rich), c.amount) << c.g << " with " << c.luck << "%";
}

TEST_F(ContainerLootTest, WithoutSettingsThereIsNoPileAndACreatureRarelyGivesTwo)
{
    // Nothing is low enough to draw, so only a pile could come out.
    load(R"(<item name="gold" type="money"/><item name="apple" type="eat" item_lvl="50"/>)", "<equipment/>");
    LootSource chest(Object_ItemContainer);
    const LootSettings with_gold{0, -1, true, true, true, false};
    int piles = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        // Seeding each round makes the counts repeatable. The second draw carries on the sequence
        // of the first, so their order matters. At a chance of 0.4, 200 seeds should give about 80
        // piles, well inside the bounds below.
        Orvane::random_set_seed(seed);
        EXPECT_TRUE(draw(chest, nullptr).names.empty()) << seed;
        const Drawn drawn = draw(chest, &with_gold);
        piles += drawn.pile ? 1 : 0;
        EXPECT_LE(drawn.names.size(), drawn.pile ? 1u : 0u);
    }
    EXPECT_GT(piles, 50);
    EXPECT_LT(piles, 110);
}

TEST_F(ContainerLootTest, ACreatureGivesUpToTwoItemsLessOftenThanAContainer)
{
    load(ITEMS, EQUIPMENT);
    LiveObject rat(Creature_Enemy);
    LootSource pot(Object_ItemContainer);
    // Of 300 draws, about 40 from the rat and 100 from the pot should hold two items; the bounds
    // leave room for the spread.
    int rat_twos = 0, pot_twos = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed)
    {
        Orvane::random_set_seed(seed);
        const size_t from_rat = draw(rat, nullptr).names.size();
        const size_t from_pot = draw(pot, nullptr).names.size();
        EXPECT_LE(from_rat, 2u);
        EXPECT_LE(from_pot, 2u);
        rat_twos += from_rat == 2 ? 1 : 0;
        pot_twos += from_pot == 2 ? 1 : 0;
    }
    // Two items: 0.4 / 3 of the creatures, 1 / 3 of the containers.
    EXPECT_GT(rat_twos, 15);
    EXPECT_LT(rat_twos, 65);
    EXPECT_GT(pot_twos, 70);
}

TEST_F(ContainerLootTest, SettingsBoundTheCountAndOnlyAChestIgnoresTheirEquipmentFlag)
{
    load(ITEMS, EQUIPMENT);
    const LootSettings settings{2, 8, true, false, true, false};
    LootSource pot(Object_ItemContainer);
    LootSource chest(Object_TreasureChest);
    int piles = 0;
    // Gathered over all seeds, since a single chest may hold no equipment.
    bool chest_equipment = false;
    for (uint32_t seed = 1; seed <= 150; ++seed)
    {
        Orvane::random_set_seed(seed);
        const Drawn drawn = draw(pot, &settings);
        piles += drawn.pile ? 1 : 0;
        // The bounds cover the whole list, a leading pile included.
        EXPECT_GE(drawn.names.size(), 2u) << seed;
        EXPECT_LE(drawn.names.size(), 8u) << seed;
        EXPECT_FALSE(drawn.equipment) << seed;
        chest_equipment |= draw(chest, &settings).equipment;
    }
    EXPECT_GT(piles, 40) << "a pile comes first with chance 0.4 (gold drawn later adds to it)";
    EXPECT_TRUE(chest_equipment);
}

TEST_F(ContainerLootTest, AKeyWithoutChanceIsDrawnAgainAndForbiddenKindsNeverCome)
{
    load(ITEMS, "<equipment/>");
    // The luck makes keys frequent; equipment gains from it too, but there is none to find.
    hero.set_base_stat(Stat_ExtraRareFindingsPerc, 400);
    const LootSettings settings{3, 3, false, false, false, false};
    LootSource pot(Object_ItemContainer);
    int keys = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        Orvane::random_set_seed(seed);
        const Drawn drawn = draw(pot, &settings);
        // A picked key with prob 0 is replaced and not counted, so the list still reaches exactly
        // three entries.
        EXPECT_EQ(drawn.names.size(), 3u) << seed;
        for (const std::string& name : drawn.names)
        {
            EXPECT_NE(name, "key_item1");
            EXPECT_NE(name, "key_item2");
            EXPECT_NE(name, "key_item3");
            EXPECT_NE(name, "book_skill") << "books were not allowed";
            EXPECT_NE(name, "gold");
            // rfind at position 0 is a prefix test. More than 15 of the 40 x 3 = 120 names must be
            // keys, or the checks against the first three would prove little.
            keys += name.rfind("key_item", 0) == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(keys, 15);
}

// The settings ask for at least 4 or 2 items that the content cannot supply. The draw has to give
// up and return fewer than the minimum instead of trying for ever.
TEST_F(ContainerLootTest, ContentWhereNothingCanBeDrawnEndsWithWhatWasMade)
{
    struct Case
    {
        const char* what;
        const char* items;
        const char* equipment;
        LootSettings settings;
    };
    const Case cases[] = {
        {"only unlikely items, no armour or weapons",
         R"(<item name="apple" type="eat" prob="0" item_lvl="0"/><item name="idol" type="treasure" prob="0" item_lvl="0"/>)",
         "<equipment/>",
         {4, 4, false, true, true, false}},
        {"books without a skill book",
         R"(<item name="pebble" type="regular" prob="0" item_lvl="0"/>)",
         "<equipment/>",
         {2, 2, false, false, true, true}},
    };
    for (const Case& c : cases)
    {
        // The cases share one database, so the items of the case before must go first.
        database.clear_all();
        load(c.items, c.equipment);
        Orvane::random_set_seed(7);
        LootSource pot(Object_ItemContainer);
        EXPECT_TRUE(draw(pot, &c.settings).names.empty()) << c.what;
    }
}

// An item can be found when its item_lvl is at most the floor number plus 1. Level 4 fails on
// floor 2, where the limit is 3, and passes on floor 3. Outside a floor the limit is -1 + 1 = 0.
TEST_F(ContainerLootTest, TheLiveFloorsNumberDecidesWhatIsDeepEnoughToFind)
{
    // An apple turns up from floor number 3 on; no floor counts as number -1.
    load(R"(<item name="apple" type="eat" item_lvl="4"/>)", "<equipment/>");
    const LootSettings one_item{1, 1, false, false, false, false};
    LootSource pot(Object_ItemContainer);
    Orvane::random_set_seed(3);
    EXPECT_TRUE(draw(pot, &one_item).names.empty()) << "outside a floor";
    {
        // Constructing a Floor makes it the live one, which the draw finds without being given it.
        Floor floor;
        EXPECT_TRUE(draw(pot, &one_item).names.empty()) << "a floor without a descriptor";
        FloorDescriptor descriptor;
        floor.descriptor = &descriptor;
        for (const auto& [number, found] : {std::pair{2, false}, std::pair{3, true}})
        {
            // The number is read at each draw, so changing the descriptor in place is enough.
            descriptor.floor_number = number;
            EXPECT_EQ(draw(pot, &one_item).names,
                      found ? std::vector<std::string>{"apple"} : std::vector<std::string>{})
                << "floor number " << number;
        }
        // descriptor is declared after floor and destroyed before it, so the floor must not keep
        // the pointer.
        floor.descriptor = nullptr;
    }
    EXPECT_EQ(Floor::instance, nullptr);
}
