/*
 * Checks how the database turns loaded definitions into live items, weapons, enemies, pets and
 * heroes. The fixture writes a small set of content files, loads them in a fixed order and then
 * calls the create functions, which look a definition up by name and build a new object from it.
 * The caller owns that object, while effects and definitions stay with the database. Some results
 * also depend on state that is not passed in: the run record's difficulty, the database's
 * hit-point scale and the current language.
 */
#include "engine/core/ResourceManager.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/Difficulty.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/ItemDefinition.h"
#include "game/data/LevelScaling.h"
#include "game/data/Localization.h"
#include "game/data/RunRecord.h"
#include "game/rules/Armor.h"
#include "game/rules/Bait.h"
#include "game/rules/Book.h"
#include "game/rules/Enemy.h"
#include "game/rules/Equipment.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item_Custom.h"
#include "game/rules/Pet.h"
#include "game/rules/StatusOperation.h"
#include "game/rules/Weapon.h"
#include "game/world/ItemGold.h"
#include "support/HostileNumbers.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace Murkhollow;

namespace
{
// The rat has looks, an offset and flight to copy, while the imp has only a label. No file lists a
// pet: "pet_rat" and "pet_imp" are made from these two enemies.
constexpr const char* ENEMIES = R"(<entities>
  <entity name="rat" label="Rat" center_off_y="-6" fly="true"><visual>
    <anim type="anim" bank="rat" image="rat_idle" action="idle"/><anim type="image" bank="monsters" image="rat_dead"
      action="die"/></visual></entity>
  <entity name="imp" label="Imp"/>
</entities>)";
constexpr const char* NPCS = R"(<entities><entity name="shopkeeper" label="Keeper"/></entities>)";
// The tombstepper must stay last, because UnknownNamesGiveNothing removes the last entity to make
// that hero unknown.
constexpr const char* HEROES = R"(<entities>
  <entity name="hero_warrior" label="Warrior"/><entity name="hero_wizard" label="Wizard"/>
  <entity name="hero_assassin" label="Assassin"/><entity name="hero_shaman" label="Shaman"/>
  <entity name="hero_tombstepper" label="Tombstepper"/>
</entities>)";
// The two_blades set mixes good and bad entries: "unknown" is no ability, "vest" is an armour
// listed as a weapon, and "frenzy" counts only on hard. Of the two real weapons the later one, the
// sabre, must end up in the hand.
constexpr const char* STATS = R"(<entity_stats>
  <entity_stats name="rat"><stat name="hp" value="11"/><stat name="mana" value="4"/></entity_stats>
  <entity_stats name="hero_wizard"><stat name="hp" value="30"/><stat name="mana" value="12"/></entity_stats>
</entity_stats>
<entity_equipment>
  <entity_equipment name="two_blades">
    <ability name="bite"/><ability name="frenzy" difficulty="hard"/><ability name="unknown"/>
    <weapon name="dagger"/><weapon name="vest"/><weapon name="sabre" level="3"/>
  </entity_equipment>
</entity_equipment>)";
constexpr const char* EFFECTS = R"(<effect name="poison" turns="3"/>)";
constexpr const char* ABILITIES = R"(<abilities><ability name="bite" type="attack"/>
  <ability name="frenzy" type="passive"/></abilities>)";
// The potion has one operation for each moment, with a different amount each, so a test can tell
// by the amount which ones reached the item.
constexpr const char* FACTORY_ITEMS =
    R"(<item name="gold" type="money" label_name="Gold"><description>Coins</description></item>
<item name="potion" type="drink" label_name="Potion" cost="7" stackable="1" throw_able="true" throw_ground="true">
  <description>Heals</description><status_effect name="poison"/>
  <operation affect="current_hp" when="start" amount="5"/><operation when="turn" amount="1"/>
  <operation when="end" amount="2"/><operation affect="attack" when="doing_damage" amount="3"/>
  <operation when="taking_damage" amount="4"/></item>
<item name="tome" type="book" label_name="Tome" cost="40"><description>Old pages</description></item>
<item name="meat" type="bait" label_name="Meat"/>
<item name="odd_sword" type="equipment"/>)";
constexpr const char* FACTORY_EQUIPMENT = R"(<equipment><weapons>
  <weapon name="dagger" type="sword" category="close_ranged" label_name="Dagger" cost="12"/>
  <weapon name="sabre" type="sword" category="close_ranged"/>
</weapons><armors><armor name="vest" type="body_armor" label_name="Vest" cost="9"/></armors></equipment>)";

