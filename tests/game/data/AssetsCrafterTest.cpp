/*
 * Crafts items under fixed random seeds and checks the quality, price, bonuses, rarity and names
 * that come out. A small test database builds the plain equipment, and the crafter then gives it a
 * label, a quality, a price and operations. The random generator is shared state, so the tests
 * that depend on draws seed it first, and the number and order of draws is part of the result.
 * Range checks repeat a craft hundreds of times, while checks on chance count outcomes against
 * wide bounds. The last test runs on a fixture with item sheets, because it looks at sprites.
 */
#include "game/data/AssetsCrafter.h"

#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/data/ItemDefinition.h"
#include "game/rules/Armor.h"
#include "game/rules/Item_Custom.h"
#include "game/rules/StatIndex.h"
#include "game/rules/StatusOperation.h"
#include "game/rules/Weapon.h"
#include "support/PlatformFixture.h"
#include "tests/game/data/ItemArtFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Hands out plain equipment by name ("sword", "bow", "mace", "throw", "staff" or an armour type name) and a bare
// custom item for ItemType 99, as the item factories would.
class CraftDatabase : public Database
{
public:
    CraftDatabase() : Database(Database::EMPTY) {}

    // Returns a new item that the caller owns, or null when no weapon or armour type has the name
    // or the kind is not handled. The crafter's answer to an unknown name is tested through that
    // null.
    Item* create_item_of_kind(int kind, const std::string& name) override
    {
        Item* item = nullptr;
        if (kind == 1 || kind == ItemType_Equipment)
        {
            for (int t = 0; t < WEAPON_TYPE_COUNT; ++t)
                if (name == weapon_type_name(t))
                    item = new Weapon(static_cast<WeaponType>(t), WeaponCategory_CloseRange);
            // The null check in the condition lets a weapon match win, and also ends the loop at
            // the first armour match.
            for (int t = 0; t < ARMOR_TYPE_COUNT && item == nullptr; ++t)
                if (name == armor_type_name(t))
                    item = new Armor(static_cast<ArmorType>(t));
        }
        else if (kind == ItemType_Custom)
        {
            item = new Item_Custom();
        }
        // The constructors are given a type but no name, so the name asked for is stored here for
        // both equipment and custom items.
        if (item != nullptr)
            item->name = name;
        return item;
    }
};

// The crafter is built without being passed the database. The database is declared first, so it
// exists before the crafter and is destroyed after it.
class AssetsCrafterTest : public TestSupport::PlatformFixture
{
protected:
    // Crafts equipment and hands its ownership to the caller. If the result is null or not
    // equipment, the failure is recorded, the item is deleted here and an empty pointer comes
    // back, so callers assert on it before using it.
    std::unique_ptr<Equipment_Item> craft(const std::string& name, const CraftRange& range)
    {
        Item* item = crafter.create_item(ItemType_Equipment, name, range);
        Equipment_Item* equipment = dynamic_cast<Equipment_Item*>(item);
        EXPECT_NE(equipment, nullptr) << name;
        if (equipment == nullptr)
            delete item;
        return std::unique_ptr<Equipment_Item>(equipment);
    }

    // The added stats of an item, which are its bonuses (the mace's own critical chance multiplies).
    static std::multiset<int> bonus_stats(const Item& item)
    {
        // A multiset keeps repeats, so a stat that got two bonuses shows up as a size larger than
        // that of a plain set.
        std::multiset<int> stats;
        for (const StatusOperation* operation : item.operations)
            if (operation->kind == Modifier_Add)
                stats.insert(operation->stat);
        return stats;
    }

    CraftDatabase database;
    AssetsCrafter crafter;
};

bool starts_upper(const std::string& text)
{
    // The cast matters because std::isupper is undefined for negative values, which a plain char
    // can hold. An empty text counts as not capitalised.
    return !text.empty() && std::isupper(static_cast<unsigned char>(text[0])) != 0;
}
} // namespace

