/*
 * Exercises a record of ordered key and value strings: lookups, number parsing, cloning, and the
 * saving and reading back of item lists. Most list tests use a fake database whose items remember
 * the pairs they were restored from, and compare short text descriptions of the items that come
 * back. The database is never handed to the record, so a test that expects items must have one
 * alive while it reads. Items that are read back belong to the caller, which deletes them. The
 * last test repeats the round trip with real item classes.
 */
#include "game/world/DungeonProp.h"

#include "game/data/Database.h"
#include "game/data/EquipmentDefinition.h"
#include "game/rules/Armor.h"
#include "game/rules/Weapon.h"
#include "game/rules/Item.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;

namespace
{
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Joins the two parallel lists by index, so values must be at least as long as keys. Order and
// duplicate keys survive, which makes a comparison of two results strict about both.
Pairs pairs_of(const DungeonProp& prop)
{
    Pairs pairs;
    for (size_t i = 0; i < prop.keys.size(); ++i)
        pairs.emplace_back(prop.keys[i], prop.values[i]);
    return pairs;
}

// An item that saves the pairs it is given and remembers what it was restored from.
class RecordingItem : public Item
{
public:
    explicit RecordingItem(ItemType item_type) : Item(item_type) {}

    void fill_prop(DungeonProp& out) override
    {
        // The base class writes first, so the saved pairs land after anything it adds.
        Item::fill_prop(out);
        for (const auto& [key, value] : saved_pairs)
            out.add(key.c_str(), value.c_str());
    }
    void update_from_prop(const DungeonProp& prop) override
    {
        Item::update_from_prop(prop);
        ++update_calls;
        restored_pairs = pairs_of(prop);
    }

    Pairs saved_pairs;
    // Kept apart from the pairs because a restore with no pairs and no restore at all both leave
    // restored_pairs empty.
    int update_calls = 0;
    Pairs restored_pairs;
};

// Stands in for the item definitions: kind 0 "potion" is stackable, "unknown" names no item, anything else is a
// plain item of the asked kind.
class ItemDatabase : public Database
{
public:
    ItemDatabase() : Database(EMPTY) {}

    // Each call allocates a new item that the caller must delete. The kind is cast without a range
    // check, so numbers such as 7 or 99 in a record reach the item as they are.
    Item* create_item_of_kind(int kind, const std::string& item_name) override
    {
        if (item_name == "unknown")
            return nullptr;
        RecordingItem* item = new RecordingItem(static_cast<ItemType>(kind));
        item->name = item_name;
        item->stackable = item_name == "potion";
        return item;
    }
};

// "name:type:stack", then " {key=value,...}" for every restore the item went through.
std::string describe(const Item* item)
{
    std::string text = item->get_name() + ":" + std::to_string(item->type) + ":" + std::to_string(item->stack_count);
    // The cast is unchecked: it holds only for items that ItemDatabase made, so items of the real
    // factories must not be passed here.
    const RecordingItem* recorded = static_cast<const RecordingItem*>(item);
    // A restore with no pairs still prints " {}", so "sword:2:1 {}" and "sword:2:1" tell an empty
    // restore from none. The pairs are those of the last call; a second restore would show as a
    // second group.
    for (int call = 0; call < recorded->update_calls; ++call)
    {
        text += " {";
        for (const auto& [key, value] : recorded->restored_pairs)
            text += key + "=" + value + ",";
        text += "}";
    }
    return text;
}

// Reads the list, describes each item and deletes it at once, so callers compare plain strings and
// own nothing.
std::vector<std::string> read_described(const DungeonProp& prop)
{
    std::vector<Item*> items;
    prop.read_items(items);
    std::vector<std::string> described;
    for (Item* item : items)
    {
        described.push_back(describe(item));
        delete item;
    }
    return described;
}

// Adds the pairs exactly as given instead of going through write_items, which lets a test build
// lists that the writer would not produce. The name "chest" turns up again in the expected log
// messages.
DungeonProp record_of(const Pairs& pairs)
{
    DungeonProp prop(Object_ItemContainer, "chest");
    for (const auto& [key, value] : pairs)
        prop.add(key.c_str(), value.c_str());
    return prop;
}
} // namespace

TEST(DungeonPropTest, LookupsFindTheFirstPairOfTheExactKey)
{
    DungeonProp prop(Object_Door, "door");
    prop.add("locked", "1");
    prop.add("locked", "0"); // a second pair, never a replacement
    prop.add("Has_stat", "1");

    std::string text = "untouched";
    EXPECT_TRUE(prop.get_string("locked", text));
    EXPECT_EQ(text, "1");
    EXPECT_EQ(prop.keys.size(), 2u + 1u);
    EXPECT_FALSE(prop.get_string("Locked", text));
    EXPECT_EQ(text, "1");
    EXPECT_FALSE(prop.has_stats()); // keys match case and all
    // An empty value is enough: has_stats asks whether the key is there, not what it holds.
    prop.add("has_stat", "");
    EXPECT_TRUE(prop.has_stats());
}

