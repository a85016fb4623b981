/*
 * Checks a dungeon shopkeeper's trade: when it stocks, what it puts on sale, what it says, and
 * what a save record keeps. The fixture fills an in-memory database with definitions and, where a
 * test calls start_run(), publishes a screen and hero through GameScreen::instance. A recording
 * subclass of the keeper captures spoken lines and requested quality ranges, while the base class
 * still builds the goods. Tests drive the keeper with take_turn(), interact() or restock() and
 * read the stock back by name. Because the stock is random, many tests repeat the restock and
 * compare extremes or totals.
 */
#include "engine/core/Random.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/ItemDefinition.h"
#include "game/play/GameScreen.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/Hero.h"
#include "game/rules/Item_Custom.h"
#include "game/rules/Weapon.h"
#include "game/rules/ShopKeeper.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;

namespace
{
// Hands out bare items that carry the name they were made from, so a stock can be read back by name.
class StockDatabase : public Database
{
public:
    StockDatabase() : Database(EMPTY) {}
    // Any name yields an item, known or not, so a wrong name shows up in the stock instead of
    // failing here. The caller receives a freshly allocated object.
    Item* create_item(const std::string& item_name) override
    {
        auto* item = new Item_Custom();
        item->name = item_name;
        return item;
    }
    Item* create_item_of_kind(int, const std::string& item_name) override { return create_item(item_name); }
};

// Records what it says and the quality range each good is made with.
class RecordingKeeper : public ShopKeeper
{
public:
    // No balloon is built: the words are only kept, and the caller gets null back.
    SpeechBalloon* say(const std::string& words) override
    {
        said.push_back(words);
        return nullptr;
    }
    std::vector<std::string> said;
    std::vector<std::pair<int, int>> ranges; // lower, upper

protected:
    Item* make_item(ItemDefinition* definition, int upper_level, int lower_level) override
    {
        // The parameters arrive upper first. They are swapped here so that a pair reads lower,
        // upper: a call with (7, 5) is stored as (5, 7).
        ranges.emplace_back(lower_level, upper_level);
        // Passing the call on matters, because otherwise the stock would hold none of the goods
        // the tests read back.
        return ShopKeeper::make_item(definition, upper_level, lower_level);
    }
};

// Keeps stock order and repeats, so comparing two results also compares the order of the goods.
std::vector<std::string> names_of(const std::vector<Item*>& items)
{
    std::vector<std::string> names;
    for (const Item* item : items)
        names.push_back(item->name);
    return names;
}

// Six potions that never turn up among the other goods (their level is far above any floor), unless asked to.
class ShopKeeperTest : public ItemFixture
{
protected:
    ShopKeeperTest()
    {
        for (const char* potion : {"hp_tube", "hp_bottle", "hp_elixir", "mana_tube", "mana_bottle", "mana_elixir"})
            add_item(potion, ItemType_Drink, 1.0f, 100);
        // With one line in each list, whichever line is picked is known, and tests can compare the
        // exact words.
        content.dictionary[ShopKeeper::EMPTY_LINES] = {"Nothing left, friend."};
        content.dictionary[ShopKeeper::CLOSING_LINES] = {"Come back soon."};
        // Reseeding for each test keeps its random draws independent of the tests run before it.
        Orvane::random_set_seed(29);
    }
    // GameScreen::instance is a raw pointer to this fixture's own screen, so it is cleared before
    // the members are destroyed and no later test finds a dead screen.
    ~ShopKeeperTest() override { GameScreen::instance = nullptr; }

    // The new definition goes to the back of content.items, which lets a test remove its own
    // additions from the back again. The returned pointer stays valid until then.
    ItemDefinition* add_item(const char* item_name, ItemType type, float prob, int level = 0)
    {
        auto* definition = new ItemDefinition();
        definition->name = item_name;
        definition->item_type = type;
        definition->prob = prob;
        definition->item_lvl = level;
        content.items.push_back(definition);
        return definition;
    }
    void add_weapon(const char* weapon_name, WeaponType type)
    {
        auto* definition = new EquipmentDefinition();
        definition->name = weapon_name;
        definition->item_type = ItemType_Equipment;
        definition->weapon_type = type;
        definition->item_lvl = 100;
        // Both lists receive the same pointer. Only the equipment list counts as owner, so the
        // weapons list may be emptied without deleting anything.
        content.equipment.push_back(definition);
        content.weapons.push_back(definition);
    }
    // May be called repeatedly within one test: the previous hero is destroyed by the assignment,
    // and screen.hero is then pointed at the new one. Tests that leave this call out run without a
    // current game screen.
    void start_run(HeroClass hero_class)
    {
        hero = std::make_unique<Hero>(hero_class);
        hero->auto_delete = false;
        screen.hero = hero.get();
        GameScreen::instance = &screen;
    }