// A bare database reading small content files from a temporary resource root.
class DatabaseFactoriesTest : public TestSupport::PlatformFixture
{
protected:
    // All files are written before the first load. Heroes are loaded after enemies and npcs, which
    // puts them at the end of the entity list, and status effects are loaded before the potion
    // that names one.
    DatabaseFactoriesTest()
    {
        resources.set_root_folder(root());
        write("database/enemies.entity", ENEMIES);
        write("database/npc.entity", NPCS);
        write("database/hero.entity", HEROES);
        write("database/entities_stats.entity", STATS);
        write("database/status_effects_db.xml", EFFECTS);
        write("database/abilities_db.xml", ABILITIES);
        write("database/items_db.xml", FACTORY_ITEMS);
        write("database/equipment_db.xml", FACTORY_EQUIPMENT);
        database.load_entity_stats();
        database.load_enemies();
        database.load_npcs();
        database.load_heroes();
        database.load_status_effects();
        database.load_abilities();
        database.load_items();
        database.load_equipment();
    }

    std::string root() const { return temp.path().substr(0, temp.path().size() - 1); }

    // The stream is a temporary, closed at the end of its statement, so the body can be read back
    // at once. Only database and database/lang are created, so the path must lie in one of them.
    void write(const std::string& relative_path, const std::string& body)
    {
        std::filesystem::create_directories(temp / "database/lang");
        std::ofstream(temp / relative_path) << body;
    }

    // Declared before the database so that it is destroyed after it.
    Orvane::ResourceManager resources;
    Database database{Database::EMPTY};
};

// Takes over an object made by a create function, so it is freed even when a failed ASSERT leaves
// the test early. Null is allowed and stays null.
template <typename T> std::unique_ptr<T> owned(T* object)
{
    return std::unique_ptr<T>(object);
}
} // namespace

