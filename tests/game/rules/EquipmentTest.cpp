/*
 * These tests cover which slot an item fits, how items are put on, swapped and taken off, and what
 * happens when an item or the whole equipment goes away. One hero wears the equipment, and its
 * armour stat and "unprepared" effect show whether an item's effects were applied or undone. A
 * listener counts change reports, so each test can also tell a refused call from a real change.
 * Items that get worn are made with new, because the equipment releases what it still holds, while
 * an item handed back belongs to the caller.
 */
#include "game/rules/Equipment.h"

#include "game/rules/Armor.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusOperation.h"
#include "game/rules/Weapon.h"
#include "support/ResourceFakes.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;

namespace
{
// A hero without weapon handling and its equipment; a listener counts the changes.
class EquipmentTest : public ItemFixture
{
protected:
    // The effect has to be in the database before a weapon is equipped, since putting on a weapon
    // without its handling looks it up there by name.
    EquipmentTest()
    {
        auto* unprepared = new StatusEffect();
        unprepared->name = Weapon::UNPREPARED;
        database.status_effects[Weapon::UNPREPARED] = unprepared;
        equipment.listeners.push_back(Equipment::Listener(this, &EquipmentTest::on_changed));
    }

    void on_changed(Equipment* changed)
    {
        EXPECT_EQ(changed, &equipment);
        ++changes;
    }

    static Armor* make_armor(ArmorType type, float power)
    {
        auto* armor = new Armor(type);
        armor->power = power;
        return armor;
    }

    // Declared before the equipment, which is given its address: members are destroyed in reverse
    // order, so the hero outlives the equipment that refers to it.
    RecordingCreature hero{Creature_Hero, "Hero"};
    Equipment equipment{&hero};
    int changes = 0;
};
} // namespace

TEST(EquipmentSlotsTest, EachItemFitsOnlyItsOwnSlot)
{
    Armor head(ArmorType_Head), shield(ArmorType_Shield), boots(ArmorType_Boots), body(ArmorType_BodyArmor),
        pants(ArmorType_Pants), ring(ArmorType_Ring);
    Weapon sword(WeaponType_Sword, WeaponCategory_CloseRange);
    Item potion(ItemType_Drink);
    struct FitCase
    {
        const Item* item;
        int slot; // the one slot it fits, or -1 for none
    };
    const FitCase CASES[] = {
        {&head, EquipmentSlot_Head},
        {&sword, EquipmentSlot_Weapon},
        {&shield, EquipmentSlot_Shield},
        {&boots, EquipmentSlot_Boots},
        {&body, EquipmentSlot_BodyArmor},
        {&pants, EquipmentSlot_Pants},
        {&ring, EquipmentSlot_Ring},
        {&potion, -1},
        {nullptr, -1},
    };
    for (const FitCase& c : CASES)
    {
        // The range runs one step past the valid slots at both ends, so -1 and
        // EQUIPMENT_SLOT_COUNT are tried too. The check for c.slot >= 0 is needed because an item
        // that fits nowhere is marked -1 and would otherwise be expected to fit slot -1.
        for (int slot = -1; slot <= EQUIPMENT_SLOT_COUNT; ++slot)
            EXPECT_EQ(Equipment::fits_slot(slot, c.item), c.slot >= 0 && slot == c.slot)
                << "slot " << slot << " wants " << c.slot;
    }
}

TEST_F(EquipmentTest, EquippingIntoAnOccupiedSlotTakesTheOldItemOffAndHandsItBack)
{
    auto* bow = new Weapon(WeaponType_Bow, WeaponCategory_Ranged);
    ASSERT_EQ(equipment.equip(EquipmentSlot_Weapon, bow, true), nullptr);
    EXPECT_TRUE(hero.has_status_effect(Weapon::UNPREPARED));

    auto* mail = make_armor(ArmorType_BodyArmor, 3.0f);
    ASSERT_EQ(equipment.equip(EquipmentSlot_BodyArmor, mail, true), nullptr);
    EXPECT_EQ(hero.get_stat(Stat_ArmourAbsorption), 3);

    // Restored without apply, the new pieces add nothing, but the old ones still come off.
    auto* plate = make_armor(ArmorType_BodyArmor, 5.0f);
    // Absorption goes from 3 to 0: the mail's 3 is taken back, and the plate's 5 is not added
    // because apply is false. The returned item is the caller's to free, hence the unique_ptr.
    std::unique_ptr<Equipment_Item> old_mail(equipment.equip(EquipmentSlot_BodyArmor, plate, false));
    EXPECT_EQ(old_mail.get(), mail);
    EXPECT_EQ(hero.get_stat(Stat_ArmourAbsorption), 0);
    auto* sword = new Weapon(WeaponType_Sword, WeaponCategory_CloseRange);
    std::unique_ptr<Equipment_Item> old_bow(equipment.equip(EquipmentSlot_Weapon, sword, false));
    EXPECT_EQ(old_bow.get(), bow);
    EXPECT_FALSE(hero.has_status_effect(Weapon::UNPREPARED));
    EXPECT_EQ(equipment.get_slot(EquipmentSlot_BodyArmor), plate);
    // Four calls to equip() give four reports, so a swap counts as one change and not as a removal
    // plus an addition.
    EXPECT_EQ(changes, 4);

    // The old items are no longer linked: releasing them does not reach the equipment.
    old_mail.reset();
    EXPECT_EQ(equipment.get_slot(EquipmentSlot_BodyArmor), plate);
    EXPECT_EQ(changes, 4);
}