// Both levels of the range are the same here, so the spread in quality comes from the weapon's own
// offset. A sword of level 3 lands in 2.5 to 3.0, while a mace lies half a level lower, at 2.0 to
// 2.5, and carries the doubled critical chance in return.
TEST_F(AssetsCrafterTest, CreatureWeaponsGetTheQualityOfTheirLevelAndAPriceFromItWithoutBonuses)
{
    struct Case
    {
        const char* weapon;
        int level;
        float lowest;
        float highest;
        bool doubled_critical;
    };
    const Case cases[] = {
        {"sword", 3, 2.5f, 3.0f, false},
        {"bow", 3, 2.5f, 3.0f, false},
        {"mace", 3, 2.0f, 2.5f, true},
        {"sword", 0, 0.0f, 0.1f, false},
        {"staff", 1, 0.5f, 1.0f, false},
        {"mace", 6, 5.0f, 5.5f, true},
        // Half a level below 0.1 would be a negative quality.
        {"mace", 0, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        // Seeding again for each row keeps its draws independent of the rows before it, so rows
        // can be added or moved without changing the others.
        Orvane::random_set_seed(1234u);
        for (int i = 0; i < 200; ++i)
        {
            SCOPED_TRACE(std::string(c.weapon) + " level " + std::to_string(c.level) + " #" + std::to_string(i));
            std::unique_ptr<Equipment_Item> weapon = craft(c.weapon, {false, c.level, c.level});
            ASSERT_NE(weapon, nullptr);
            // The small tolerance on both bounds absorbs float error from rounding the quality to
            // tenths.
            EXPECT_GE(weapon->power, c.lowest - 1e-4f);
            // A negative zero would pass the lower bound of the level 0 rows, since -0.0 equals
            // 0.0, so the sign bit is looked at separately.
            EXPECT_FALSE(std::signbit(weapon->power));
            EXPECT_LE(weapon->power, c.highest + 1e-4f);
            EXPECT_NEAR(weapon->power * 10.0f, std::round(weapon->power * 10.0f), 1e-3f) << "one decimal place";
            EXPECT_EQ(weapon->rarity, 0);
            EXPECT_TRUE(bonus_stats(*weapon).empty());
            EXPECT_TRUE(starts_upper(weapon->label)) << weapon->label;
            // The price is 350 per point of quality, cut to a whole number: quality 2.5 gives 875.
            const float base = weapon->power * 350.0f;
            if (!c.doubled_critical)
            {
                EXPECT_TRUE(weapon->operations.empty());
                EXPECT_EQ(weapon->price.amount, static_cast<int>(base));
                continue;
            }
            // An assertion rather than an expectation, because the next line indexes the first
            // operation.
            ASSERT_EQ(weapon->operations.size(), 1u);
            const StatusOperation& critical = *weapon->operations[0];
            EXPECT_EQ(critical.stat, Stat_CriticalChance);
            EXPECT_EQ(critical.kind, Modifier_Multiply);
            EXPECT_FLOAT_EQ(critical.amount, 2.0f);
            EXPECT_EQ(critical.turns, -1);
            EXPECT_TRUE(critical.on_target);
            EXPECT_FALSE(critical.affects_current);
            // The critical operation adds between 5 and 10 to the price, although it does not
            // count as a bonus. A mace of quality 2.0 has a base of 700 and so costs 705 to 710.
            EXPECT_GE(weapon->price.amount, static_cast<int>(base + 5.0f));
            EXPECT_LE(weapon->price.amount, static_cast<int>(base + 10.0f));
        }
    }
}

// Armour takes its quality straight from the span between the two levels, here given with the
// higher one first. Its price has no extra part without bonuses: quality 2.0 costs 700 and quality
// 4.0 costs 1400.
TEST_F(AssetsCrafterTest, ArmourQualityLiesBetweenTheLevelsWithoutOffset)
{
    Orvane::random_set_seed(99u);
    for (int i = 0; i < 200; ++i)
    {
        std::unique_ptr<Equipment_Item> armor = craft("body_armor", {false, 4, 2});
        ASSERT_NE(armor, nullptr);
        EXPECT_GE(armor->power, 2.0f);
        EXPECT_LE(armor->power, 4.0f);
        EXPECT_EQ(armor->price.amount, static_cast<int>(armor->power * 350.0f));
    }
}

// Collects the bonus stats of 1500 crafts per item and checks them from both sides: unsuitable
// stats must not turn up, and one suitable stat must.
TEST_F(AssetsCrafterTest, BonusesOnlyGoOnStatsThatSuitTheItem)
{
    struct Case
    {
        const char* item;
        std::set<int> never;
        int seen_at_least_once; // Stat_None: no such stat to look for
    };
    const Case cases[] = {
        {"head", {Stat_MeleePower, Stat_Accuracy, Stat_CriticalChance}, Stat_MagicPower},
        {"shield", {Stat_MeleePower, Stat_Accuracy}, Stat_Vitality},
        {"sword", {Stat_MagicPower, Stat_Accuracy, Stat_Vitality, Stat_BlockChance}, Stat_MeleePower},
        {"staff", {Stat_Accuracy, Stat_Wisdom}, Stat_MagicPower},
        {"bow", {Stat_MagicPower}, Stat_Accuracy},
        {"mace", {Stat_CriticalChance, Stat_MagicPower}, Stat_Hp},
    };
    // These are barred for the six items of the table alike, on top of each row's own list.
    const std::set<int> never_anywhere = {Stat_CounterChance, Stat_MagicResistance, Stat_ArmourAbsorption,
                                          Stat_Sneakiness,    Stat_SightRadius,     Stat_CurrentHp,
                                          Stat_CurrentMana};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        Orvane::random_set_seed(7u);
        std::multiset<int> seen;
        for (int i = 0; i < 1500; ++i)
        {
            std::unique_ptr<Equipment_Item> item = craft(c.item, {true, 5, 3});
            ASSERT_NE(item, nullptr);
            const std::multiset<int> stats = bonus_stats(*item);
            // Inserting into the multiset adds up the stats of the whole run. The loop below
            // therefore reports a forbidden stat once for each time it was drawn.
            seen.insert(stats.begin(), stats.end());
        }
        for (int stat : seen)
        {
            EXPECT_EQ(c.never.count(stat), 0u) << stat_name_from_index(stat);
            EXPECT_EQ(never_anywhere.count(stat), 0u) << stat_name_from_index(stat);
        }
        // Without this check a crafter that gave no bonuses at all would pass, since the loop
        // above would have nothing to look at.
        EXPECT_GT(seen.count(c.seen_at_least_once), 0u) << stat_name_from_index(c.seen_at_least_once);
    }
}