TEST(DungeonPropTest, NumbersAreReadFromTheStartOfTheValue)
{
    struct NumberCase
    {
        const char* value;
        int expected_int;
        float expected_float;
    };
    const NumberCase CASES[] = {
        {"abc", 0, 0.0f},     // present but not a number: still found
        {"42abc", 42, 42.0f}, // trailing text ignored
        {" -7", -7, -7.0f},   // leading blanks and a sign
        {"2.75", 2, 2.75f},   // an int stops at the point
        {"", 0, 0.0f},
    };
    for (const NumberCase& c : CASES)
    {
        SCOPED_TRACE(c.value);
        DungeonProp prop(Object_Hazard, "hazard");
        prop.add("n", c.value);
        // 99 is the expected result of no case, so a 0 afterwards proves that the getter wrote it.
        // In the missing-key checks below, the same number proves that the output was left alone.
        int number = 99;
        float real = 99.0f;
        EXPECT_TRUE(prop.get_int("n", number));
        EXPECT_TRUE(prop.get_float("n", real));
        EXPECT_EQ(number, c.expected_int);
        EXPECT_FLOAT_EQ(real, c.expected_float);
    }

    DungeonProp empty(Object_Hazard, "hazard");
    int number = 99;
    float real = 99.0f;
    EXPECT_FALSE(empty.get_int("n", number));
    EXPECT_FALSE(empty.get_float("n", real));
    EXPECT_EQ(number, 99);
    EXPECT_FLOAT_EQ(real, 99.0f);
}

// Ints are read without a stream, and must read as a stream in the classic locale reads them: every white space,
// signs, the ends of the int range and far past them, digits cut short by anything else.
TEST(DungeonPropTest, IntsReadAsAStreamReadsThem)
{
    // "\x01" "5" and "\xa0" "4" are split because a hex escape takes in every hex digit that
    // follows; joined, the 5 and the 4 would become part of the escape. The range cases sit on
    // both sides of each limit: 2147483648 reads as 2147483647, and -2147483649 as -2147483648.
    const char* const TEXTS[] = {
        "0", "-0", "+12", "+-3", "-+3", "--1", "-", "+", "", " \t\n\v\f\r8", "\x01" "5", "\xa0" "4", "  -  4",
        "5 6", "3\n", "007", "0x1f", "1e5", "12.9", "2147483647", "2147483648", "-2147483648", "-2147483649",
        "99999999999999999999999999", "-99999999999999999999",
    };
    for (const char* text : TEXTS)
    {
        // Quotes the text and escapes control characters, so a failing case can be told apart even
        // when it is empty or blank.
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        std::istringstream stream(text);
        // A new stream takes the global locale, which may have its own digit grouping and white
        // space; the classic one keeps the reference fixed.
        stream.imbue(std::locale::classic());
        // The start value matters for the empty text: the stream reaches its end before it parses
        // anything and leaves the variable as it was.
        int expected = 0;
        stream >> expected;
        EXPECT_EQ(string_to_int(text), expected);
    }
}

TEST(DungeonPropTest, CloneCopiesEverythingAndStaysIndependent)
{
    DungeonProp source(Object_Shrine, "shrine_of_life");
    source.tile = Orvane::Vector2<int>(4, 9);
    source.count = 3;
    source.add("a", "1");
    source.add("b", "2");
    source.add("a", "3");

    // clone returns a raw pointer that the caller owns.
    std::unique_ptr<DungeonProp> copy(source.clone());
    EXPECT_EQ(copy->type, Object_Shrine);
    EXPECT_EQ(copy->name, "shrine_of_life");
    EXPECT_EQ(copy->tile.x, 4);
    EXPECT_EQ(copy->tile.y, 9);
    EXPECT_EQ(copy->count, 3);
    EXPECT_EQ(pairs_of(*copy), pairs_of(source));

    // One change each to the list length, an existing value and the name; a copy that shared any
    // of these with the source would show up in the checks below.
    copy->add("c", "4");
    copy->values[0] = "changed";
    copy->name = "other";
    EXPECT_EQ(pairs_of(source), (Pairs{{"a", "1"}, {"b", "2"}, {"a", "3"}}));
    EXPECT_EQ(source.name, "shrine_of_life");
}