    // Members are destroyed in reverse order: hero, screen, then content. The definitions
    // therefore outlive both objects that may refer to them.
    StockDatabase content;
    GameScreen screen;
    std::unique_ptr<Hero> hero;
};
} // namespace

TEST_F(ShopKeeperTest, OpensAnEmptyStoreUntilTheFirstRoundStocksIt)
{
    start_run(HeroClass_Warrior);
    // Held by pointer so that the keeper can be destroyed in the middle of the test, while the
    // screen is still alive.
    auto keeper = std::make_unique<RecordingKeeper>();
    EXPECT_EQ(keeper->kind, Creature_NPC);
    // A countdown of 1 means the very first turn brings the stock; until then the store opens
    // empty.
    EXPECT_EQ(keeper->get_turns_to_restock(), 1);

    keeper->interact();
    EXPECT_EQ(screen.get_store_keeper(), keeper.get());
    EXPECT_TRUE(keeper->get_stock().empty());
    EXPECT_EQ(keeper->said, std::vector<std::string>{"Nothing left, friend."});

    keeper->take_turn();
    EXPECT_FALSE(keeper->get_stock().empty());
    // The line from the first visit is still recorded, so it has to go before silence can be
    // checked.
    keeper->said.clear();
    keeper->interact();
    EXPECT_TRUE(keeper->said.empty()) << "it has goods now";

    keeper->say_store_closing();
    EXPECT_EQ(keeper->said, std::vector<std::string>{"Come back soon."});

    // A shopkeeper that goes away takes its open store with it rather than leave the screen pointing at nothing.
    keeper.reset();
    EXPECT_EQ(screen.get_store_keeper(), nullptr);
}

TEST_F(ShopKeeperTest, OpeningTheStoreAfterTheCountdownRanOutRestocks)
{
    RecordingKeeper keeper;
    // Zero is already due, so interact() must restock by itself, without a turn being taken.
    keeper.set_turns_to_restock(0);
    keeper.interact(); // no run: nothing to open, but the stock still comes
    EXPECT_FALSE(keeper.get_stock().empty());
    EXPECT_TRUE(keeper.said.empty());
    EXPECT_GE(keeper.get_turns_to_restock(), ShopKeeper::RESTOCK_MIN);
}

TEST_F(ShopKeeperTest, RestocksEveryFifteenToSixteenHundredRounds)
{
    RecordingKeeper keeper;
    // Counts 3, 2, 1 over the first two turns with the shelves still empty; the third turn stocks
    // them.
    keeper.set_turns_to_restock(3);
    keeper.take_turn();
    keeper.take_turn();
    EXPECT_TRUE(keeper.get_stock().empty());
    EXPECT_EQ(keeper.get_turns_to_restock(), 1);
    keeper.take_turn();
    EXPECT_FALSE(keeper.get_stock().empty());

    // The extremes start at the opposite ends of the range, so the first countdown drawn within it
    // can replace either.
    int lowest = ShopKeeper::RESTOCK_MAX;
    int highest = ShopKeeper::RESTOCK_MIN;
    for (int i = 0; i < 300; ++i)
    {
        keeper.restock();
        lowest = std::min(lowest, keeper.get_turns_to_restock());
        highest = std::max(highest, keeper.get_turns_to_restock());
    }
    // Plain numbers are used here instead of the constants, so changing RESTOCK_MIN or RESTOCK_MAX
    // has to be matched in this test.
    EXPECT_GE(lowest, 1500);
    EXPECT_LE(highest, 1600);
    // Guards against a countdown that is fixed or bunched together: 300 draws must reach both the
    // lowest twenty values, 1500 to 1519, and the highest twenty, 1581 to 1600.
    EXPECT_LT(lowest, 1520);
    EXPECT_GT(highest, 1580);
}