// Crafts 6000 items, 1500 for each of four names, and ties the number of bonuses to the rarity:
// one to four for a rare item, none to two for a common one.
TEST_F(AssetsCrafterTest, RareItemsHaveOneToFourBonusesOnDifferentStatsAndCommonOnesAtMostTwo)
{
    Orvane::random_set_seed(2024u);
    int rare = 0;
    int with_bonus = 0;
    for (const char* name : {"ring", "sword", "staff", "pants"})
    {
        for (int i = 0; i < 1500; ++i)
        {
            SCOPED_TRACE(name);
            std::unique_ptr<Equipment_Item> item = craft(name, {true, 4, 2});
            ASSERT_NE(item, nullptr);
            const std::multiset<int> stats = bonus_stats(*item);
            const std::set<int> distinct(stats.begin(), stats.end());
            // The set drops repeats, so its size equals that of the multiset just when no stat was
            // drawn twice.
            EXPECT_EQ(distinct.size(), stats.size()) << "a stat got two bonuses";
            for (const StatusOperation* operation : item->operations)
            {
                // Operations that do not add are no bonuses, so the limits below do not apply to
                // them.
                if (operation->kind != Modifier_Add)
                    continue;
                // Comparing the amount with its own rounded value shows that it is a whole number.
                EXPECT_EQ(operation->amount, std::round(operation->amount));
                EXPECT_GE(operation->amount, -4.0f);
                EXPECT_LE(operation->amount, 4.0f);
                EXPECT_EQ(operation->turns, -1);
                EXPECT_TRUE(operation->on_target);
                EXPECT_FALSE(operation->affects_current);
            }
            if (!stats.empty())
                ++with_bonus;
            if (item->rarity == 1)
            {
                ++rare;
                EXPECT_GE(stats.size(), 1u);
                EXPECT_LE(stats.size(), 4u);
            }
            else
            {
                EXPECT_EQ(item->rarity, 0);
                EXPECT_LE(stats.size(), 2u);
            }
        }
    }
    // 3 of 108 outcomes are rare: about 170 of 6000.
    EXPECT_GT(rare, 80);
    // 6000 * 3 / 108 is about 167, so bounds of 80 and 300 leave wide room for a different order
    // of draws, yet still catch a rarity that is lost or far too common.
    EXPECT_LT(rare, 300);
    // A rare item has at least one bonus and so is counted in both totals. The strict comparison
    // therefore requires some common items with a bonus too.
    EXPECT_GT(with_bonus, rare);
}