TEST(DungeonPropTest, ItemListsWriteTheSavedFormatAndReadBack)
{
    // Not passed to anything, but read_items makes no items unless a database exists, so this must
    // outlive the reads below.
    ItemDatabase database;
    RecordingItem potion(ItemType_Regular);
    potion.name = "potion";
    potion.stackable = true;
    potion.stack_count = 5;
    RecordingItem sword(ItemType_Equipment);
    sword.name = "sword";
    sword.saved_pairs = {{"power", "7"}, {"rune", "fire"}};
    RecordingItem plain_ring(ItemType_Equipment); // its fill writes no pairs of its own
    plain_ring.name = "ring";

    DungeonProp prop(Object_ItemContainer, "chest");
    // Entry N is saved as itemN with name:type:stack. Equipment adds a count and one "key;value"
    // entry for each extra pair, so the sword's two pairs give item1_prop_count 2, item1_prop_0
    // and item1_prop_1. The regular potion gets no count at all, while the ring, also equipment,
    // gets a count of 0.
    prop.write_items({&potion, &sword, &plain_ring});
    // The GameObject part of a fill writes only the record's fixed fields, so the counts hold only the extra pairs.
    EXPECT_EQ(pairs_of(prop), (Pairs{{"items", "3"},
                                     {"item0", "potion:0:5"},
                                     {"item1", "sword:2:1"},
                                     {"item1_prop_count", "2"},
                                     {"item1_prop_0", "power;7"},
                                     {"item1_prop_1", "rune;fire"},
                                     {"item2", "ring:2:1"},
                                     {"item2_prop_count", "0"}}));

    // The potion comes back as one item whose stack grew by 4; the ring's restore still runs, with no pairs.
    EXPECT_EQ(read_described(prop),
              (std::vector<std::string>{"potion:0:5", "sword:2:1 {power=7,rune=fire,}", "ring:2:1 {}"}));

    DungeonProp empty(Object_ItemContainer, "chest");
    // An empty list adds no pairs, not even an "items" count of 0, and a record without that count
    // reads as an empty list.
    empty.write_items({});
    EXPECT_TRUE(empty.keys.empty());
    EXPECT_TRUE(read_described(empty).empty());
}

TEST(DungeonPropTest, DamagedItemListsSkipWhatTheyCannotRead)
{
    struct ReadCase
    {
        const char* what;
        Pairs record;
        std::vector<std::string> expected;
    };
    // Each record holds one kind of damage or one odd case, and expected lists the items that
    // still come back. Entries are found by their own number, so losing item0 does not shift
    // item1. The type decides whether properties are looked at: 1, 2 and 99 restore them, 7 does
    // not. In the idol case "a;b;c" gives key a with value b, and "flag" gives key flag with an
    // empty value.
    const ReadCase CASES[] = {
        {"two tokens skip the entry, the next one is read",
         {{"items", "2"}, {"item0", "potion:0"}, {"item1", "gem:7:1"}},
         {"gem:7:1"}},
        {"an item the database does not make is skipped",
         {{"items", "2"}, {"item0", "unknown:0:1"}, {"item1", "gem:7:1"}},
         {"gem:7:1"}},
        {"a missing entry is skipped", {{"items", "2"}, {"item1", "gem:7:1"}}, {"gem:7:1"}},
        {"a negative item count reads nothing", {{"items", "-3"}, {"item0", "gem:7:1"}}, {}},
        {"a negative property count restores with no pairs",
         {{"items", "1"}, {"item0", "sword:2:1"}, {"item0_prop_count", "-1"}, {"item0_prop_0", "power;7"}},
         {"sword:2:1 {}"}},
        {"without a property count the item keeps its created state",
         {{"items", "1"}, {"item0", "sword:2:1"}, {"item0_prop_0", "power;7"}},
         {"sword:2:1"}},
        {"a value is cut at its first ';' and a missing value reads empty",
         {{"items", "1"},
          {"item0", "idol:99:1"},
          {"item0_prop_count", "2"},
          {"item0_prop_0", "a;b;c"},
          {"item0_prop_1", "flag"}},
         {"idol:99:1 {a=b,flag=,}"}},
        {"a kind-1 item restores its pairs as equipment does",
         {{"items", "1"}, {"item0", "axe:1:1"}, {"item0_prop_count", "1"}, {"item0_prop_0", "power;3"}},
         {"axe:1:1 {power=3,}"}},
        {"other kinds ignore property keys",
         {{"items", "1"}, {"item0", "gem:7:1"}, {"item0_prop_count", "1"}, {"item0_prop_0", "power;3"}},
         {"gem:7:1"}},
    };
    ItemDatabase database;
    for (const ReadCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_described(record_of(c.record)), c.expected);
    }
}

