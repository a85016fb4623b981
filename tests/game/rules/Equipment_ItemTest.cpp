/*
 * These tests follow armour and weapons through being worn, saved and valued. Wearing is checked
 * on a creature: equip() adds modifiers or the "unprepared" effect, and unequip() has to take back
 * exactly what the item added. Saving is checked by filling a DungeonProp and comparing its text,
 * then by restoring another item from it, and also with records made damaged on purpose. The
 * fixture's database supplies "unprepared", and its logger collects the messages that tests
 * compare word for word.
 */
#include "game/rules/Equipment_Item.h"

#include "game/rules/Ability.h"
#include "game/rules/Armor.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusOperation.h"
#include "game/rules/Weapon.h"
#include "game/world/DungeonProp.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <sstream>
#include <string>

using namespace Murkhollow;

namespace
{
class Equipment_ItemTest : public ItemFixture
{
protected:
    // The effect is registered under the name a weapon looks it up by. The ability is matched by
    // name as well, so "bow_handling" is what lets a creature use a bow.
    Equipment_ItemTest()
    {
        unprepared = new StatusEffect();
        unprepared->name = Weapon::UNPREPARED;
        unprepared->permanent = true;
        database.status_effects[Weapon::UNPREPARED] = unprepared;
        bow_handling.name = "bow_handling";
    }

    // Appends one consequence to the item, which takes effect when the item is equipped, so it has
    // to be added before equip() is called.
    static void add_consequence(Item& item, int stat, int kind, float amount)
    {
        auto* consequence = new StatusOperation();
        consequence->stat = stat;
        consequence->kind = kind;
        consequence->amount = amount;
        item.operations.push_back(consequence);
    }

    StatusEffect* unprepared = nullptr; // owned by the database
    Ability bow_handling;
    RecordingCreature hero{Creature_Hero, "Hero"};
};
} // namespace

TEST_F(Equipment_ItemTest, ArmourAbsorbsItsPowerWhileWornAndTakesBackOneModifier)
{
    Armor mail(ArmorType_BodyArmor);
    mail.power = 3.0f;
    // The amount is chosen to be almost the same as the mail's 3.0. Taking the mail off must
    // remove one entry and leave the other, even though the two are hard to tell apart by value.
    hero.add_modifier(Stat_ArmourAbsorption, Modifier_Add, 3.004f, 0, true); // from another piece
    mail.equip(&hero);
    EXPECT_EQ(hero.get_stat(Stat_ArmourAbsorption), 6);
    ASSERT_EQ(hero.modifiers[Stat_ArmourAbsorption].size(), 2u);
    EXPECT_TRUE(hero.modifiers[Stat_ArmourAbsorption].back().permanent);

    mail.unequip(&hero);
    EXPECT_EQ(hero.modifiers[Stat_ArmourAbsorption].size(), 1u);
    EXPECT_EQ(hero.get_stat(Stat_ArmourAbsorption), 3);
}

TEST_F(Equipment_ItemTest, UseConsequencesArePermanentModifiersWhileWorn)
{
    Armor ring(ArmorType_Ring);
    add_consequence(ring, Stat_Vitality, Modifier_Add, 4.0f);
    add_consequence(ring, Stat_MagicPower, Modifier_Multiply, 1.5f);
    hero.set_base_stat(Stat_MagicPower, 10);
    ring.equip(&hero);
    // Vitality starts at 0 and gains 4, and magic power becomes 10 x 1.5 = 15. Both return to
    // their starting values once the ring is off.
    EXPECT_EQ(hero.get_stat(Stat_Vitality), 4);
    EXPECT_EQ(hero.get_stat(Stat_MagicPower), 15);
    ring.unequip(&hero);
    EXPECT_EQ(hero.get_stat(Stat_Vitality), 0);
    EXPECT_EQ(hero.get_stat(Stat_MagicPower), 10);
    // The ring was given no power, and no armour modifier is left behind.
    EXPECT_TRUE(hero.modifiers[Stat_ArmourAbsorption].empty());
}