// Sums the price range that the operations allow. A bonus adds 5 to 10 and a malus takes off 5 to
// 10, so one of each gives -5 to +5. At quality 3.0, a base of 1050, the price may then lie
// between 1044 and 1056, including the slack of 1.
TEST_F(AssetsCrafterTest, BonusesAndTheirPriceFollowTheirSign)
{
    Orvane::random_set_seed(31u);
    int maluses = 0;
    for (int i = 0; i < 2000; ++i)
    {
        std::unique_ptr<Equipment_Item> item = craft("boots", {true, 3, 3});
        ASSERT_NE(item, nullptr);
        float lowest = 0.0f;
        float highest = 0.0f;
        for (const StatusOperation* operation : item->operations)
        {
            if (operation->amount > 0.0f)
            {
                lowest += 5.0f;
                highest += 10.0f;
            }
            else
            {
                ++maluses;
                // The bounds swap for a malus: the largest deduction belongs to the lowest price
                // and the smallest to the highest.
                lowest -= 10.0f;
                highest -= 5.0f;
            }
        }
        const float base = item->power * 350.0f;
        // The slack of 1 on either side covers the cut to a whole number and float error in the
        // sums.
        EXPECT_GE(item->price.amount, static_cast<int>(base + lowest) - 1);
        EXPECT_LE(item->price.amount, static_cast<int>(base + highest) + 1);
        EXPECT_TRUE(item->price.stale);
    }
    // Makes sure that the branch for negative amounts was really taken during the run.
    EXPECT_GT(maluses, 0);
}

// The first field of the range switches bonuses off. A shield has no operation of its own, unlike
// the mace, so the list must be completely empty, and the rarity stays 0 even at level 8.
TEST_F(AssetsCrafterTest, NoBonusesWithoutThemInTheRange)
{
    Orvane::random_set_seed(5u);
    for (int i = 0; i < 300; ++i)
    {
        std::unique_ptr<Equipment_Item> item = craft("shield", {false, 8, 8});
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->operations.empty());
        EXPECT_EQ(item->rarity, 0);
    }
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, where std::round would give 3
// for the former. Values off the half, such as 2.49 and 2.51, go to the nearest whole number.
TEST(AssetsCrafterRoundingTest, BonusAmountsRoundHalvesToEven)
{
    const struct
    {
        float drawn;
        float amount;
    } cases[] = {
        {2.5f, 2.0f},   {3.5f, 4.0f},  {-0.5f, 0.0f}, {0.5f, 0.0f},    {1.5f, 2.0f}, {-1.5f, -2.0f},
        {-2.5f, -2.0f}, {2.49f, 2.0f}, {2.51f, 3.0f}, {-2.51f, -3.0f}, {0.0f, 0.0f}, {7.0f, 7.0f},
    };
    for (const auto& c : cases)
    {
        const float amount = round_bonus_amount(c.drawn);
        EXPECT_EQ(amount, c.amount) << c.drawn;
        // The comparison above takes -0.0 for 0.0, so the row that rounds -0.5 needs this look at
        // the sign bit.
        EXPECT_FALSE(std::signbit(amount) && amount == 0.0f) << c.drawn << " gave a negative zero";
    }
}