// The counts come from a save file: a damaged one must not make the reader loop for minutes.
TEST(DungeonPropTest, HugeSavedCountsReturnAtOnce)
{
    // Declared before the manager that is given its address, so it is destroyed after it.
    TestSupport::RecordingLogger logger;
    Orvane::LogManager log;
    log.add_logger(&logger);
    ItemDatabase database;
    const std::string huge = std::to_string(INT_MAX);
    // Two pairs cannot describe more than two items, so the number of pairs held is a bound on the
    // claimed count that loses no real entry.
    const Pairs many_items = {{"items", huge}, {"item0", "gem:7:1"}};
    // Both items claim a huge count, so the limit has to work for each of them. The sword has one
    // real property among the six pairs and must keep it; the ring has none and must still be
    // restored, with an empty list.
    const Pairs many_props = {
        {"items", "2"},        {"item0", "sword:2:1"},    {"item0_prop_count", huge}, {"item0_prop_0", "power;7"},
        {"item1", "ring:2:1"}, {"item1_prop_count", huge}};

    // A steady clock does not jump when the system time is set. The two seconds cover both reads,
    // while walking through 2147483647 numbered keys would take far longer.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(read_described(record_of(many_items)), (std::vector<std::string>{"gem:7:1"}));
    EXPECT_EQ(read_described(record_of(many_props)), (std::vector<std::string>{"sword:2:1 {power=7,}", "ring:2:1 {}"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(logger.has("1:Item list of chest claims 2147483647 items but holds only 2 pairs"));
    EXPECT_TRUE(logger.has("1:Item sword of chest claims 2147483647 properties but only 6 pairs are left"));
}

TEST(DungeonPropTest, ItemListsReadNothingWithoutADatabase)
{
    // The entry itself is sound and reads back in the tests that create a database. None may be
    // alive here, or the item would be made and the check would fail.
    const DungeonProp prop = record_of({{"items", "1"}, {"item0", "gem:7:1"}});
    std::vector<Item*> items;
    prop.read_items(items);
    EXPECT_TRUE(items.empty());
}

TEST(DungeonPropTest, ItemListsRoundTripItemsOfTheRealFactories)
{
    Database content(Database::EMPTY);
    auto* potion_definition = new ItemDefinition();
    potion_definition->name = "potion";
    potion_definition->label = "Potion";
    potion_definition->item_type = ItemType_Drink;
    potion_definition->stackable = true;
    content.items.push_back(potion_definition);
    auto* sword_definition = new EquipmentDefinition();
    sword_definition->name = "sword";
    sword_definition->weapon_type = WeaponType_Sword;
    content.weapons.push_back(sword_definition);
    // The same pointer goes into the weapon list and the general equipment list, so both refer to
    // one definition; the vest does likewise with the armor list.
    content.equipment.push_back(sword_definition);
    auto* vest_definition = new EquipmentDefinition();
    vest_definition->name = "vest";
    vest_definition->kind = EquipmentKind_Armor;
    vest_definition->armor_type = ArmorType_BodyArmor;
    content.armors.push_back(vest_definition);
    content.equipment.push_back(vest_definition);

    std::unique_ptr<Item> potion(content.create_item("potion"));
    potion->stack_count = 5;
    std::unique_ptr<Item> sword(content.create_item("sword"));
    // Set on the item and not on its definition, so the 7 has to travel through the saved pairs to
    // be found again after the read.
    static_cast<Weapon*>(sword.get())->power = 7.0f;
    std::unique_ptr<Item> vest(content.create_item("vest"));
    DungeonProp prop(Object_ItemContainer, "chest");
    // The list takes plain pointers; the unique_ptrs keep ownership and free the originals when
    // the test ends.
    prop.write_items({potion.get(), sword.get(), vest.get()});

    std::vector<Item*> read;
    prop.read_items(read);
    // Stops the test here on a wrong count, because the lines below index the list without
    // checking.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->type, ItemType_Drink);
    // The label was given to the definition, not to the item, so finding it here shows that the
    // item was made again from its definition.
    EXPECT_EQ(read[0]->label, "Potion");
    EXPECT_EQ(read[0]->stack_count, 5);
    // Gives null if the item came back as another class, and the assert that follows stops the
    // test before it is used.
    auto* read_sword = dynamic_cast<Weapon*>(read[1]);
    ASSERT_NE(read_sword, nullptr);
    EXPECT_EQ(read_sword->weapon_type, WeaponType_Sword);
    EXPECT_FLOAT_EQ(read_sword->power, 7.0f);
    auto* read_vest = dynamic_cast<Armor*>(read[2]);
    ASSERT_NE(read_vest, nullptr);
    EXPECT_EQ(read_vest->armor_type, ArmorType_BodyArmor);
    for (Item* item : read)
        delete item;
}