// The expected range runs from floor number + 1 to floor number + 3, with negative numbers treated
// as 0. Floor 4 gives 5 to 7, floor -3 gives 1 to 3, and a missing floor or descriptor counts as
// floor 0.
TEST_F(ShopKeeperTest, GoodsAreMadeForTheCurrentFloor)
{
    struct LevelCase
    {
        bool has_floor;
        bool has_descriptor;
        int floor_number;
        int lower;
        int upper;
    };
    for (const LevelCase& c :
         {LevelCase{false, false, 0, 1, 3}, LevelCase{true, false, 0, 1, 3}, LevelCase{true, true, 0, 1, 3},
          LevelCase{true, true, 4, 5, 7}, LevelCase{true, true, -3, 1, 3}})
    {
        std::unique_ptr<Floor> floor;
        FloorDescriptor descriptor;
        descriptor.floor_number = c.floor_number;
        if (c.has_floor)
        {
            // The floor is not handed to the keeper; restock() has to find the current one by
            // itself.
            floor = std::make_unique<Floor>();
            floor->descriptor = c.has_descriptor ? &descriptor : nullptr;
        }
        RecordingKeeper keeper;
        keeper.restock();
        // With no recorded ranges the loop below would pass without checking anything.
        ASSERT_FALSE(keeper.ranges.empty());
        for (const auto& range : keeper.ranges)
            EXPECT_EQ(range, std::make_pair(c.lower, c.upper)) << "floor " << c.floor_number;
        // The descriptor is declared after the floor and so is destroyed first; the floor must not
        // be left pointing at it.
        if (floor != nullptr)
            floor->descriptor = nullptr;
    }
}

// No run is started and no weapons are added, so potions are all the stock can hold.
TEST_F(ShopKeeperTest, SellsOneToFourOfEachPotionKindTubesMostOften)
{
    RecordingKeeper keeper;
    std::map<std::string, int> totals;
    for (int i = 0; i < 400; ++i)
    {
        keeper.restock();
        int healing = 0;
        int mana = 0;
        for (const std::string& item_name : names_of(keeper.get_stock()))
        {
            ++totals[item_name];
            // rfind() with position 0 matches only at the start of the name, which makes this a
            // prefix test.
            healing += item_name.rfind("hp_", 0) == 0 ? 1 : 0;
            mana += item_name.rfind("mana_", 0) == 0 ? 1 : 0;
        }
        ASSERT_EQ(healing + mana, static_cast<int>(keeper.get_stock().size())) << "nothing but potions here";
        ASSERT_TRUE(healing >= 1 && healing <= 4) << healing;
        ASSERT_TRUE(mana >= 1 && mana <= 4) << mana;
    }
    for (const char* kind : {"hp_", "mana_"})
    {
        const std::string prefix(kind);
        // Totals over 400 restocks must fall from tube to bottle to elixir. The elixir's own check
        // ensures that the rarest size does turn up; a name never seen reads as 0 and fails.
        EXPECT_GT(totals[prefix + "tube"], totals[prefix + "bottle"]) << prefix;
        EXPECT_GT(totals[prefix + "bottle"], totals[prefix + "elixir"]) << prefix;
        EXPECT_GT(totals[prefix + "elixir"], 0) << prefix;
    }
}

// The limit is the number of weapons the class can use, minus one, and never below zero. Mace,
// club and staff leave two usable weapons for a warrior, so at most one is offered.
TEST_F(ShopKeeperTest, OffersOneWeaponFewerThanTheHeroClassHas)
{
    struct WeaponCase
    {
        std::vector<std::pair<const char*, WeaponType>> weapons;
        // The highest count seen over all restocks of the case; a single stock may hold fewer.
        int most; // weapons in one stock
    };
    // A warrior fights with maces; the staff is not for it.
    for (const WeaponCase& c :
         {WeaponCase{{{"staff", WeaponType_Staff}}, 0}, WeaponCase{{{"mace", WeaponType_Mace}}, 0},
          WeaponCase{{{"mace", WeaponType_Mace}, {"staff", WeaponType_Staff}}, 0},
          WeaponCase{{{"mace", WeaponType_Mace}, {"club", WeaponType_Mace}, {"staff", WeaponType_Staff}}, 1},
          WeaponCase{{{"mace", WeaponType_Mace}, {"club", WeaponType_Mace}, {"flail", WeaponType_Mace}}, 2}})
    {
        for (const auto& [weapon_name, type] : c.weapons)
            add_weapon(weapon_name, type);
        start_run(HeroClass_Warrior);
        RecordingKeeper keeper;
        int most = 0;
        for (int i = 0; i < 100; ++i)
        {
            keeper.restock();
            int weapons = 0;
            for (const std::string& item_name : names_of(keeper.get_stock()))
            {
                EXPECT_NE(item_name, "staff");
                weapons += item_name == "mace" || item_name == "club" || item_name == "flail" ? 1 : 0;
            }
            most = std::max(most, weapons);
        }
        EXPECT_EQ(most, c.most) << c.weapons.size() << " weapons";
        // Without this, weapons of earlier cases would pile up and raise the count: the third case
        // would find mace twice and offer one weapon instead of none.
        content.weapons.clear(); // the equipment list still owns them
    }
}