TEST_F(EquipmentTest, ItemsThatDoNotFitOrAreAlreadyThereAreRefused)
{
    // A refused item stays with the caller, so the unique_ptr keeps ownership throughout.
    auto ring = std::unique_ptr<Armor>(make_armor(ArmorType_Ring, 1.0f));
    EXPECT_EQ(equipment.equip(EquipmentSlot_Head, ring.get(), true), nullptr);
    EXPECT_EQ(equipment.equip(EquipmentSlot_Ring, nullptr, true), nullptr);
    EXPECT_EQ(equipment.get_slot(EquipmentSlot_Head), nullptr);
    EXPECT_EQ(changes, 0);

    Armor* worn = make_armor(ArmorType_Ring, 2.0f);
    equipment.equip(EquipmentSlot_Ring, worn, true);
    EXPECT_EQ(equipment.equip(EquipmentSlot_Ring, worn, true), nullptr); // not handed back while still worn
    // A second application would have made this 4.
    EXPECT_EQ(hero.get_stat(Stat_ArmourAbsorption), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(EquipmentTest, TakingOffAnEmptySlotGivesNothing)
{
    EXPECT_EQ(equipment.unequip(EquipmentSlot_Head), nullptr);
    // Slot numbers just outside the range are answered with null, as an empty slot is, and report
    // no change.
    EXPECT_EQ(equipment.unequip(-1), nullptr);
    EXPECT_EQ(equipment.unequip(EQUIPMENT_SLOT_COUNT), nullptr);
    EXPECT_EQ(changes, 0);

    Armor* helmet = make_armor(ArmorType_Head, 2.0f);
    equipment.equip(EquipmentSlot_Head, helmet, true);
    std::unique_ptr<Equipment_Item> taken(equipment.unequip(EquipmentSlot_Head));
    EXPECT_EQ(taken.get(), helmet);
    EXPECT_EQ(hero.get_stat(Stat_ArmourAbsorption), 0);
    EXPECT_EQ(equipment.get_slot(EquipmentSlot_Head), nullptr);
    // One report for putting the helmet on and one for taking it off.
    EXPECT_EQ(changes, 2);
}

TEST_F(EquipmentTest, AWornItemReleasedElsewhereLeavesItsSlotOnce)
{
    Armor* shield = make_armor(ArmorType_Shield, 4.0f);
    equipment.equip(EquipmentSlot_Shield, shield, true);
    // Drops the report from putting the shield on, so that the count below covers the release
    // alone.
    changes = 0;
    shield->release();
    EXPECT_EQ(equipment.get_slot(EquipmentSlot_Shield), nullptr);
    EXPECT_EQ(hero.get_stat(Stat_ArmourAbsorption), 0);
    // An empty list shows that the modifier itself is gone, which a stat of 0 alone would not
    // prove.
    EXPECT_TRUE(hero.modifiers[Stat_ArmourAbsorption].empty());
    EXPECT_EQ(changes, 1);
}

TEST_F(EquipmentTest, TheItemInTheSlotAnItemWouldTake)
{
    Armor* helmet = make_armor(ArmorType_Head, 1.0f);
    Weapon* mace = new Weapon(WeaponType_Mace, WeaponCategory_CloseRange);
    equipment.equip(EquipmentSlot_Head, helmet, true);
    equipment.equip(EquipmentSlot_Weapon, mace, true);
    Armor other_helmet(ArmorType_Head);
    // The slot is decided by the item being a weapon, not by its type, so a bow finds the mace it
    // would replace. Null covers both an empty slot, as for the boots, and an item that has no
    // slot, as for the potion.
    Weapon bow(WeaponType_Bow, WeaponCategory_Ranged);
    Armor boots(ArmorType_Boots);
    Item potion(ItemType_Drink);
    EXPECT_EQ(equipment.equipped_for(&other_helmet), helmet);
    EXPECT_EQ(equipment.equipped_for(&bow), mace);
    EXPECT_EQ(equipment.equipped_for(&boots), nullptr);
    EXPECT_EQ(equipment.equipped_for(&potion), nullptr);
}

TEST_F(EquipmentTest, DestroyingTheEquipmentReleasesWornItemsWithoutTouchingTheWearer)
{
    // Lives outside the block so that it can still be told of releases while the equipment is
    // being destroyed.
    WatchingReference watch;
    {
        Equipment doomed(&hero);
        Armor* boots = make_armor(ArmorType_Boots, 2.0f);
        Weapon* bow = new Weapon(WeaponType_Bow, WeaponCategory_Ranged);
        doomed.equip(EquipmentSlot_Boots, boots, true);
        doomed.equip(EquipmentSlot_Weapon, bow, true);
        boots->add_listener(&watch);
        bow->add_listener(&watch);
    }
    EXPECT_EQ(watch.told.size(), 2u);
    // The boots' 2 points and the bow's "unprepared" remain, because destruction releases the
    // items without taking them off first. Code that needs the wearer restored must call unequip()
    // before.
    EXPECT_EQ(hero.get_stat(Stat_ArmourAbsorption), 2);
    EXPECT_TRUE(hero.has_status_effect(Weapon::UNPREPARED));
}