TEST_F(AssetsCrafterTest, GeneratedNamesAreMadeOfTheirPartsAndCapitalised)
{
    Orvane::random_set_seed(77u);
    for (int i = 0; i < 300; ++i)
    {
        const std::string weapon = crafter.weapon_name(WeaponType_Staff);
        EXPECT_TRUE(starts_upper(weapon)) << weapon;
        // The first letter is left out of the search because it is a capital when the type opens
        // the name and small when other words precede it.
        EXPECT_NE(weapon.find("taff"), std::string::npos) << weapon;

        const std::string armor = crafter.armor_name(ArmorType_BodyArmor);
        EXPECT_TRUE(starts_upper(armor)) << armor;
        EXPECT_NE(armor.find("ody armor"), std::string::npos) << armor;
        // The type name is "body_armor", as the crafts above use it. In a label the underscore has
        // to become a space.
        EXPECT_EQ(armor.find('_'), std::string::npos) << armor;

        // These two kinds give a single word of at most 20 characters. Other numbers, tried after
        // the loop, give the fixed text "Unnamed".
        for (int kind : {1, 2})
        {
            const std::string name = crafter.random_name(kind);
            EXPECT_TRUE(starts_upper(name)) << name;
            EXPECT_LE(name.size(), 20u) << name;
            EXPECT_EQ(name.find(' '), std::string::npos) << name;
        }

        const std::string description = crafter.random_custom_description();
        // rfind with position 0 can match at the start alone, so this tests the beginning of the
        // text.
        EXPECT_EQ(description.rfind("This object has a ", 0), 0u) << description;
        EXPECT_NE(description.find(" shape."), std::string::npos) << description;
        EXPECT_TRUE(starts_upper(crafter.random_custom_label()));
    }
    for (int kind : {0, 3, -1, 99})
        EXPECT_EQ(crafter.random_name(kind), "Unnamed") << kind;
}

TEST_F(AssetsCrafterTest, TheSameSeedCraftsTheSameItem)
{
    // Joins what the draws decide into one text. The random name comes last, so the comparison
    // also depends on the state in which crafting left the generator.
    auto describe = [this]()
    {
        std::unique_ptr<Equipment_Item> item = craft("ring", {true, 6, 4});
        std::string text = item->label + "|" + std::to_string(item->power) + "|" + item->price.to_string();
        for (const StatusOperation* operation : item->operations)
            text += "|" + std::to_string(operation->stat) + ":" + std::to_string(operation->amount);
        return text + "|" + crafter.random_name(2);
    };
    Orvane::random_set_seed(4242u);
    const std::string first = describe();
    Orvane::random_set_seed(4242u);
    EXPECT_EQ(describe(), first);
}

// The label and description are drawn, but the name stays as it was asked for, so an item can
// still be identified by it.
TEST_F(AssetsCrafterTest, CustomItemsKeepTheirNameUnderACraftedLabel)
{
    Orvane::random_set_seed(3u);
    std::unique_ptr<Item> item(crafter.create_item(ItemType_Custom, "strange_gem", {true, 2, 1}));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "strange_gem");
    EXPECT_TRUE(starts_upper(item->label)) << item->label;
    EXPECT_EQ(item->description.rfind("This object has a ", 0), 0u) << item->description;

    // When the database has no such equipment the crafter passes the null on instead of dressing a
    // missing item.
    EXPECT_EQ(crafter.create_item(ItemType_Equipment, "no_such_thing", {true, 2, 1}), nullptr);
}

TEST_F(AssetsCrafterTest, QuestItemsCopyAQuestDefinitionWhenThereIsOne)
{
    // No definitions have been added yet, so the crafter falls back to a plain custom item with
    // the default label and no description. The type it reports is then custom, although a quest
    // item was asked for.
    std::unique_ptr<Item> bare(crafter.create_item(ItemType_Quest, "ignored", {false, 0, 0}));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->type, ItemType_Custom);
    EXPECT_NE(dynamic_cast<Item_Custom*>(bare.get()), nullptr);
    EXPECT_EQ(bare->label, Item_Custom().label);
    EXPECT_EQ(bare->description, "");

    // The description is derived from the label, so a quest item that mixed the fields of two
    // definitions would be noticed below.
    auto add_item = [this](const char* name, int type, const char* label)
    {
        ItemDefinition* definition = new ItemDefinition();
        definition->name = name;
        definition->item_type = type;
        definition->label = label;
        definition->description = std::string(label) + " text";
        database.items.push_back(definition);
    };
    add_item("apple", ItemType_Eat, "Apple");
    add_item("idol", ItemType_Quest, "Golden idol");
    add_item("scroll", ItemType_Quest, "Old scroll");

    Orvane::random_set_seed(11u);
    std::set<std::string> labels;
    // With two quest definitions to choose from, 50 draws bring up both. The apple is no quest
    // item, so its label must stay out of the set.
    for (int i = 0; i < 50; ++i)
    {
        std::unique_ptr<Item_Custom> quest(crafter.random_quest_item());
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->description, quest->label + " text");
        labels.insert(quest->label);
    }
    EXPECT_EQ(labels, (std::set<std::string>{"Golden idol", "Old scroll"}));
}