TEST_F(ShopKeeperTest, CraftedWeaponsAreBetterOnDeeperFloors)
{
    add_weapon("mace", WeaponType_Mace);
    add_weapon("club", WeaponType_Mace);
    start_run(HeroClass_Warrior);
    AssetsCrafter crafter;
    // Returns the weakest and strongest weapon power seen in 60 restocks on the given floor. Floor
    // and descriptor live only for the duration of the call.
    auto power_range = [](int floor_number)
    {
        Floor floor;
        FloorDescriptor descriptor;
        descriptor.floor_number = floor_number;
        floor.descriptor = &descriptor;
        RecordingKeeper keeper;
        // These starting values lie the wrong way round on purpose: if no weapon is offered,
        // lowest stays above highest, which the assertion on the shallow range detects.
        float lowest = 1000.0f;
        float highest = -1000.0f;
        for (int i = 0; i < 60; ++i)
        {
            keeper.restock();
            for (Item* item : keeper.get_stock())
            {
                // The database above makes plain Item_Custom objects, so the cast passes over
                // potions and keeps the goods built as real weapons.
                if (auto* weapon = dynamic_cast<Weapon*>(item))
                {
                    lowest = std::min(lowest, weapon->power);
                    highest = std::max(highest, weapon->power);
                }
            }
        }
        floor.descriptor = nullptr;
        return std::make_pair(lowest, highest);
    };
    const auto shallow = power_range(0);
    const auto deep = power_range(4);
    ASSERT_LE(shallow.first, shallow.second) << "weapons were offered";
    // Floor 0 asks for quality 1 to 3 and floor 4 for 5 to 7. As these do not overlap, even the
    // weakest deep weapon must beat the strongest shallow one.
    EXPECT_GT(deep.first, shallow.second);
}

TEST_F(ShopKeeperTest, TheFactoryNamesItAndLeavesTheStockForTheFirstRound)
{
    auto* merchant = new EntityDefinition();
    merchant->name = "merchant";
    merchant->label = "Merchant";
    merchant->kind = Creature_NPC;
    content.entities.push_back(merchant);
    AssetsCrafter crafter;
    std::unique_ptr<LiveObject> made(content.create_creature("merchant", nullptr, nullptr));
    auto* keeper = dynamic_cast<ShopKeeper*>(made.get());
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->name, "merchant");
    const std::string label = keeper->get_label();
    const std::string suffix = " the Shopkeeper";
    // Requires some text before the suffix. It also protects the subtractions below: the sizes are
    // unsigned, so a label shorter than the suffix would wrap around and make substr() throw.
    ASSERT_GT(label.size(), suffix.size()) << label;
    EXPECT_EQ(label.substr(label.size() - suffix.size()), suffix);
    EXPECT_NE(label.substr(0, label.size() - suffix.size()), "Unnamed");
    EXPECT_TRUE(keeper->get_stock().empty());
    EXPECT_EQ(keeper->get_turns_to_restock(), 1);
}