TEST_F(Equipment_ItemTest, AWeaponWithoutItsHandlingMakesTheWearerUnprepared)
{
    struct HandlingCase
    {
        const char* what;
        WeaponType type;
        bool knows_bows;
        bool unprepared;
    };
    const HandlingCase CASES[] = {
        {"a bow without bow handling", WeaponType_Bow, false, true},
        {"a bow with bow handling", WeaponType_Bow, true, false},
        {"a sword with only bow handling", WeaponType_Sword, true, true},
    };
    for (const HandlingCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        // A new wearer for each case, so that an ability learned in one does not carry over to the
        // next.
        RecordingCreature wearer(Creature_Hero, "Hero");
        if (c.knows_bows)
            wearer.learn_ability(&bow_handling);
        // The category is close range even for the bows, which shows that the required handling
        // follows from the weapon's type and not from its category.
        Weapon weapon(c.type, WeaponCategory_CloseRange);
        weapon.equip(&wearer);
        EXPECT_EQ(wearer.has_status_effect(Weapon::UNPREPARED), c.unprepared);
        weapon.unequip(&wearer);
        EXPECT_FALSE(wearer.has_status_effect(Weapon::UNPREPARED));
    }

    // Taking off any weapon ends "unprepared", whoever put it on.
    unprepared->apply(&hero);
    Weapon sword(WeaponType_Sword, WeaponCategory_CloseRange);
    sword.unequip(&hero);
    EXPECT_FALSE(hero.has_status_effect(Weapon::UNPREPARED));
}

TEST_F(Equipment_ItemTest, ContentWithoutUnpreparedCostsAWarningAndNothingElse)
{
    // The entry leaves the database before the effect is deleted; otherwise the database would
    // keep a pointer to freed memory.
    database.status_effects.erase(Weapon::UNPREPARED);
    delete unprepared;
    Weapon bow(WeaponType_Bow, WeaponCategory_Ranged);
    add_consequence(bow, Stat_Accuracy, Modifier_Add, 2.0f);
    bow.equip(&hero);
    // The missing effect does not cut equip() short: the bow's accuracy bonus still arrives, and
    // goes again with unequip().
    EXPECT_EQ(hero.get_stat(Stat_Accuracy), 2);
    bow.unequip(&hero);
    EXPECT_EQ(hero.get_stat(Stat_Accuracy), 0);
    // One line from equip() and one from unequip(), since each looks the effect up for itself.
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"1:Unable to find status effect unprepared to apply",
                                                      "1:Unable to find status effect unprepared to remove"}));
}

// The power is stored as a standard output stream writes a float, which saved records already hold.
TEST_F(Equipment_ItemTest, PowerIsStoredAsAStreamWritesIt)
{
    // The values cover the places where a stream's default six significant digits show: 123456.7
    // is written as 123457, 1234567 as 1.23457e+06, and 9.999995 rounds up to 10. Negative zero
    // keeps its sign, and infinity has to be written as text too.
    const float POWERS[] = {0.0f, 1.5f, 0.25f, 3.0f, 0.1f, 1.0f / 3.0f, 123456.7f, 1234567.0f, 1e-5f, -2.5f, 1e20f,
                            -0.0f, 16777216.0f, 9.999995f, std::numeric_limits<float>::infinity()};
    for (const float power : POWERS)
    {
        std::ostringstream stream;
        // Fixes the expected text to a plain decimal point, whatever the global locale is.
        stream.imbue(std::locale::classic());
        stream << power;
        Armor mail(ArmorType_Head);
        mail.power = power;
        DungeonProp prop(Object_Item, "");
        mail.fill_prop(prop);
        std::string text;
        EXPECT_TRUE(prop.get_string("power", text));
        EXPECT_EQ(text, stream.str());
    }
}