// Splits a name into words and checks their places: at most two words from the first list, the
// type, then at most one from the second. "Shiny metal bow curse" would be a longest case.
TEST_F(AssetsCrafterTest, WeaponNamesTakeTheirWordsAroundTheTypeFromTheNameLists)
{
    const std::set<std::string> before = {"might", "shiny",  "broken", "cracked", "small",   "the",    "wood",
                                          "metal", "mighty", "weak",   "strong",  "damaged", "slayer", "masher",
                                          "berd",  "shaker", "light",  "master",  "beamer",  "tosser", "sigil"};
    const std::set<std::string> after = {"curse",   "spear", "drill",  "whirl", "dark",
                                         "piercer", "venom", "seeker", "ruler", "neer"};
    Orvane::random_set_seed(8u);
    for (int i = 0; i < 300; ++i)
    {
        const std::string name = crafter.weapon_name(WeaponType_Bow);
        std::string lowered = name;
        // Just the first letter was raised, so lowering it restores the spelling of the lists,
        // including when the name starts with the type itself.
        lowered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[0])));
        std::istringstream words(lowered);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        const auto type = std::find(parts.begin(), parts.end(), "bow");
        // Must stop the test on failure, since the checks below step forward from this position.
        ASSERT_NE(type, parts.end()) << name;
        EXPECT_LE(type - parts.begin(), 2) << name;
        for (auto part = parts.begin(); part != type; ++part)
            EXPECT_EQ(before.count(*part), 1u) << name;
        // The distance counts the type itself, so 2 means one word after it.
        EXPECT_LE(parts.end() - type, 2) << name;
        if (type + 1 != parts.end())
        {
            EXPECT_EQ(after.count(*(type + 1)), 1u) << name;
        }
    }
}

// With the sheets items are drawn from, so that the quest item's picture can be told apart from none.
using AssetsCrafterQuestSpriteTest = ItemArtFixture;

TEST_F(AssetsCrafterQuestSpriteTest, AQuestItemTakesTheSpriteOfItsDefinitionAndOneWithoutArtNone)
{
    struct Case
    {
        const char* what;
        const char* sheet;
        const char* expected_area; // "": no sprite
    };
    // The image is "wide" in both rows, so the empty area expected in the second comes from the
    // missing sheet alone.
    for (const Case& c : {Case{"with art", "common_items", "wide"}, Case{"without art", "", ""}})
    {
        SCOPED_TRACE(c.what);
        AssetsCrafter crafter;
        // Leaves the new definition as the sole candidate, so the random choice has one possible
        // result.
        database.items.clear();
        ItemDefinition* definition = new ItemDefinition();
        definition->name = "idol";
        definition->item_type = ItemType_Quest;
        definition->label = "Golden idol";
        definition->sheet = c.sheet;
        definition->image = "wide";
        database.items.push_back(definition);
        // Drops lines logged earlier, so that the check below sees what creating the quest item
        // logs.
        logger.lines.clear();

        std::unique_ptr<Item_Custom> quest(crafter.random_quest_item());
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->label, "Golden idol");
        EXPECT_EQ(quest->get_sheet_name(), c.sheet);
        EXPECT_EQ(quest->get_area_name(), c.expected_area);
        EXPECT_TRUE(logger.lines.empty()) << "the factories leave an item without art without a sprite, unlogged";
        // The definition is freed here and its pointer then removed from the list, so that neither
        // the next row nor the fixture's end meets a dangling pointer.
        delete definition;
        database.items.clear();
    }
}