TEST_F(ShopKeeperTest, OtherGoodsSkipMoneyAndNeverChosenItemsAndAlwaysEnd)
{
    struct GoodsCase
    {
        const char* what;
        std::vector<std::pair<ItemType, float>> items; // each named "<what><index>"
        int least;                                     // other goods in one stock
        int most;
    };
    for (const GoodsCase& c :
         {GoodsCase{"only money", {{ItemType_Money, 1.0f}, {ItemType_Money, 1.0f}, {ItemType_Money, 1.0f}}, 0, 0},
          GoodsCase{"only prob 0", {{ItemType_Regular, 0.0f}, {ItemType_Eat, 0.0f}}, 0, 0},
          GoodsCase{"not for sale", {{ItemType_Treasure, 1.0f}, {ItemType_Book, 1.0f}, {ItemType_Bait, 1.0f}}, 0, 0},
          // Twelve candidates: 7 to 10 goods wanted, drawn (with repeats) from the three sellable ones.
          GoodsCase{"mixed",
                    {{ItemType_Regular, 1.0f},
                     {ItemType_Key, 0.5f},
                     {ItemType_Drink, 1.0f},
                     {ItemType_Money, 1.0f},
                     {ItemType_Money, 1.0f},
                     {ItemType_Money, 1.0f},
                     {ItemType_Regular, 0.0f},
                     {ItemType_Regular, 0.0f},
                     {ItemType_Quest, 1.0f},
                     {ItemType_Treasure, 1.0f},
                     {ItemType_Book, 1.0f},
                     {ItemType_Bait, 1.0f}},
                    7,
                    10}})
    {
        std::vector<std::string> sellable;
        for (size_t i = 0; i < c.items.size(); ++i)
        {
            const std::string item_name = std::string(c.what) + std::to_string(i);
            ItemDefinition* definition = add_item(item_name.c_str(), c.items[i].first, c.items[i].second);
            // Only the first three items of the mixed case may be sold. In the other cases the
            // list stays empty, so any good besides the potions is an error.
            if (i < 3 && std::string(c.what) == "mixed")
                sellable.push_back(definition->name);
        }
        RecordingKeeper keeper;
        keeper.restock(); // ends at all
        int least = 100;
        int most = 0;
        for (int i = 0; i < 50; ++i)
        {
            keeper.restock();
            int goods = 0;
            for (const std::string& item_name : names_of(keeper.get_stock()))
            {
                // Potions are recognised by name, so a case's description must not contain any of
                // these three words.
                if (item_name.find("tube") != std::string::npos || item_name.find("bottle") != std::string::npos ||
                    item_name.find("elixir") != std::string::npos)
                    continue;
                ++goods;
                EXPECT_NE(std::find(sellable.begin(), sellable.end(), item_name), sellable.end())
                    << c.what << ": " << item_name;
            }
            least = std::min(least, goods);
            most = std::max(most, goods);
        }
        // Exact equality means the 50 stocks must reach both ends, for instance 7 and 10 in the
        // mixed case, not merely stay between them.
        EXPECT_EQ(least, c.least) << c.what;
        EXPECT_EQ(most, c.most) << c.what;
        // The potions stay; the case's own items go for the next case.
        for (size_t i = 0; i < c.items.size(); ++i)
        {
            // The case's items were appended last, so removing as many from the back leaves
            // exactly the six potions. The list holds raw pointers, hence the explicit delete.
            delete content.items.back();
            content.items.pop_back();
        }
    }
}

TEST_F(ShopKeeperTest, StockCountdownAndLabelSurviveTheSaveRecord)
{
    RecordingKeeper keeper;
    keeper.restock();
    // 1234 lies outside the range a restock draws from and differs from the starting value of 1,
    // so finding it later proves that it came from the record.
    keeper.set_turns_to_restock(1234);
    keeper.set_label("Grimwald the Shopkeeper");
    const std::vector<std::string> sold = names_of(keeper.get_stock());
    // One healing and one mana potion are the least a stock holds. Two or more names make the
    // record carry a list, whose order is compared below.
    ASSERT_GE(sold.size(), 2u);

    DungeonProp record(Object_Entity, "shopkeeper");
    keeper.fill_prop(record);
    RecordingKeeper restored;
    restored.update_from_prop(record);
    EXPECT_EQ(names_of(restored.get_stock()), sold);
    EXPECT_EQ(restored.get_turns_to_restock(), 1234);
    EXPECT_EQ(restored.get_label(), "Grimwald the Shopkeeper");

    // A record without the shopkeeper's own keys leaves a fresh one as it was: it still stocks on its first round.
    DungeonProp bare(Object_Entity, "shopkeeper");
    RecordingKeeper fresh;
    fresh.update_from_prop(bare);
    EXPECT_TRUE(fresh.get_stock().empty());
    EXPECT_EQ(fresh.get_turns_to_restock(), 1);

    // A damaged countdown far below zero is simply due: the next round restocks instead of wrapping around.
    DungeonProp damaged(Object_Entity, "shopkeeper");
    // This is the lowest 32-bit integer, so taking one more turn off it before checking would
    // overflow.
    damaged.add("turns_to_restock", "-2147483648");
    fresh.update_from_prop(damaged);
    fresh.take_turn();
    // The stock was still empty before this turn, so any goods now come from the restock it
    // triggered.
    EXPECT_FALSE(fresh.get_stock().empty());
    EXPECT_GE(fresh.get_turns_to_restock(), ShopKeeper::RESTOCK_MIN);
}