TEST_F(Equipment_ItemTest, AWeaponComesBackFromItsRecord)
{
    Weapon bow(WeaponType_Bow, WeaponCategory_Ranged);
    bow.name = "long_bow";
    bow.label = "Long Bow";
    bow.power = 1.5f;
    bow.price.set_amount(250);
    bow.rarity = 1;
    bow.set_tile_position(7, 2);
    add_consequence(bow, Stat_Vitality, Modifier_Add, 2.0f);
    add_consequence(bow, Stat_MagicPower, Modifier_Multiply, 1.25f);
    // Starts with an empty name, so the "long_bow" read back below must have been put there by
    // fill_prop().
    DungeonProp prop(Object_Item, "");
    bow.fill_prop(prop);
    // A consequence is stored as stat, sign and amount joined by colons, with two decimals: an
    // added 2 becomes "vitality:+:2.00". The count stands under its own key and the entries are
    // numbered from 0.
    const std::pair<const char*, const char*> SAVED[] = {
        {"label", "Long Bow"},
        {"power", "1.5"},
        {"cost", "250"},
        {"use_consequences", "2"},
        {"consequence0", "vitality:+:2.00"},
        {"consequence1", "magic_power:*:1.25"},
        {"rarity", "1"},
        {"weapon_type", "bow"},
        {"weapon_category", "ranged"},
    };
    for (const auto& [key, value] : SAVED)
    {
        std::string text;
        EXPECT_TRUE(prop.get_string(key, text)) << key;
        EXPECT_EQ(text, value) << key;
    }

    // Starts as a close range sword, so the bow type and the ranged category can only come from
    // the record.
    Weapon restored(WeaponType_Sword, WeaponCategory_CloseRange);
    restored.update_from_prop(prop);
    EXPECT_EQ(restored.get_name(), "long_bow");
    EXPECT_EQ(restored.label, "Long Bow");
    EXPECT_EQ(restored.power, 1.5f);
    EXPECT_EQ(restored.price.amount, 250);
    EXPECT_EQ(restored.rarity, 1);
    EXPECT_EQ(restored.tile, Orvane::Vector2<int>(7, 2));
    EXPECT_EQ(restored.weapon_type, WeaponType_Bow);
    EXPECT_EQ(restored.category, WeaponCategory_Ranged);
    ASSERT_EQ(restored.operations.size(), 2u);
    EXPECT_EQ(restored.operations[1]->stat, Stat_MagicPower);
    EXPECT_EQ(restored.operations[1]->kind, Modifier_Multiply);
    EXPECT_FLOAT_EQ(restored.operations[1]->amount, 1.25f);
    // The saved text has no field for turns; a restored consequence gets -1.
    EXPECT_EQ(restored.operations[1]->turns, -1);

    Armor helmet(ArmorType_Head);
    DungeonProp armor_prop(Object_Item, "");
    helmet.fill_prop(armor_prop);
    EXPECT_EQ(armor_prop.keys.size(), 5u); // label, power, cost, rarity, type: no consequence count without any
    // Adds a second pair under a key that fill_prop() has already written, without replacing the
    // first.
    armor_prop.add("armor_type", "shield");
    Armor restored_armor(ArmorType_Ring);
    restored_armor.update_from_prop(armor_prop);
    EXPECT_EQ(restored_armor.armor_type, ArmorType_Head); // the first pair of a key wins
}

TEST_F(Equipment_ItemTest, MalformedConsequencesAreLoggedAndSkipped)
{
    struct ConsequenceCase
    {
        const char* value;
        int stat; // -1: skipped with the log line
        int kind;
        float amount;
    };
    // A value needs exactly three parts and a known stat. "vitality:2" has two parts and "a:b:c:d"
    // has four, so both are dropped, while "strength:+:1" has the right shape but names no stat.
    const ConsequenceCase CASES[] = {
        {"magic_power:*:1.50", Stat_MagicPower, Modifier_Multiply, 1.5f},
        {"vitality:+:2", Stat_Vitality, Modifier_Add, 2.0f},
        {"vitality:x:2", Stat_Vitality, Modifier_Multiply, 2.0f}, // anything but "+" multiplies
        {"vitality:2", -1, 0, 0.0f},
        {"a:b:c:d", -1, 0, 0.0f},
        {"strength:+:1", -1, 0, 0.0f}, // no such stat: no modifier list to add to
        {"", -1, 0, 0.0f},
    };
    for (const ConsequenceCase& c : CASES)
    {
        SCOPED_TRACE(c.value);
        DungeonProp prop(Object_Item, "ring");
        prop.add("use_consequences", "1");
        prop.add("consequence0", c.value);
        Armor ring(ArmorType_Ring);
        ring.label = "Ring";
        // The logger is shared by all the cases, and the comparison below expects a single line.
        logger.lines.clear();
        ring.update_from_prop(prop);
        if (c.stat < 0)
        {
            EXPECT_TRUE(ring.operations.empty());
            // The message quotes the text as it was found and names the item by its label, which
            // is why the label is set before the restore.
            EXPECT_EQ(logger.lines, std::vector<std::string>{"0:consequence wrong configuration '" +
                                                             std::string(c.value) + "' for Ring"});
            continue;
        }
        ASSERT_EQ(ring.operations.size(), 1u);
        EXPECT_EQ(ring.operations[0]->stat, c.stat);
        EXPECT_EQ(ring.operations[0]->kind, c.kind);
        EXPECT_FLOAT_EQ(ring.operations[0]->amount, c.amount);
        EXPECT_FALSE(ring.operations[0]->affects_current);
    }
}