TEST_F(DatabaseFactoriesTest, UnknownNamesGiveNothing)
{
    EXPECT_EQ(database.create_enemy_by_name("ghost", nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(database.create_pet_by_name("ghost", nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(database.create_creature("ghost", nullptr, nullptr), nullptr);
    EXPECT_EQ(database.create_equipment("ghost"), nullptr);
    EXPECT_EQ(database.create_weapon_by_name("vest"), nullptr); // an armour is no weapon
    // pop_back drops only the pointer, so the entity is deleted first. Left in the list, it would
    // be a dangling pointer for the lookup in create_hero.
    delete database.entities.back(); // the heroes come last: no more "hero_tombstepper"
    database.entities.pop_back();
    EXPECT_EQ(database.create_hero(HeroClass_Tombstepper), nullptr);
}

// create_item looks for an item definition first, then for equipment of that name, and falls back
// to a custom item. A definition of type equipment ends the search with null, so "odd_sword" does
// not become a custom item.
TEST_F(DatabaseFactoriesTest, ItemsTakeTheClassAndFieldsTheirDefinitionAsksFor)
{
    auto gold = owned(database.create_item("gold"));
    // This pointer only looks at the object; gold still owns it. The casts below work the same
    // way.
    auto* as_gold = dynamic_cast<ItemGold*>(gold.get());
    ASSERT_NE(as_gold, nullptr);
    EXPECT_EQ(gold->label, "Gold");
    EXPECT_EQ(gold->description, "Coins");
    EXPECT_FALSE(gold->cast_shadow);

    auto potion = owned(database.create_item("potion"));
    EXPECT_EQ(potion->type, ItemType_Drink);
    EXPECT_EQ(potion->name, "potion");
    EXPECT_EQ(potion->label, "Potion");
    EXPECT_EQ(potion->description, "Heals");
    EXPECT_EQ(potion->price.get_amount(), 7);
    EXPECT_TRUE(potion->stackable && potion->throw_able && potion->throw_ground);

    auto book = owned(database.create_item("tome"));
    auto* as_book = dynamic_cast<Book*>(book.get());
    ASSERT_NE(as_book, nullptr);
    EXPECT_EQ(book->price.get_amount(), 40);
    EXPECT_EQ(book->label, "Tome");

    auto bait = owned(database.create_item("meat"));
    auto* as_bait = dynamic_cast<Bait*>(bait.get());
    ASSERT_NE(as_bait, nullptr);
    // The definition of the meat gives no chance, so this is the default.
    EXPECT_FLOAT_EQ(as_bait->tame_chance, 0.4f);

    EXPECT_EQ(database.create_item("odd_sword"), nullptr); // equipment is never made from an item definition

    auto dagger = owned(database.create_item("dagger")); // no item definition: the equipment of that name
    auto* as_weapon = dynamic_cast<Weapon*>(dagger.get());
    ASSERT_NE(as_weapon, nullptr);
    EXPECT_EQ(as_weapon->label, "Dagger");
    EXPECT_EQ(as_weapon->price.get_amount(), 12);
    // The definition gives no power and no craft level was asked for, so nothing is added to 0.
    EXPECT_FLOAT_EQ(as_weapon->power, 0.0f);
    EXPECT_EQ(as_weapon->weapon_type, WeaponType_Sword);

    // An unknown name gives a usable item that carries the name but has no picture, so callers get
    // an object here where the other factories return null.
    auto unknown = owned(database.create_item("strange thing"));
    ASSERT_NE(dynamic_cast<Item_Custom*>(unknown.get()), nullptr);
    EXPECT_EQ(unknown->type, ItemType_Custom);
    EXPECT_EQ(unknown->name, "strange thing");
    EXPECT_EQ(unknown->get_texture(), nullptr);
    EXPECT_EQ(unknown->get_sheet_name(), "");
}

TEST_F(DatabaseFactoriesTest, ItemsByKindGoToEquipmentCustomOrDefinition)
{
    struct Case
    {
        int kind;
        const char* name;
        int expected_type; // -1: null
    };
    // Kinds ItemType_Equipment and 1 search only the equipment, so "potion" gives null there.
    // ItemType_Custom looks nothing up. Other kinds go by the name, and "nowhere", which has no
    // definition, comes back as custom although a regular item was asked for.
    const Case CASES[] = {{ItemType_Equipment, "dagger", ItemType_Equipment}, {1, "vest", ItemType_Equipment},
                          {ItemType_Equipment, "potion", -1},                 {ItemType_Custom, "potion", ItemType_Custom},
                          {ItemType_Drink, "potion", ItemType_Drink},         {ItemType_Regular, "nowhere", ItemType_Custom}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.name);
        auto item = owned(database.create_item_of_kind(c.kind, c.name));
        // Null is a valid result for such a case, so the round ends before the item is read.
        if (c.expected_type < 0)
        {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, c.expected_type);
        EXPECT_EQ(item->name, c.name);
    }
    auto vest = owned(database.create_item_of_kind(1, "vest"));
    EXPECT_NE(dynamic_cast<Armor*>(vest.get()), nullptr);
    EXPECT_FALSE(vest->stackable);
    EXPECT_EQ(vest->price.get_amount(), 9);
    auto custom = owned(database.create_item_of_kind(ItemType_Custom, "potion"));
    EXPECT_NE(custom->label, "Potion"); // nothing of the definition of the same name
    EXPECT_NE(custom->price.get_amount(), 7);
    EXPECT_TRUE(custom->operations.empty());
}

// Of the potion's five operations only the start one (amount 5) and the turn one (amount 1) reach
// the item, in that order. The end and damage operations stay behind in the definition.
TEST_F(DatabaseFactoriesTest, ItemsCopyOnlyStartAndTurnOperationsAndShareTheirEffects)
{
    const ItemDefinition* definition = database.find_item_def("potion");
    auto item = owned(database.create_item("potion"));
    ASSERT_EQ(item->operations.size(), 2u);
    const StatusOperation* start = definition->operations.start_operations.front();
    EXPECT_NE(item->operations[0], start); // a copy the item owns
    EXPECT_EQ(item->operations[0]->stat, start->stat);
    EXPECT_TRUE(item->operations[0]->affects_current);
    EXPECT_FLOAT_EQ(item->operations[0]->amount, 5.0f);
    EXPECT_FLOAT_EQ(item->operations[1]->amount, 1.0f);
    ASSERT_EQ(item->effects.size(), 1u);
    // Both point to the same effect object, unlike the copied operations, so the database has to
    // outlive the items it makes.
    EXPECT_EQ(item->effects[0].effect, definition->effects[0].effect);
}

TEST_F(DatabaseFactoriesTest, ArmingGivesVisualsStatsAbilitiesByDifficultyAndKeepsTheLastWeapon)
{
    // The record is not handed to equip_entity, which still follows its difficulty, so it has to
    // be alive and set before the call.
    RunRecord record;
    AssetsCrafter crafter;
    struct Case
    {
        Difficulty difficulty;
        bool has_frenzy;
    };
    for (const Case& c : {Case{Difficulty_Normal, false}, Case{Difficulty_Hard, true}})
    {
        SCOPED_TRACE(c.difficulty);
        record.difficulty = c.difficulty;
        // A new creature for each difficulty, so that abilities and weapons of the round before do
        // not add up.
        Enemy creature("rat");
        database.equip_entity(database.find_entity("rat"), database.find_entity_stats("rat"),
                              database.find_entity_equipment("two_blades"), &creature);
        // The actions keep the order of the file: idle from an animation, then die from a single
        // image.
        ASSERT_EQ(creature.actions.size(), 2u);
        EXPECT_EQ(creature.actions[0]->code, Action_Idle);
        EXPECT_TRUE(creature.actions[0]->animated);
        EXPECT_EQ(creature.actions[1]->code, Action_Die);
        EXPECT_EQ(creature.actions[1]->bank, "monsters");
        EXPECT_EQ(creature.actions[1]->name, "rat_dead");
        // equip_entity takes the 11 from the stats record as it is. The global hit-point scale
        // belongs to the enemy factories.
        EXPECT_EQ(creature.base_stats[Stat_Hp], 11);
        EXPECT_TRUE(creature.has_ability("bite"));
        EXPECT_EQ(creature.has_ability("frenzy"), c.has_frenzy);
        // "bite" comes at every difficulty, "frenzy" only on hard, and "unknown" is skipped
        // without leaving an empty entry.
        EXPECT_EQ(creature.abilities.size(), c.has_frenzy ? 2u : 1u);
        // Under the leak checker the displaced dagger shows whether it was let go.
        ASSERT_NE(creature.equipment, nullptr);
        const Equipment_Item* held = creature.equipment->get_slot(EquipmentSlot_Weapon);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->name, "sabre");
        EXPECT_GE(held->power, 2.5f); // crafted at the entry's level 3
        EXPECT_LE(held->power, 3.0f);
        EXPECT_EQ(creature.current_hp, creature.max_hp());
        EXPECT_EQ(creature.current_mana, creature.max_mana());
        // Without this, two zeros would pass the check above; the 4 mana of the record must have
        // arrived before the pool was filled.
        EXPECT_GT(creature.current_mana, 0);
    }
}

TEST_F(DatabaseFactoriesTest, EnemiesScaleTheirHitPointsByTheGlobalFactorThenByLevel)
{
    database.config.enemies_hp_global_scale = 1.5f;
    EntityStats* stats = database.find_entity_stats("rat");
    auto first = owned(database.create_enemy_by_name("rat", stats, nullptr, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->base_stats[Stat_Hp], 16); // 11 x 1.5, truncated
    EXPECT_EQ(first->current_hp, first->max_hp());
    EXPECT_EQ(first->get_label(), "Rat");
    EXPECT_EQ(first->name, "rat");
    EXPECT_TRUE(first->flying);
    EXPECT_FLOAT_EQ(first->sprite_offset.y, -6.0f);
    // The shadow follows the sprite offset and keeps its sign: -6 x 0.6 / 12 = -0.3.
    EXPECT_FLOAT_EQ(first->get_shadow()->get_scale().x, -6.0f * 0.6f / 12.0f);

    auto raised = owned(database.create_enemy_by_name("rat", stats, nullptr, 4));
    // Creating at level 4 must equal creating at level 1 and scaling afterwards. This changes
    // first, so its level 1 values are checked above.
    scale_creature_to_level(first.get(), 4);
    EXPECT_EQ(raised->level, 4);
    EXPECT_EQ(raised->base_stats, first->base_stats);
    EXPECT_EQ(raised->current_hp, raised->max_hp());
}

// The difficulty file may give any hit-point scale, and a definition any power: each is held to the int range, NaN
// giving 0, at every level.
TEST_F(DatabaseFactoriesTest, AnyHitPointScaleOrPowerGivesItsSaturatedValue)
{
    EntityStats* stats = database.find_entity_stats("rat");
    EquipmentDefinition* dagger = database.find_equipment_def("dagger");
    ASSERT_NE(dagger, nullptr);
    for (const TestSupport::HostileNumber& number : TestSupport::HOSTILE_NUMBERS)
    {
        SCOPED_TRACE(number.name);
        // The factor is read when an enemy is created, so it is set before each creation and needs
        // no reload.
        database.config.enemies_hp_global_scale = number.value;
        auto rat = owned(database.create_enemy_by_name("rat", stats, nullptr, 1));
        ASSERT_NE(rat, nullptr);
        EXPECT_EQ(rat->base_stats[Stat_Hp], number.saturated);
        // Raising the level scales the hit points by the factor again: a second huge factor of either sign leaves
        // the largest value (below 0 twice is above 0).
        auto raised = owned(database.create_enemy_by_name("rat", stats, nullptr, 4));
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(raised->base_stats[Stat_Hp], number.saturated == 0 ? 0 : INT_MAX);
        // The definition is changed in place, and the weapon created next takes its power from it.
        dagger->power = number.value;
        auto weapon = owned(database.create_weapon(dagger));
        // Power is a float, which cannot hold INT_MAX exactly: it becomes 2147483648. The expected
        // value is therefore converted the same way.
        EXPECT_EQ(weapon->power, static_cast<float>(number.saturated));
    }
    dagger->power = 0.0f;
}

TEST_F(DatabaseFactoriesTest, CreaturesAreMadeByTheirEntitysKind)
{
    // Null stats and equipment are accepted here; the creature is still made from its entity
    // alone.
    auto enemy = owned(database.create_creature("rat", nullptr, nullptr));
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->get_kind(), Creature_Enemy);
    EXPECT_EQ(dynamic_cast<Pet*>(enemy.get()), nullptr);
    auto pet = owned(database.create_creature("pet_rat", nullptr, nullptr));
    ASSERT_NE(dynamic_cast<Pet*>(pet.get()), nullptr);
    EXPECT_EQ(pet->name, "pet_rat");
    // A hero entity asked for as a creature is an enemy in its looks (a hero ghost).
    auto ghost = owned(database.create_creature("hero_warrior", nullptr, nullptr));
    ASSERT_NE(dynamic_cast<Enemy*>(ghost.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Pet*>(ghost.get()), nullptr);
}

TEST_F(DatabaseFactoriesTest, HeroesOfEveryClassRegenerateManaFasterOnlyAsCasters)
{
    // Indexed by class number, so the order must follow the enum. Classes 1 and 3 wait 15 and the
    // others 20.
    const int MANA_INTERVALS[] = {20, 15, 20, 15, 20}; // by HeroClass
    for (int hero_class = 0; hero_class < 5; ++hero_class)
    {
        SCOPED_TRACE(hero_class);
        auto hero = owned(database.create_hero(hero_class));
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->hero_class, hero_class);
        // The entity is found under this composed name, so each class name needs a matching
        // "hero_" entry in HEROES.
        EXPECT_EQ(hero->name, "hero_" + hero_class_name(hero_class));
        // The countdowns start at their full interval, not at 0.
        EXPECT_EQ(hero->hp_regen_left, 20);
        EXPECT_EQ(hero->hp_regen_interval, 20);
        EXPECT_EQ(hero->mana_regen_left, MANA_INTERVALS[hero_class]);
        EXPECT_EQ(hero->mana_regen_interval, MANA_INTERVALS[hero_class]);
        // Only the wizard has a stats record here. The others are made without one and must start
        // with full pools all the same.
        EXPECT_EQ(hero->current_hp, hero->max_hp());
        EXPECT_EQ(hero->current_mana, hero->max_mana());
    }
    auto wizard = owned(database.create_hero(HeroClass_Wizard));
    EXPECT_EQ(wizard->base_stats[Stat_Hp], 30); // its own stats record, never scaled like an enemy's
    EXPECT_EQ(wizard->current_mana, wizard->max_mana());
    EXPECT_EQ(wizard->get_label(), "Wizard");
}

TEST_F(DatabaseFactoriesTest, AnEnemyWithoutTranslationKeepsItsLabelButAPetShowsNone)
{
    // The file has to exist before set_language reads it. It translates "Imp" alone, so the rat
    // stands for a label without translation.
    write("database/lang/test.lang", R"(<lines><line original="Imp">Kobold</line></lines>)");
    // The database is not given this object but uses its lines, so it must stay alive while the
    // creatures are made.
    Localization localization;
    localization.set_language("test");
    auto imp = owned(database.create_enemy_by_name("imp", nullptr, nullptr, 1));
    EXPECT_EQ(imp->get_label(), "Kobold");
    auto rat = owned(database.create_enemy_by_name("rat", nullptr, nullptr, 1));
    EXPECT_EQ(rat->get_label(), "Rat");
    auto pet_rat = owned(database.create_pet_by_name("pet_rat", nullptr, nullptr, 1));
    // The same label "Rat" is missing for both, but only the enemy falls back to it. A pet's label
    // stays empty unless a translation is found, as for the imp below.
    EXPECT_EQ(pet_rat->get_label(), "");
    auto pet_imp = owned(database.create_pet_by_name("pet_imp", nullptr, nullptr, 1));
    EXPECT_EQ(pet_imp->get_label(), "Kobold");
}