TEST_F(Equipment_ItemTest, ARecordOfAnotherKindOrWithAHugeCountRestoresSafely)
{
    // A damaged count reads the consequences that are there, without walking two billion indices.
    DungeonProp prop(Object_Item, "ring");
    // The count admits both index 2000000000 and index 1. The reader has to start from the pairs
    // in the record, since counting up to the limit would take far too long.
    prop.add("use_consequences", "2147483647");
    prop.add("consequence2000000000", "vitality:+:1");
    prop.add("consequence1", "wisdom:+:1");
    prop.add("consequence01", "agility:+:1"); // not a key "%i" writes
    Armor ring(ArmorType_Ring);
    ring.update_from_prop(prop);
    ASSERT_EQ(ring.operations.size(), 2u);
    // The consequences come out in order of index, not in the order they were added: number 1
    // precedes number 2000000000 although its pair was added later.
    EXPECT_EQ(ring.operations[0]->stat, Stat_Wisdom);
    EXPECT_EQ(ring.operations[1]->stat, Stat_Vitality);

    // The kind of the record is checked before its pairs are used, so the door's power of 9 is
    // ignored and the ring keeps its defaults, name included.
    DungeonProp door(Object_Door, "door");
    door.add("power", "9");
    Armor untouched(ArmorType_Ring);
    untouched.update_from_prop(door);
    EXPECT_EQ(untouched.power, 0.0f);
    EXPECT_EQ(untouched.get_name(), Armor::DEFAULT_NAME);
}

TEST(EquipmentNamesTest, AnyCategoryButCloseRangeIsWrittenRanged)
{
    const std::pair<int, const char*> WRITTEN[] = {{0, "close_range"}, {1, "ranged"}, {7, "ranged"}, {-1, "ranged"}};
    for (const auto& [category, name] : WRITTEN)
    {
        Weapon weapon(WeaponType_Sword, WeaponCategory_CloseRange);
        // Set directly because the field takes numbers that have no enumerator, such as 7 and -1.
        // Only 0 is written as "close_range".
        weapon.category = category;
        DungeonProp prop(Object_Item, "");
        weapon.fill_prop(prop);
        std::string text;
        prop.get_string("weapon_category", text);
        EXPECT_EQ(text, name) << category;
    }
}

TEST(EquipmentValueTest, ValueIsPriceTimesUnitsTimesPowerRoundedUp)
{
    struct ValueCase
    {
        int price;
        int count;
        float power;
        int value;
    };
    // Rounding up shows in 10 x 1 x 1.01 = 10.1, which gives 11. Zero power makes an item
    // worthless, and a negative power gives 0, not a negative price.
    const ValueCase CASES[] = {
        {100, 1, 1.25f, 125}, {100, 1, 0.0f, 0}, {100, 2, 1.25f, 250}, {10, 1, 1.01f, 11}, {100, 1, -1.0f, 0},
    };
    for (const ValueCase& c : CASES)
    {
        Armor armor(ArmorType_Boots);
        armor.price.set_amount(c.price);
        armor.stack_count = c.count;
        armor.power = c.power;
        EXPECT_EQ(armor.get_value().amount, c.value) << c.price << " x " << c.count << " x " << c.power;
    }
}
