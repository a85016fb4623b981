/*
 * Exercises Database through its whole use: construction, the content loaders, the shared XML
 * readers, the lookups, clearing and the console command. Most loader tests write small content
 * files below a temporary resource root, call a loader, and compare the resulting tables and the
 * logged lines. The fixture's database starts empty, so a test loads or fills what it needs, and a
 * file that others refer to is loaded first, such as status effects before abilities or stats
 * before floors. Records that a test creates with new and files in a table are left to the
 * database to delete. Expected log lines begin with a number and a colon; the tests treat 1 as a
 * warning.
 */
#include "game/data/Database.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "game/data/Difficulty.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/FloorTheme.h"
#include "game/data/Localization.h"
#include "game/data/RunRecord.h"
#include "game/rules/Ability.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item.h"
#include "game/rules/Skill.h"
#include "game/rules/StatIndex.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"
#include "game/world/ObjectType.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace Murkhollow;

// Sections: life cycle and settings defaults; loading fixture files; shared readers; lookups; console command.

namespace
{
// A bare database under a temporary resource root, with helpers to write content files into it.
class DatabaseTest : public TestSupport::PlatformFixture
{
protected:
    // The members are built before this body runs. The database reads nothing while being built,
    // so the root is in place before a loader asks for a path.
    DatabaseTest() { resources.set_root_folder(root()); }

    // Cuts the last character of the temporary path, which has to be its separator: the expected
    // messages add '/database/' themselves and would otherwise contain two slashes.
    std::string root() const { return temp.path().substr(0, temp.path().size() - 1); }

    // Creating folders that already exist is no error, so this can be called repeatedly. Opening
    // the stream replaces earlier content, which lets a test write a second version of a file, and
    // the temporary stream closes at the end of the statement, before a loader opens the file.
    void write(const std::string& relative_path, const std::string& body)
    {
        std::filesystem::create_directories(temp / "database/lang");
        std::ofstream(temp / relative_path) << body;
    }

    // Keeps the order of the table and any duplicates, so a test can check the loading order as
    // well as the content.
    std::vector<std::string> entity_names() const
    {
        std::vector<std::string> names;
        for (const EntityDefinition* entity : database.entities)
            names.push_back(entity->name);
        return names;
    }

    // Declared before the database, so it is built earlier and destroyed later than the object
    // whose loaders depend on it.
    Orvane::ResourceManager resources;
    Database database{Database::EMPTY};
};

// The element of a small XML text, for the readers.
class XmlSnippet
{
public:
    explicit XmlSnippet(const char* text) { document.Parse(text); }
    // The element belongs to the document inside the snippet, so the snippet must stay in scope
    // for as long as the element or its children are read.
    const tinyxml2::XMLElement* root() const { return document.RootElement(); }

private:
    tinyxml2::XMLDocument document;
};

// The rat has boss set to 1 and is recorded as a boss, while the bat's 2 does not count. The rat's
// last anim has no action and the last entity has no name, which gives one warning each.
constexpr const char* DB_ENEMIES = R"(<entities>
  <entity name="rat" label="Rat" center_off_x="1.5" center_off_y="-6" fly="true" boss="1">
    <description>A rat.</description>
    <visual>
      <anim type="anim" bank="rat" image="rat_idle" action="idle"/>
      <anim type="image" bank="monsters" image="rat_dead" action="die"/>
      <frame type="anim" bank="rat" image="rat_walk" action="walk"/>
      <anim type="anim" bank="rat" image="no_action"/>
    </visual>
  </entity>
  <monster name="bat" boss="2"/>
  <entity label="Nameless"/>
</entities>)";
constexpr const char* DB_NPCS = R"(<entities><entity name="shopkeeper"/><npc name="guard"/></entities>)";
constexpr const char* DB_HEROES = R"(<entities>
  <entity name="hero_warrior" label="Warrior"><description><b>bold</b></description></entity>
  <other name="not_a_hero"/>
  <entity name="hero_wizard"/>
</entities>)";
// Two root elements stand side by side, and the records carry the same tag as the element around
// them. For the rat, vitality comes twice (3, then 5), hp has no value, strength is no known stat
// and one stat has no name.
constexpr const char* DB_STATS = R"(<entity_stats>
  <entity_stats name="rat">
    <stat name="vitality" value="3"/>
    <stat name="hp"/>
    <value name="mana" value="7"/>
    <stat name="strength" value="9"/>
    <stat value="4"/>
    <stat name="vitality" value="5"/>
  </entity_stats>
  <entity_stats><stat name="current_mana" value="2"/></entity_stats>
</entity_stats>
<entity_equipment>
  <entity_equipment name="kit">
    <ability name="bite" difficulty="hard"/>
    <weapon name="claw"/>
    <ability name="howl"/>
    <weapon level="3"/>
    <ability name="roar" difficulty="Hard"/>
    <weapon name="fang" level="4"/>
  </entity_equipment>
  <entity_equipment name="empty"/>
</entity_equipment>)";
} // namespace

// ---- Life cycle and settings defaults

TEST(DatabaseLifeTest, InstanceLivesAsLongAsTheDatabase)
{
    // No Database may be alive at this point, so a test in the same process must not leave one
    // behind.
    EXPECT_EQ(Database::instance, nullptr);
    {
        Database database(Database::EMPTY);
        EXPECT_EQ(Database::instance, &database);
    }
    // The destructor has to reset the pointer, or later users would reach a destroyed object.
    EXPECT_EQ(Database::instance, nullptr);
}

TEST(DatabaseLifeTest, SettingsStartPlayableBeforeAnyFileIsRead)
{
    DatabaseConfig config;
    EXPECT_FLOAT_EQ(config.experience_to_level_up, 100.0f);
    EXPECT_FLOAT_EQ(config.exp_required_percentage_increment_per_level, 1.0f);
    // For these settings the test asks just for a value above zero, so their defaults can be tuned
    // without touching it; the two checks above pin exact numbers.
    const float ALL[] = {config.max_levels,           config.enemies_hp_global_scale, config.items_sell_value_mult,
                         config.items_buy_value_mult, config.gold_per_floor,          config.booby_trapped_chance};
    for (float value : ALL)
        EXPECT_GT(value, 0.0f);
    // This one is a probability, so it has an upper bound too.
    EXPECT_LE(config.booby_trapped_chance, 1.0f);

    // A changed value has to return to 100, which shows that set_defaults also works on settings
    // already in use.
    config.experience_to_level_up = 0.0f;
    config.set_defaults();
    EXPECT_FLOAT_EQ(config.experience_to_level_up, 100.0f);
}

// ---- Loading fixture files

TEST_F(DatabaseTest, LoadingEverythingReadsTheCreatureFilesInOrderWithPetTwins)
{
    write("database/enemies.entity", DB_ENEMIES);
    write("database/npc.entity", DB_NPCS);
    write("database/hero.entity", DB_HEROES);
    write("database/entities_stats.entity", DB_STATS);
    write("database/database.xml", R"(<configurations><normal><conf name="gold_per_floor" value="2.5"/></normal>
                                      <hard><conf name="gold_per_floor" value="9"/></hard></configurations>)");

    // The files must be written before this line, since this constructor loads them at once. It
    // also takes Database::instance over from the fixture's database.
    Database loaded; // the game's constructor: no profile, so the normal settings
    EXPECT_EQ(Database::instance, &loaded);
    EXPECT_FLOAT_EQ(loaded.config.gold_per_floor, 2.5f);
    // The count includes the stats record without a name, which is kept and not skipped.
    ASSERT_EQ(loaded.entity_stats.size(), 2u);
    ASSERT_EQ(loaded.entity_equipment.size(), 2u);

    std::vector<std::string> names;
    std::vector<int> kinds;
    for (const EntityDefinition* entity : loaded.entities)
    {
        names.push_back(entity->name);
        kinds.push_back(entity->kind);
    }
    // Enemies and NPCs read every element after the first entity; heroes only entity elements.
    EXPECT_EQ(names, (std::vector<std::string>{"rat", "pet_rat", "bat", "pet_bat", "shopkeeper", "guard",
                                               "hero_warrior", "hero_wizard"}));
    // The kind follows the file a record came from: 1 for enemies, 3 for their pet twins, 2 for
    // NPCs and 0 for heroes.
    EXPECT_EQ(kinds, (std::vector<int>{1, 3, 1, 3, 2, 2, 0, 0}));
    EXPECT_EQ(loaded.bosses, std::vector<std::string>{"rat"}); // once: the twin is not recorded again
    // One entry out of four enemy records: the bat has no visual element, and the twin pet_rat
    // adds no second entry.
    EXPECT_EQ(loaded.enemy_visual_count(), 1);
    EXPECT_EQ(loaded.enemy_visual_name(0), "rat");

    const EntityDefinition* rat = loaded.find_entity("rat");
    const EntityDefinition* pet = loaded.find_entity("pet_rat");
    ASSERT_NE(rat, nullptr);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(rat->label, "Rat");
    EXPECT_EQ(rat->description, "A rat.");
    EXPECT_FLOAT_EQ(rat->center_offset.x, 1.5f);
    EXPECT_FLOAT_EQ(rat->center_offset.y, -6.0f);
    EXPECT_TRUE(rat->fly);
    // The anim without an action is skipped; the "frame" element after the first anim is read as one.
    ASSERT_EQ(rat->anims.size(), 3u);
    EXPECT_TRUE(rat->anims[0]->is_animation);
    EXPECT_FALSE(rat->anims[1]->is_animation);
    EXPECT_EQ(rat->anims[2]->action, "walk");
    EXPECT_EQ(pet->label, rat->label);
    EXPECT_EQ(pet->description, rat->description);
    EXPECT_EQ(pet->fly, rat->fly);
    // Guards the loop below, which uses one index for both lists.
    ASSERT_EQ(pet->anims.size(), rat->anims.size());
    for (size_t i = 0; i < rat->anims.size(); ++i)
    {
        // The twin must have anim objects of its own with equal content. If the two records shared
        // them, changing or deleting one would reach into the other.
        EXPECT_NE(pet->anims[i], rat->anims[i]);
        EXPECT_EQ(pet->anims[i]->image, rat->anims[i]->image);
        EXPECT_EQ(pet->anims[i]->bank, rat->anims[i]->bank);
    }
    // A description whose first child is an element, not text.
    EXPECT_EQ(loaded.find_entity("hero_warrior")->description, "");

    const std::string enemies_path = root() + "/database/enemies.entity";
    EXPECT_TRUE(logger.has("1:Skipping <anim> without attribute 'action' in " + enemies_path));
    EXPECT_TRUE(logger.has("1:Skipping <entity> without attribute 'name' in " + enemies_path));
}

TEST_F(DatabaseTest, TheGameReadsTheSettingsOfTheProfilesDifficulty)
{
    write("database/database.xml", R"(<configurations><normal><conf name="gold_per_floor" value="2.5"/></normal>
                                      <hard><conf name="gold_per_floor" value="9"/></hard></configurations>)");
    // The record is not handed to the database. It has to exist, with its difficulty set, before
    // the constructor below picks the section to read.
    RunRecord record;
    record.difficulty = Difficulty_Hard;
    Database loaded;
    // The two sections differ in this value: 2.5 here would mean that the normal one was read.
    EXPECT_FLOAT_EQ(loaded.config.gold_per_floor, 9.0f);
}

TEST_F(DatabaseTest, EveryLoaderRunsInOrderAndAMissingFileLeavesOnlyItsOwnTableEmpty)
{
    // No file exists yet, so a loader leaves one error line behind and the log becomes a trace of
    // the order in which they ran.
    database.load_all();
    // Later files name records of earlier ones; the dictionary is named after the language (none without one).
    const char* const ORDER[] = {"database.xml",
                                 "entities_stats.entity",
                                 "dungeon_floors.xml",
                                 "dungeon_rooms_db.xml",
                                 "status_effects_db.xml",
                                 "abilities_db.xml",
                                 "skills_db.xml",
                                 "items_db.xml",
                                 "objects_db.xml",
                                 "equipment_db.xml",
                                 "lang/_dictionary_db.xml",
                                 "enemies.entity",
                                 "npc.entity",
                                 "hero.entity"};
    // Fourteen lines for fourteen files: a loader that ran twice, or not at all, would show here.
    // Stopping on a mismatch also keeps the index below inside the log.
    ASSERT_EQ(logger.lines.size(), std::size(ORDER));
    for (size_t i = 0; i < std::size(ORDER); ++i)
        EXPECT_EQ(logger.lines[i],
                  "0:Error parsing XML file " + root() + "/database/" + ORDER[i] + ": XML_ERROR_FILE_NOT_FOUND");

    // Three files appear while the enemies file stays missing; the loaders after it must still
    // fill their tables.
    write("database/npc.entity", DB_NPCS);
    write("database/hero.entity", DB_HEROES);
    write("database/entities_stats.entity", DB_STATS);
    // Drops the lines of the first run, so that the check below can be met by the second run
    // alone.
    logger.lines.clear();
    database.load_all();
    EXPECT_TRUE(
        logger.has("0:Error parsing XML file " + root() + "/database/enemies.entity: XML_ERROR_FILE_NOT_FOUND"));
    EXPECT_EQ(entity_names(), (std::vector<std::string>{"shopkeeper", "guard", "hero_warrior", "hero_wizard"}));
    EXPECT_EQ(database.entity_stats.size(), 2u);

    // Loading again starts from empty tables.
    database.load_all();
    // Two NPCs and two heroes again; without clearing first there would be eight.
    EXPECT_EQ(database.entities.size(), 4u);
}

TEST_F(DatabaseTest, FilesWithoutTheirRootElementAreRefusedWithTheirOwnLine)
{
    const char* const NOT_A_ROOT = "<something/>";
    write("database/database.xml", NOT_A_ROOT);
    // The equipment root is correct here, but the element that should hold the stats is not, and
    // that alone must stop the whole file.
    write("database/entities_stats.entity",
          "<other/><entity_equipment><entity_equipment name='kit'/></entity_equipment>");
    write("database/enemies.entity", NOT_A_ROOT);
    write("database/npc.entity", NOT_A_ROOT);
    write("database/hero.entity", NOT_A_ROOT);

    // These files exist and parse, so the refusal comes from the missing root element: the loader
    // returns false and adds its own line.
    EXPECT_FALSE(database.load_config(Difficulty_Normal));
    EXPECT_FALSE(database.load_entity_stats());
    EXPECT_FALSE(database.load_enemies());
    EXPECT_FALSE(database.load_npcs());
    EXPECT_FALSE(database.load_heroes());
    // Comparing the complete log also proves that no general parsing error was added.
    EXPECT_EQ(logger.lines,
              (std::vector<std::string>{"0:Unable to properly load database.xml",
                                        "0:Unable to load entities stats database", "0:Unable to load enemies database",
                                        "0:Unable to load NPC database", "0:Unable to load hero database"}));
    EXPECT_TRUE(database.entity_equipment.empty()); // not read without the stats root
}

TEST_F(DatabaseTest, SettingsOfTheRequestedDifficultyReplaceOnlyTheValuesTheyName)
{
    write("database/database.xml", R"(<configurations>
      <easy><conf name="gold_per_floor" value="1"/></easy>
      <hell>
        <conf name="gold_per_floor" value="2.5"/>
        <setting name="max_levels" value="40"/>
        <conf name="Booby_trapped_chance" value="0.9"/>
        <conf name="items_buy_value_mult" value="abc"/>
        <conf name="hp_restored_per_turns" value="3 per turn"/>
        <conf name="mana_restored_per_turns"/>
        <conf value="5"/>
        <conf name="max_levels" value="45"/>
      </hell>
    </configurations>)");
    // Presets that differ from the numbers in the file, so that a kept value can be told from one
    // that was read.
    database.config.booby_trapped_chance = 0.2f;
    database.config.items_buy_value_mult = 1.5f;
    database.config.mana_restored_per_turns = 4.0f;

    // load_config writes over the current settings without restoring defaults first, so a name
    // missing from the section keeps whatever was there before.
    EXPECT_TRUE(database.load_config(Difficulty_Hell));
    EXPECT_FLOAT_EQ(database.config.gold_per_floor, 2.5f);
    EXPECT_FLOAT_EQ(database.config.max_levels, 45.0f);           // named twice: the later value
    EXPECT_FLOAT_EQ(database.config.booby_trapped_chance, 0.2f);  // names are case-sensitive
    EXPECT_FLOAT_EQ(database.config.items_buy_value_mult, 1.5f);  // no number: the value stays
    EXPECT_FLOAT_EQ(database.config.hp_restored_per_turns, 3.0f); // the leading number
    EXPECT_FLOAT_EQ(database.config.mana_restored_per_turns, 4.0f);
    // A name that differs in one capital letter is reported as unknown instead of being dropped
    // silently.
    EXPECT_TRUE(logger.has("1:Found unknown DB config 'Booby_trapped_chance'"));
    EXPECT_TRUE(logger.has("1:DB config 'items_buy_value_mult' has no number in 'abc'"));
    const std::string path = root() + "/database/database.xml";
    EXPECT_TRUE(logger.has("1:Skipping <conf> without attribute 'value' in " + path));
    EXPECT_TRUE(logger.has("1:Skipping <conf> without attribute 'name' in " + path));

    // A difficulty without a section keeps every value and still succeeds.
    logger.lines.clear();
    // The file has no hard section. The gold value of 2.5 from the previous call stays, and
    // nothing is logged, since an absent section is no error.
    EXPECT_TRUE(database.load_config(Difficulty_Hard));
    EXPECT_FLOAT_EQ(database.config.gold_per_floor, 2.5f);
    EXPECT_TRUE(logger.lines.empty());
    // Numbers outside the four read the normal section, which is missing too.
    EXPECT_TRUE(database.load_config(7));
    // Loading a section that does exist still works after the calls that found none.
    EXPECT_TRUE(database.load_config(Difficulty_Easy));
    EXPECT_FLOAT_EQ(database.config.gold_per_floor, 1.0f);
}

TEST_F(DatabaseTest, StatsAndEquipmentSetsReadTheirEntriesAndSkipBrokenOnes)
{
    write("database/entities_stats.entity", DB_STATS);
    EXPECT_TRUE(database.load_entity_stats());

    ASSERT_EQ(database.entity_stats.size(), 2u);
    const EntityStats* rat = database.find_entity_stats("rat");
    ASSERT_NE(rat, nullptr);
    // Entries are applied in file order, so the 5 written last replaces the 3.
    EXPECT_EQ(rat->stats[Stat_Vitality], 5); // named twice: the later value
    EXPECT_EQ(rat->stats[Stat_Hp], 0);       // no value
    EXPECT_EQ(rat->stats[Stat_Mana], 7);     // every element after the first stat is a stat
    // Adding up the slots shows that no other slot was written: 5 + 7 = 12 leaves no room for the
    // 9 of strength or the 4 of the nameless stat.
    int total = 0;
    for (int value : rat->stats)
        total += value;
    EXPECT_EQ(total, 12); // the unknown stat and the nameless one changed nothing
    // A stats record without a name is kept under an empty name, unlike an entity without one,
    // which is skipped.
    EXPECT_EQ(database.entity_stats[1]->name, "");
    EXPECT_EQ(database.entity_stats[1]->stats[Stat_CurrentMana], 2);
    EXPECT_TRUE(logger.has("0:Unknown stat strength in entity rat"));
    const std::string path = root() + "/database/entities_stats.entity";
    EXPECT_TRUE(logger.has("1:Skipping <stat> without attribute 'name' in " + path));
    EXPECT_TRUE(logger.has("1:Skipping <weapon> without attribute 'name' in " + path));

    const EntityEquipment* kit = database.find_entity_equipment("kit");
    ASSERT_NE(kit, nullptr);
    // The weapon without a name leaves no gap, so fang directly follows claw.
    ASSERT_EQ(kit->weapons.size(), 2u);
    EXPECT_EQ(kit->weapons[0].name, "claw");
    EXPECT_EQ(kit->weapons[0].level, 1); // no level given
    EXPECT_EQ(kit->weapons[1].name, "fang");
    EXPECT_EQ(kit->weapons[1].level, 4);
    ASSERT_EQ(kit->abilities.size(), 3u); // listed before, between and after the weapons
    EXPECT_EQ(kit->abilities[0].name, "bite");
    // Difficulty names are matched with their case: 'hard' gives 2, while 'Hard' on the third
    // ability is no known name and gives 1.
    EXPECT_EQ(kit->abilities[0].difficulty, 2);
    EXPECT_EQ(kit->abilities[1].difficulty, 0); // none given: easy
    EXPECT_EQ(kit->abilities[2].difficulty, 1); // not one of the four names: normal
    // A set without entries still becomes a record, so the lookup does not return null here.
    EXPECT_TRUE(database.find_entity_equipment("empty")->abilities.empty());
}

// ---- Shared readers

TEST_F(DatabaseTest, OperationsRepeatTheAffectAndGoToTheListTheirTimingNames)
{
    XmlSnippet xml(R"(<ability>
      <operation affect="current_hp" amount="-5"/>
      <operation when="turn" amount="2" turns="3" cast="self"/>
      <operation affect="nothing" when="doing_damage" op="mult" amount="1.5"/>
      <operation affect="vitality" when="doing_damage" op="mult" amount="1.5"/>
      <operation affect="agility" when="taking_damage"/>
      <operation affect="wisdom" when="sometimes" op="add" amount="1"/>
      <operation affect="current_mana" when="end"/>
      <effect affect="hp"/>
    </ability>)");
    StatusOperations operations;
    database.parse_operations(xml.root(), operations);

    // Seven operations in five lists: the start list also takes the one with the unknown timing,
    // and the closing effect element adds none.
    ASSERT_EQ(operations.start_operations.size(), 2u);
    ASSERT_EQ(operations.turn_operations.size(), 1u);
    ASSERT_EQ(operations.end_operations.size(), 1u);
    ASSERT_EQ(operations.doing_damage_operations.size(), 2u);
    ASSERT_EQ(operations.taking_damage_operations.size(), 1u);

    // This operation gives no when, op, cast or turns, so it shows the defaults: start list, add,
    // on the target, and -1 turns.
    const StatusOperation* first = operations.start_operations[0];
    EXPECT_EQ(first->stat, Stat_CurrentHp);
    EXPECT_TRUE(first->affects_current);
    EXPECT_FLOAT_EQ(first->amount, -5.0f);
    EXPECT_EQ(first->kind, Modifier_Add);
    EXPECT_TRUE(first->on_target);
    EXPECT_EQ(first->turns, -1);

    const StatusOperation* repeated = operations.turn_operations[0]; // no affect: the previous one's
    EXPECT_EQ(repeated->stat, Stat_CurrentHp);
    EXPECT_TRUE(repeated->affects_current);
    EXPECT_EQ(repeated->turns, 3);
    EXPECT_FALSE(repeated->on_target);

    // In the two damage lists the enabled flag depends on the affect: 'nothing' gives Stat_None
    // and an enabled operation, while vitality and agility give disabled ones.
    const CombatOperation* enabled = operations.doing_damage_operations[0];
    EXPECT_EQ(enabled->stat, Stat_None);
    EXPECT_TRUE(enabled->enabled);
    EXPECT_EQ(enabled->kind, Modifier_Multiply);
    EXPECT_FLOAT_EQ(enabled->amount, 1.5f);
    const CombatOperation* disabled = operations.doing_damage_operations[1];
    EXPECT_EQ(disabled->stat, Stat_Vitality);
    EXPECT_FALSE(disabled->enabled);
    EXPECT_FALSE(operations.taking_damage_operations[0]->enabled);

    EXPECT_EQ(operations.start_operations[1]->stat, Stat_Wisdom); // unknown timing: the start list
    EXPECT_EQ(operations.end_operations[0]->stat, Stat_CurrentMana);
    EXPECT_TRUE(operations.end_operations[0]->affects_current);
    // The unknown timing was accepted without a message, unlike an unknown op, which is logged.
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(DatabaseTest, AnUnknownOpKeepsThePreviousKindAndTheFirstOneAdds)
{
    // The order of these lines matters, because an unknown op takes the kind of the operation
    // before it: 'times' has none before it and adds, while 'divide' follows a multiply and stays
    // one.
    XmlSnippet xml(R"(<item>
      <operation affect="hp" op="times" amount="2"/>
      <operation affect="hp" op="mult" amount="2"/>
      <operation affect="hp" op="divide" amount="2"/>
      <operation affect="hp" amount="2"/>
    </item>)");
    StatusOperations operations;
    database.parse_operations(xml.root(), operations);
    ASSERT_EQ(operations.start_operations.size(), 4u);
    EXPECT_EQ(operations.start_operations[0]->kind, Modifier_Add);
    EXPECT_EQ(operations.start_operations[1]->kind, Modifier_Multiply);
    EXPECT_EQ(operations.start_operations[2]->kind, Modifier_Multiply);
    EXPECT_EQ(operations.start_operations[3]->kind, Modifier_Add); // no op: add
    // One line each for 'times' and 'divide'; leaving op out is allowed and logs nothing.
    ASSERT_EQ(logger.lines.size(), 2u);
    EXPECT_EQ(logger.lines[0], "1:Unknown operation op 'times' in , using add");
}

TEST_F(DatabaseTest, StatusEffectReferencesNeedAKnownEffect)
{
    // Filed by hand, so the test needs no effects file and can compare the references with this
    // very object.
    StatusEffect* poison = new StatusEffect();
    poison->name = "poison";
    database.status_effects["poison"] = poison;
    XmlSnippet xml(R"(<item>
      <status_effect name="poison" cast="self"/>
      <status_effect name="poison" prob="0.25"/>
      <status_effect name="Poison"/>
      <status_effect prob="0.5"/>
      <status_effect name="poison" prob="often" cast="target"/>
    </item>)");
    std::vector<StatusEffectRef> refs;
    database.parse_status_effect_refs(xml.root(), refs);

    // Of five references two are dropped: 'Poison' differs in case from the known effect, and one
    // has no name.
    ASSERT_EQ(refs.size(), 3u);
    // The reference points at the database's own effect and is no copy, so it must not be used
    // after the table is cleared.
    EXPECT_EQ(refs[0].effect, poison);
    EXPECT_FLOAT_EQ(refs[0].chance, 1.0f);
    EXPECT_FALSE(refs[0].on_target);
    EXPECT_FLOAT_EQ(refs[1].chance, 0.25f);
    EXPECT_TRUE(refs[1].on_target);
    EXPECT_FLOAT_EQ(refs[2].chance, 1.0f); // a prob that does not convert keeps the default
    EXPECT_TRUE(logger.has("0:Unable to find status_effect Poison"));
    // The snippet was parsed from memory, so no path follows the word 'in'.
    EXPECT_TRUE(logger.has("1:Skipping <status_effect> without attribute 'name' in "));
}

TEST_F(DatabaseTest, ElementTextIsTheFirstChildWhenThatIsText)
{
    XmlSnippet xml("<root><a>plain</a><b/><c><i>x</i>after</c><d><![CDATA[raw <text>]]></d></root>");
    const tinyxml2::XMLElement* root = xml.root();
    EXPECT_EQ(xml_element_text(root->FirstChildElement("a")), "plain");
    EXPECT_EQ(xml_element_text(root->FirstChildElement("b")), "");
    // The text comes second here, behind an element, and is not looked for.
    EXPECT_EQ(xml_element_text(root->FirstChildElement("c")), "");
    // A CDATA section counts as text, and the angle brackets inside it are kept as they are.
    EXPECT_EQ(xml_element_text(root->FirstChildElement("d")), "raw <text>");
    EXPECT_EQ(xml_element_text(nullptr), "");
    // A null element gives a null entity, so a caller can pass on the result of a failed child
    // search.
    EXPECT_EQ(database.parse_entity(nullptr), nullptr);
}

// ---- Lookups

TEST_F(DatabaseTest, ListsAnswerTheirFirstMatchAndFilterAsTheGameAsks)
{
    // The caller files the result in a table; from then on the database is responsible for
    // deleting it.
    auto entity = [](const char* name, const char* label)
    {
        EntityDefinition* definition = new EntityDefinition();
        definition->name = name;
        definition->label = label;
        return definition;
    };
    // The lists are assigned directly, which is fine while the table is empty; over a filled one,
    // the pointers to the old records would be lost.
    database.entities = {entity("rat", "first"), entity("rat", "second")};
    EXPECT_EQ(database.find_entity("rat")->label, "first");
    EXPECT_EQ(database.find_entity("Rat"), nullptr);

    auto item = [](const char* name, int level, int type)
    {
        ItemDefinition* definition = new ItemDefinition();
        definition->name = name;
        definition->item_lvl = level;
        definition->item_type = type;
        return definition;
    };
    // The levels lie around the limits asked for below, and the list is not sorted by level, so
    // the results also show that table order is kept.
    database.items = {item("potion", 1, ItemType_Drink), item("map", 3, ItemType_Quest), item("gem", 4, 0),
                      item("stone", 2, ItemType_Quest)};
    auto names = [](const auto& records)
    {
        std::vector<std::string> result;
        for (const auto* record : records)
            result.push_back(record->name);
        return result;
    };
    // The limit leaves one level of headroom: asking for 2 lets the map at level 3 in and keeps
    // the gem at level 4 out.
    EXPECT_EQ(names(database.item_defs_up_to_level(2)), (std::vector<std::string>{"potion", "map", "stone"}));
    // With the same headroom, 0 still admits level 1.
    EXPECT_EQ(names(database.item_defs_up_to_level(0)), std::vector<std::string>{"potion"});
    // Adding one to the largest int would overflow, so this value must be handled without that
    // sum; the expected answer is the whole table.
    EXPECT_EQ(database.item_defs_up_to_level(2147483647).size(), 4u);
    EXPECT_EQ(names(database.quest_item_defs()), (std::vector<std::string>{"map", "stone"}));

    for (const char* name : {"mansion", "custom", "crypt", "arena", "debug_final_boss", "Arena"})
        database.dungeons.push_back(new DungeonDefinition(name));
    // Three names are withheld from selection: custom, arena and debug_final_boss. The comparison
    // respects case, so 'Arena' stays in the list.
    EXPECT_EQ(names(database.selectable_dungeons()), (std::vector<std::string>{"mansion", "crypt", "Arena"}));
    DungeonFloor* second = new DungeonFloor();
    second->floor = 1;
    database.dungeons[0]->floors = {new DungeonFloor(), second};
    EXPECT_EQ(database.find_dungeon_floor("mansion", 1), second);
    // An unknown floor number and an unknown dungeon both answer null, so callers have to test the
    // result.
    EXPECT_EQ(database.find_dungeon_floor("mansion", 2), nullptr);
    EXPECT_EQ(database.find_dungeon_floor("cellar", 0), nullptr);

    // No boss is loaded, so index 0 is already out of range; like -1 it gives an empty name
    // instead of reading past the list.
    EXPECT_EQ(database.boss_name(0), "");
    EXPECT_EQ(database.boss_name(-1), "");
    EXPECT_EQ(database.random_sentence("GREETING"), "");
    // A key with an empty list is a case of its own: the key is found, but there is no sentence to
    // draw, and the answer must still be an empty text.
    database.dictionary["GREETING"] = {};
    EXPECT_EQ(database.random_sentence("GREETING"), "");
    database.dictionary["GREETING"] = {"Hello"};
    EXPECT_EQ(database.random_sentence("GREETING"), "Hello");
}

TEST_F(DatabaseTest, WeaponsForAClassFollowTheirType)
{
    // The position in this list is the weapon type: sword 0, bow 1, mace 2, throw 3 and staff 4.
    // The last one, odd, gets 17, which is none of the five.
    const char* const TYPES[] = {"sword", "bow", "mace", "throw", "staff", "odd"};
    for (int type = 0; type < 6; ++type)
    {
        EquipmentDefinition* weapon = new EquipmentDefinition();
        weapon->name = TYPES[type];
        weapon->weapon_type = type < 5 ? type : 17;
        database.equipment.push_back(weapon);
        // The same pointer goes into both lists, weapons being a selection from equipment, so it
        // must be deleted once and not twice.
        database.weapons.push_back(weapon);
    }
    // The rows follow the class numbers 0 to 4. A weapon of unknown type is offered to exactly
    // those classes that may use a sword.
    const std::vector<std::string> EXPECTED[] = {
        {"sword", "mace", "odd"},  // warrior
        {"staff"},                 // wizard
        {"bow", "throw"},          // assassin
        {"sword", "staff", "odd"}, // shaman
        {"sword", "mace", "odd"},  // tombstepper
    };
    for (int hero_class = 0; hero_class < 5; ++hero_class)
    {
        std::vector<std::string> found;
        for (const EquipmentDefinition* weapon : database.weapon_defs_for_class(hero_class))
            found.push_back(weapon->name);
        EXPECT_EQ(found, EXPECTED[hero_class]) << hero_class;
    }
    EXPECT_EQ(database.find_equipment_def("bow"), database.weapons[1]);
}

TEST_F(DatabaseTest, GroupsAreFollowedByTheCommonObjects)
{
    auto object = [this](const char* name, const char* group)
    {
        ObjectDefinition* definition = new ObjectDefinition();
        definition->name = name;
        // Files the object in the overall list and under its group in one step, which the lookups
        // below depend on.
        database.add_object(definition, group);
        return definition;
    };
    ObjectDefinition* barrel = object("barrel", "common");
    ObjectDefinition* crate = object("crate", "common");
    ObjectDefinition* altar = object("altar", "crypt");

    EXPECT_EQ(database.object_defs_for_group("crypt"), (std::vector<ObjectDefinition*>{altar, barrel, crate}));
    // The common objects are appended whatever group was asked for, so asking for common itself
    // lists them twice.
    EXPECT_EQ(database.object_defs_for_group("common"), (std::vector<ObjectDefinition*>{barrel, crate, barrel, crate}));
    // An unknown group is no error and gives the common objects alone.
    EXPECT_EQ(database.object_defs_for_group("garden"), (std::vector<ObjectDefinition*>{barrel, crate}));
    // The lookup must not index the map with square brackets, since that would create the group it
    // asks for.
    EXPECT_EQ(database.objects_by_group.count("garden"), 0u); // asking adds nothing
    EXPECT_EQ(database.find_object_def("crate"), crate);
}

TEST_F(DatabaseTest, RoomsThemesAndDecorationsAreFoundByName)
{
    FloorRoomDescriptor* shop = new FloorRoomDescriptor();
    shop->name = "shop_small";
    database.rooms_by_type[Room_Shop].push_back(shop);
    EXPECT_EQ(database.find_room(Room_Shop, "shop_small"), shop);
    // The type and the name both have to match; the same name under another type is not found.
    EXPECT_EQ(database.find_room(Room_Regular, "shop_small"), nullptr);
    EXPECT_EQ(database.rooms_by_type.count(Room_Regular), 1u); // asking files an empty list

    FloorTheme* cave = new FloorTheme();
    cave->name = "cave";
    // The fields are name, stats, weight and equipment; this monster has neither stats nor
    // equipment.
    cave->monsters.push_back(FloorMonster{"rat", nullptr, 90, nullptr});
    database.floor_themes.push_back(cave);
    EntityStats* stats = new EntityStats();
    // The stats record belongs to this table, and the monster added below just points at it.
    database.entity_stats.push_back(stats);
    cave->monsters.push_back(FloorMonster{"bat", stats, 10, nullptr});
    // A second bat without stats: the search below has to answer with the first one.
    cave->monsters.push_back(FloorMonster{"bat", nullptr, 10, nullptr});
    // The answer is the address of the theme's own list, so it is valid no longer than the theme
    // itself.
    EXPECT_EQ(database.floor_monsters("cave"), &cave->monsters);
    EXPECT_EQ(database.floor_monsters("sewer"), nullptr);
    EXPECT_EQ(find_monster_stats("bat", cave), stats);
    // A null theme is accepted and means that nothing is found.
    EXPECT_EQ(find_monster_stats("bat", nullptr), nullptr);
    EXPECT_EQ(find_monster_equipment("wolf", cave), nullptr);

    FloorDecoration* skull = new FloorDecoration();
    skull->name = "skull";
    // The decoration is filed twice, once in the overall list and once under its theme, as the
    // same object.
    database.decorations.push_back(skull);
    database.decorations_by_theme["cave"].push_back(skull);
    EXPECT_EQ(database.decorations_for_theme("cave"), std::vector<FloorDecoration*>{skull});
    // An unknown theme gives an empty list, so callers can loop over it without a test.
    EXPECT_TRUE(database.decorations_for_theme("sewer").empty());
    EXPECT_EQ(database.find_decoration("skull"), skull);
}

TEST_F(DatabaseTest, SkillsAreSearchedByClassAndTheUnlearnedOnesListedInNameOrder)
{
    auto skill = [this](const char* name, int hero_class)
    {
        Skill* made = new Skill(name, hero_class);
        // The skill is filed under its class and then its name, so two classes can hold skills of
        // the same name.
        database.class_skills[hero_class][name] = made;
        return made;
    };
    Skill* wizard_focus = skill("focus", HeroClass_Wizard);
    Skill* shaman_focus = skill("focus", HeroClass_Shaman);
    Skill* apprentice = skill("wizard_apprentice", HeroClass_Wizard);
    Skill* arcane = skill("arcane", HeroClass_Wizard);
    // Two classes have a focus and no class is given; the wizard's is the one returned.
    EXPECT_EQ(database.find_skill("focus"), wizard_focus);
    EXPECT_EQ(database.find_skill("Focus"), nullptr);
    (void)shaman_focus;

    Hero wizard(HeroClass_Wizard);
    // The order comes from the names and not from creation: arcane was added last and is listed
    // first.
    EXPECT_EQ(database.unlearned_class_skills(&wizard), (std::vector<Skill*>{arcane, wizard_focus, apprentice}));
    // Learning removes the skill from the next answer, while the database keeps its record.
    wizard.learn_skill(wizard_focus);
    EXPECT_EQ(database.unlearned_class_skills(&wizard), (std::vector<Skill*>{arcane, apprentice}));
    Hero warrior(HeroClass_Warrior);
    // The warrior has no skills filed here, and the wizard's must not appear for him.
    EXPECT_TRUE(database.unlearned_class_skills(&warrior).empty());
    // A null hero gives an empty list instead of being dereferenced.
    EXPECT_TRUE(database.unlearned_class_skills(nullptr).empty());
}

// Every kind of record in every table; the sanitizers' leak check finds what clear_all would leave behind.
TEST_F(DatabaseTest, ClearingDeletesEveryOwnedRecordAndKeepsTheSettings)
{
    write("database/enemies.entity", DB_ENEMIES);
    write("database/entities_stats.entity", DB_STATS);
    // The enemies file brings entities with anims and pet twins, so records inside records are
    // part of what has to be deleted.
    database.load_enemies();
    database.load_entity_stats();
    database.rooms_by_type[Room_Boss].push_back(new FloorRoomDescriptor());
    database.floor_themes.push_back(new FloorTheme());
    FloorDecoration* decoration = new FloorDecoration();
    database.decorations.push_back(decoration);
    // The same decoration in a second table: deleting the content of both would free it twice.
    database.decorations_by_theme["cave"].push_back(decoration);
    DungeonDefinition* dungeon = new DungeonDefinition("mansion");
    // A floor hangs below the dungeon and must be deleted along with it.
    dungeon->floors.push_back(new DungeonFloor());
    database.dungeons.push_back(dungeon);
    database.status_effects["poison"] = new StatusEffect();
    Spell* spell = new Spell();
    // Gives the spell an operation of its own, allocated inside the record.
    spell->add_operation("start");
    database.abilities["fireball"] = spell;
    database.abilities["strike"] = new Ability_Attack();
    database.class_skills[HeroClass_Shaman]["totem"] = new Skill("totem", HeroClass_Shaman);
    ItemDefinition* potion = new ItemDefinition();
    potion->operations.add_operation("doing_damage");
    database.items.push_back(potion);
    ObjectDefinition* barrel = new ObjectDefinition();
    database.add_object(barrel, "common");
    EquipmentDefinition* sword = new EquipmentDefinition();
    EquipmentDefinition* helmet = new EquipmentDefinition();
    // Sword and helmet are each listed twice, here and in weapons or armors, so just one of the
    // lists may delete them.
    database.equipment = {sword, helmet};
    database.weapons = {sword};
    database.armors = {helmet};
    database.dictionary["GREETING"] = {"Hello"};
    // Settings are not content and have to outlast the clearing, so a value other than the loaded
    // ones is planted here.
    database.config.gold_per_floor = 3.0f;

    // The lists that merely point at records must be emptied together with the tables that hold
    // them, or they would be left with dangling pointers.
    database.clear_all();
    EXPECT_TRUE(database.entities.empty());
    EXPECT_TRUE(database.bosses.empty());
    EXPECT_TRUE(database.entity_stats.empty());
    EXPECT_TRUE(database.entity_equipment.empty());
    EXPECT_TRUE(database.rooms_by_type.empty());
    EXPECT_TRUE(database.floor_themes.empty());
    EXPECT_TRUE(database.decorations.empty());
    EXPECT_TRUE(database.decorations_by_theme.empty());
    EXPECT_TRUE(database.dungeons.empty());
    EXPECT_TRUE(database.status_effects.empty());
    EXPECT_TRUE(database.abilities.empty());
    // Checks the list of this class instead of the outer container, which may keep its entry for
    // the class.
    EXPECT_TRUE(database.class_skills[HeroClass_Shaman].empty());
    EXPECT_TRUE(database.items.empty());
    EXPECT_TRUE(database.objects.empty());
    EXPECT_TRUE(database.objects_by_group.empty());
    EXPECT_TRUE(database.equipment.empty());
    EXPECT_TRUE(database.weapons.empty());
    EXPECT_TRUE(database.armors.empty());
    EXPECT_TRUE(database.dictionary.empty());
    EXPECT_FLOAT_EQ(database.config.gold_per_floor, 3.0f);
}

// ---- Console command

TEST_F(DatabaseTest, TheDbCommandListsTheTablesInOrder)
{
    // One entity in the file gives two in the table, since an enemy gets a pet twin; the list
    // below therefore counts 2.
    write("database/enemies.entity", R"(<entities><entity name="rat"/></entities>)");
    database.load_enemies();
    FloorTheme* cave = new FloorTheme();
    cave->name = "cave";
    database.floor_themes.push_back(cave);
    // Two shop rooms and one boss room: the command reports the sum over the types, 3, and no
    // names.
    database.rooms_by_type[Room_Shop] = {new FloorRoomDescriptor(), new FloorRoomDescriptor()};
    database.rooms_by_type[Room_Boss] = {new FloorRoomDescriptor()};
    // This record and the fireball below get no name of their own, so the names printed for them
    // come from the map keys.
    database.status_effects["poison"] = new StatusEffect();
    database.abilities["fireball"] = new Spell();
    database.class_skills[HeroClass_Wizard]["focus"] = new Skill("focus", HeroClass_Wizard);
    ItemDefinition* potion = new ItemDefinition();
    potion->name = "potion";
    database.items.push_back(potion);
    ObjectDefinition* barrel = new ObjectDefinition();
    barrel->name = "barrel";
    // Added without a group, since the command lists the overall table.
    database.objects.push_back(barrel);

    std::vector<std::string> words;
    database.on_console_command(words);
    // An empty command is answered with a hint and does nothing else.
    EXPECT_EQ(logger.lines, std::vector<std::string>{"0:Wrong parameters count, use db help for list"});

    logger.lines.clear();
    words = {"help"};
    database.on_console_command(words);
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"0:export - export DB to file for easy reading",
                                                      "0:list - list everything in database"}));

    logger.lines.clear();
    words = {"export"};
    // Here export is accepted and logs nothing, unlike an empty command.
    database.on_console_command(words);
    EXPECT_TRUE(logger.lines.empty());

    words = {"list"};
    database.on_console_command(words);
    // Comparing the whole log fixes the order as well as the text. Most headings are logged with 4
    // and entries with 2, and a class without skills still gets its line with a count of 0.
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"4:--DATABASE--",
                                                      "4:Entity count: 2",
                                                      "2:Entity: rat",
                                                      "2:Entity: pet_rat",
                                                      "4:Rooms: 3",
                                                      "4:Floors: 1",
                                                      "2:cave",
                                                      "4:Status Effects count: 1",
                                                      "2:Status Effect poison",
                                                      "4:Abilities count: 1",
                                                      "2:Ability: fireball",
                                                      "4:-- Skills --",
                                                      "2:Skills warrior: 0",
                                                      "2:Skills wizard: 1",
                                                      "2:Skill: focus",
                                                      "2:Skills assassin: 0",
                                                      "2:Skills shaman: 0",
                                                      "2:Skills tombstepper: 0",
                                                      "4:Items count: 1",
                                                      "2:Item: potion",
                                                      "4:Objects count: 1",
                                                      "2:Object: barrel"}));
}

// ---- Content loaders: effects, abilities and skills

namespace
{
// Several root elements without a common parent. The turns are the point: a word with a meaning, a
// number with letters behind it, and a word without one. The second stun and the nameless effect
// must not become records.
constexpr const char* DB_EFFECTS = R"(<effect name="stun" label="Stunned" turns="permanent" max_stacked="3"
    restrict_movement="true"><description>Cannot move</description>
  <operation affect="agility" when="turn" amount="-1"/></effect>
<effect name="poison" turns="5abc"/>
<effect name="odd" turns="soon"/>
<effect name="stun" turns="9"/>
<effect turns="2"/>)";

// The entries carry attributes that their kind has to drop: bash names a bank for a particle
// visual, and the passive guard has a radius, a mana cost and a visual. The type song is unknown,
// and the second bash repeats a name.
constexpr const char* DB_ABILITIES = R"(<abilities>
  <ability name="bash" type="attack" label="Bash" radius_x="3" cast_ground="true" cast_self="false" mana_cost="4">
    <on_use damage_type="crush"/><status_effect name="stun" prob="0.5"/>
    <visual type="ps" anim="dust" bank="ignored" type_cast="throw" fx="thud" scale="2"/></ability>
  <ability name="fireball" type="spell" power="7.5" cast_ground="true"><on_use damage_type="Fire"/>
    <damage_multiplier value="1.5"/><visual type="sprite" image="fire" bank="spells"/></ability>
  <ability name="guard" type="passive" radius_x="5" mana_cost="9" avoid_caster="2"><visual type="ps" anim="x"/>
    <on_use damage_type="fire"/></ability>
  <ability name="dance" type="song"/>
  <ability name="bash" type="passive"/>
</abilities>)";

// Just two of the five classes have a group. The name tough occurs twice for the warrior and once
// for the wizard, and some bonuses lack a type or a dm_type.
constexpr const char* SKILLS = R"(<skills>
  <warrior>
    <skill name="tough" label="Tough"><stat type="vitality" value="2"/><ability type="bash"/><stat value="1"/>
      <damage type="5" value="3" dm_type="damage"/><damage type="6" value="1" dm_type="resist"/><damage type="1"/>
    </skill>
    <skill name="tough" label="Second"/>
  </warrior>
  <wizard><skill name="tough"/></wizard>
</skills>)";
} // namespace

TEST_F(DatabaseTest, StatusEffectsReadTurnsAsPermanentOrTheLeadingNumber)
{
    write("database/status_effects_db.xml", DB_EFFECTS);
    ASSERT_TRUE(database.load_status_effects());
    ASSERT_EQ(database.status_effects.size(), 3u); // the nameless one is skipped, the second stun dropped
    const StatusEffect* stun = database.find_status_effect("stun");
    EXPECT_TRUE(stun->permanent);
    // A permanent effect still has a turn count, which stays at 1, so code that counts turns has
    // to look at the permanent flag first.
    EXPECT_EQ(stun->turns, 1);
    EXPECT_EQ(stun->max_stacked, 3);
    EXPECT_TRUE(stun->restrict_movement);
    EXPECT_FALSE(stun->restrict_combat);
    EXPECT_EQ(stun->label, "Stunned");
    EXPECT_EQ(stun->description, "Cannot move");
    // The operation names the turn timing and must land in that list instead of the start list.
    EXPECT_EQ(stun->turn_operations.size(), 1u);
    const StatusEffect* poison = database.find_status_effect("poison");
    EXPECT_FALSE(poison->permanent);
    // Reading stops at the first character that is no digit, so '5abc' gives 5.
    EXPECT_EQ(poison->turns, 5);
    EXPECT_EQ(poison->label, "");
    // 'soon' has no leading number, so the count stays at 1 and the effect is kept.
    EXPECT_EQ(database.find_status_effect("odd")->turns, 1);
    EXPECT_TRUE(
        logger.has("1:Skipping <effect> without attribute 'name' in " + root() + "/database/status_effects_db.xml"));
}

TEST_F(DatabaseTest, AbilitiesTakeTheirKindTargetingAndVisualFromTheFile)
{
    write("database/status_effects_db.xml", DB_EFFECTS);
    write("database/abilities_db.xml", DB_ABILITIES);
    // Effects come first, because bash refers to stun and a reference to an unknown effect is
    // dropped.
    database.load_status_effects();
    ASSERT_TRUE(database.load_abilities());
    EXPECT_TRUE(logger.has("0:Unknown ability type \"song\""));

    // The type text decides which class is created, so the cast also checks that choice; a wrong
    // class would give null.
    auto* bash = dynamic_cast<Ability_Attack*>(database.find_ability("bash")); // the first bash stays
    ASSERT_NE(bash, nullptr);
    EXPECT_EQ(bash->label, "Bash");
    EXPECT_FALSE(bash->cast_distant);
    // Writing cast_self as false is not the same as leaving it out: it replaces the ground rule
    // that cast_ground had set.
    EXPECT_EQ(bash->cast_rule, CastRule_Target); // cast_self is read last
    // The file gives radius_x alone, and the missing radius_y counts as 1.
    EXPECT_EQ(bash->area, Orvane::Vector2<int>(3, 1));
    EXPECT_EQ(bash->mana_cost, 4);
    // Damage names become numbers: crush is 3 and fire is 5, while a name that is not recognised
    // gives 0.
    EXPECT_EQ(bash->damage_type, 3);
    ASSERT_EQ(bash->status_effects.size(), 1u);
    EXPECT_FLOAT_EQ(bash->status_effects[0].chance, 0.5f);
    EXPECT_EQ(bash->visual_kind, AbilityVisual_Particles);
    EXPECT_EQ(bash->visual_name, "dust");
    // A particle visual takes its name from anim and leaves the bank empty, though the file gives
    // one; the sprite further down uses both image and bank.
    EXPECT_EQ(bash->visual_bank, "");
    EXPECT_TRUE(bash->thrown);
    EXPECT_EQ(bash->fx, "thud");
    EXPECT_FLOAT_EQ(bash->scale, 2.0f);

    auto* fireball = dynamic_cast<Spell*>(database.find_ability("fireball"));
    ASSERT_NE(fireball, nullptr);
    EXPECT_TRUE(fireball->cast_distant);
    EXPECT_EQ(fireball->cast_rule, CastRule_Ground);
    EXPECT_FLOAT_EQ(fireball->power, 7.5f);
    EXPECT_EQ(fireball->damage_type, 0); // "Fire" is not "fire"
    EXPECT_FLOAT_EQ(fireball->damage_multiplier, 1.5f);
    EXPECT_EQ(fireball->visual_kind, AbilityVisual_Sprite);
    EXPECT_EQ(fireball->visual_name, "fire");
    EXPECT_EQ(fireball->visual_bank, "spells");
    EXPECT_FALSE(fireball->thrown);

    Ability* guard = database.find_ability("guard");
    ASSERT_NE(dynamic_cast<Ability_Passive*>(guard), nullptr);
    EXPECT_EQ(dynamic_cast<Castable*>(guard), nullptr); // radius, mana cost and visual have nowhere to go
    // The file says 2, which does not count as true for this flag.
    EXPECT_FALSE(guard->avoid_caster);
    EXPECT_EQ(guard->damage_type, 5);
    // The unknown type song was logged above, yet the ability exists and falls back to a passive
    // one.
    EXPECT_NE(dynamic_cast<Ability_Passive*>(database.find_ability("dance")), nullptr);
}

TEST_F(DatabaseTest, SkillsAreFiledByClassAndAMissingGroupLeavesItsClassEmpty)
{
    write("database/skills_db.xml", SKILLS);
    // Groups for three classes are missing, and loading still succeeds.
    ASSERT_TRUE(database.load_skills());
    const Skill* tough = database.class_skills[HeroClass_Warrior].at("tough");
    EXPECT_EQ(tough->label, "Tough"); // the first of two in a class wins
    EXPECT_EQ(tough->hero_class, HeroClass_Warrior);
    ASSERT_EQ(tough->stat_bonuses.size(), 2u);
    EXPECT_EQ(tough->stat_bonuses[0].type, Stat_Vitality);
    EXPECT_EQ(tough->stat_bonuses[0].value, 2);
    // A bonus without a type is kept and marked with 99, so code that uses the type as an index
    // must check it first.
    EXPECT_EQ(tough->stat_bonuses[1].type, 99);
    // The ability is stored by name. No abilities are loaded in this test, so the name is not
    // resolved while reading.
    EXPECT_EQ(tough->granted_abilities, (std::vector<std::string>{"bash"}));
    // The dm_type sorts the bonuses: 'damage' goes to this list and 'resist' to the other one.
    ASSERT_EQ(tough->damage_bonuses.size(), 1u);
    EXPECT_EQ(tough->damage_bonuses[0].type, 5);
    EXPECT_EQ(tough->damage_bonuses[0].value, 3);
    ASSERT_EQ(tough->other_bonuses.size(), 1u); // the bonus without dm_type is skipped
    // The wizard's tough is not a duplicate of the warrior's, because names have to be unique just
    // within a class.
    EXPECT_EQ(database.class_skills[HeroClass_Wizard].size(), 1u);
    EXPECT_TRUE(database.class_skills[HeroClass_Assassin].empty());

    logger.lines.clear();
    std::vector<std::string> words = {"list"};
    database.on_console_command(words);
    EXPECT_TRUE(logger.has("2:Skills assassin: 0"));
    EXPECT_TRUE(logger.has("2:Skills warrior: 1"));
}

TEST_F(DatabaseTest, LabelsAndDescriptionsArriveInTheCurrentLanguage)
{
    // Translations are looked up by the original text itself, so these entries must match the
    // labels and descriptions in the fixtures letter for letter.
    write("database/lang/test.lang", R"(<lines><line original="Stunned">Betaeubt</line>
      <line original="Cannot move">Kann sich nicht bewegen</line><line original="Bash">Hieb</line>
      <line original="Tough">Zaeh</line></lines>)");
    write("database/status_effects_db.xml", DB_EFFECTS);
    write("database/abilities_db.xml", DB_ABILITIES);
    write("database/skills_db.xml", SKILLS);
    // The object is not passed to the database. It has to exist and have its language set before
    // the loaders run, because the fields they store already hold the translated text.
    Localization localization;
    localization.set_language("test");
    database.load_status_effects();
    database.load_abilities();
    database.load_skills();
    EXPECT_EQ(database.find_status_effect("stun")->label, "Betaeubt");
    EXPECT_EQ(database.find_status_effect("stun")->description, "Kann sich nicht bewegen");
    EXPECT_EQ(database.find_ability("bash")->label, "Hieb");
    EXPECT_EQ(database.class_skills[HeroClass_Warrior].at("tough")->label, "Zaeh");
}

// ---- Content loaders: items, equipment and map objects

TEST_F(DatabaseTest, ItemsFollowTheirOwnRulesForMoneyThrowingAndStacking)
{
    write("database/status_effects_db.xml", DB_EFFECTS);
    // The dart refers to poison, which must be known before the items are read.
    database.load_status_effects();
    write("database/items_db.xml", R"(<item name="gold" type="money" prob="0.5" label_name="Gold"/>
<item name="rock" throw_able="false" throw_ground="true" stackable="2" cost="3" item_lvl="4"/>
<item name="dart" throw_able="true" throw_ground="true" stackable="1" type="nonsense">
  <description>Sharp</description><status_effect name="poison"/><operation affect="hp" amount="2"/></item>
<item name="stone" throw_ground="true"/>
<item name="beer"/>)");
    ASSERT_TRUE(database.load_items());
    // Four of the five elements become items; beer does not, although it has a name.
    ASSERT_EQ(database.items.size(), 4u);
    EXPECT_EQ(database.find_item_def("beer"), nullptr);
    const ItemDefinition* gold = database.find_item_def("gold");
    EXPECT_EQ(gold->item_type, ItemType_Money);
    // The file gives 0.5, but money has its probability set to 0.
    EXPECT_FLOAT_EQ(gold->prob, 0.0f);
    EXPECT_EQ(gold->label, "Gold");
    EXPECT_EQ(gold->type, Object_Item);
    const ItemDefinition* rock = database.find_item_def("rock");
    EXPECT_FALSE(rock->throw_able);
    // An item that cannot be thrown cannot be thrown at the ground either, so the true in the file
    // is overruled.
    EXPECT_FALSE(rock->throw_ground);
    // The 2 does not count as true here; the dart's 1 does.
    EXPECT_FALSE(rock->stackable);
    EXPECT_EQ(rock->cost.get_amount(), 3);
    EXPECT_EQ(rock->item_lvl, 4);
    const ItemDefinition* dart = database.find_item_def("dart");
    EXPECT_TRUE(dart->throw_able && dart->throw_ground && dart->stackable);
    // An unknown type falls back to a regular item, and the item is kept.
    EXPECT_EQ(dart->item_type, ItemType_Regular);
    EXPECT_EQ(dart->description, "Sharp");
    EXPECT_EQ(dart->effects.size(), 1u);
    EXPECT_EQ(dart->operations.start_operations.size(), 1u);
    // Leaving throw_able out has the same effect as the explicit false on the rock.
    EXPECT_FALSE(database.find_item_def("stone")->throw_ground);
    // The price used when the file gives none.
    EXPECT_EQ(database.find_item_def("stone")->cost.get_amount(), 15);
}

TEST_F(DatabaseTest, EquipmentReadsWeaponsThenArmoursWithTheirTypes)
{
    write("database/equipment_db.xml", R"(<equipment><weapons>
  <weapon name="knife" type="throw" category="close_ranged"/>
  <weapon name="blade" category="close_ranged"><prop name="glow" value="1"/><prop name="bad"/></weapon>
  <weapon name="longbow" type="bow" category="ranged"/>
  <weapon name="stick" type="staff" category="anything"/>
</weapons></equipment>)");
    ASSERT_TRUE(database.load_equipment());
    // A missing armors element is logged, but the weapons are kept and loading succeeds.
    EXPECT_TRUE(logger.has("0:Could not find any tag armors"));
    ASSERT_EQ(database.weapons.size(), 4u);
    struct Case
    {
        const char* name;
        int type;
        int category;
    };
    // The knife says close_ranged but is ranged, because throwing decides the category. The blade
    // has no type and becomes a sword, and the stick's unknown category becomes close range.
    const Case CASES[] = {{"knife", WeaponType_Throw, WeaponCategory_Ranged},
                          {"blade", WeaponType_Sword, WeaponCategory_CloseRange},
                          {"longbow", WeaponType_Bow, WeaponCategory_Ranged},
                          {"stick", WeaponType_Staff, WeaponCategory_CloseRange}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        const EquipmentDefinition* weapon = database.find_equipment_def(c.name);
        EXPECT_EQ(weapon->weapon_type, c.type);
        EXPECT_EQ(weapon->weapon_category, c.category);
        EXPECT_EQ(weapon->item_type, ItemType_Equipment);
        EXPECT_EQ(weapon->kind, 0);
    }
    // The property without a value is left out.
    EXPECT_EQ(database.find_equipment_def("blade")->prop_names, (std::vector<std::string>{"glow"}));

    write("database/equipment_db.xml", R"(<equipment><armors><armor name="vest"/><armor name="band" type="tiara"/>
  <armor name="cap" type="head"/></armors><weapons><weapon name="axe" type="mace"/></weapons></equipment>)");
    // Empties the tables of the first load, so that the counts and the first position below belong
    // to the second file alone.
    database.clear_all();
    ASSERT_TRUE(database.load_equipment());
    EXPECT_EQ(database.find_equipment_def("vest")->armor_type, ArmorType_BodyArmor);
    // An unknown armour type becomes a ring, while a missing one, as on the vest, becomes body
    // armour.
    EXPECT_EQ(database.find_equipment_def("band")->armor_type, ArmorType_Ring);
    EXPECT_EQ(database.find_equipment_def("cap")->armor_type, ArmorType_Head);
    EXPECT_EQ(database.equipment.front()->name, "axe"); // weapons first, whatever the file's order
    EXPECT_EQ(database.armors.size(), 3u);
}

TEST_F(DatabaseTest, MapObjectsJoinTheirGroupsAndARootlessFileIsRefused)
{
    write("database/objects_db.xml", R"(<objects>
  <common><object name="barrel" sheet="props" anim="2" walkable="2" sx="2" img="barrel_0" type="item_container">
    <prop name="loot" value="3"/></object><object name="no_sheet"/></common>
  <crypt><object name="urn" sheet="props" anim="1" walkable="0" type="strange"/></crypt>
  <common><object name="crate" sheet="props"/></common>
</objects>)");
    ASSERT_TRUE(database.load_objects());
    // Barrel, urn and crate; the object without a sheet is skipped.
    EXPECT_EQ(database.objects.size(), 3u);
    // The file has two common elements, and their objects end up in one group in file order.
    ASSERT_EQ(database.objects_by_group.at("common").size(), 2u);
    EXPECT_EQ(database.objects_by_group.at("common")[1]->name, "crate");
    const ObjectDefinition* barrel = database.find_object_def("barrel");
    // Both flags are written as 2 in the file, and they are read by different rules: anim comes
    // out false and walkable true. The urn below shows the plain values 1 and 0.
    EXPECT_FALSE(barrel->anim);
    EXPECT_TRUE(barrel->walkable);
    // The missing sy counts as 1, so a size is at least one tile here in both directions.
    EXPECT_EQ(barrel->tile_size, Orvane::Vector2<int>(2, 1));
    EXPECT_EQ(barrel->image, "barrel_0");
    EXPECT_EQ(barrel->label, "Unknown Object");
    EXPECT_EQ(barrel->type, Object_ItemContainer);
    int loot = 0;
    // The property text is converted on request; the return value tells whether that worked.
    EXPECT_TRUE(barrel->get_int("loot", &loot));
    EXPECT_EQ(loot, 3);
    const ObjectDefinition* urn = database.find_object_def("urn");
    EXPECT_TRUE(urn->anim);
    EXPECT_FALSE(urn->walkable);
    // An unknown type gives 99, whereas a missing one, as on the crate below, gives scenery.
    EXPECT_EQ(urn->type, 99);
    EXPECT_EQ(database.find_object_def("crate")->type, Object_Scenario);

    database.clear_all();
    write("database/objects_db.xml", "<common><object name=\"crate\" sheet=\"props\"/></common>");
    // The content is well formed, but without the objects element around it nothing is read and
    // the loader fails.
    EXPECT_FALSE(database.load_objects());
    EXPECT_TRUE(logger.has("0:Could not find <objects> in " + root() + "/database/objects_db.xml"));
    EXPECT_TRUE(database.objects.empty());
}

// ---- Content loaders: floors and rooms

TEST_F(DatabaseTest, FloorThemesReadWeightsMonstersAndDecorations)
{
    write("database/entities_stats.entity", R"(<entity_stats><entity_stats name="enemy_dif_01"/>
      <entity_stats name="tough"/></entity_stats><entity_equipment><entity_equipment name="kit"/></entity_equipment>)");
    // Stats and equipment come first, because the monsters of a theme point at these records.
    database.load_entity_stats();
    write("database/dungeon_floors.xml", R"(<dungeon name="crypt"><floor name="cave" floor="3"/>
  <floor name="cave" floor="3" monsters_level="9"/><floor name="nowhere"/><story>Long ago</story></dungeon>
<floor name="cave" sheet="cave_tiles" floor_tiles_prob="50;30;x;20" n_wall_top="4">
  <monster name="rat" entity_stats="tough" entity_equipment="kit" prob="20"/>
  <monster name="bat"/><monster prob="50"/><monster name="imp" entity_equipment="none"/>
  <decorations><decor image="bones" sheet="deco" prob="1" type="top_left"/><decor image="moss" prob="0.333"
    type="middle"/><decor image="web"/></decorations>
</floor>
<floor name="bare" sheet="bare_tiles"/>)");
    ASSERT_TRUE(database.load_floors());
    EXPECT_TRUE(logger.has("2:Loaded floor theme cave"));
    const FloorTheme* cave = database.find_floor_theme("cave");
    ASSERT_NE(cave, nullptr);
    // The broken third weight becomes 0 and keeps its place, so the weights behind it still belong
    // to their own tile variants.
    EXPECT_EQ(cave->floor_tiles_prob, (std::vector<float>{50.0f, 30.0f, 0.0f, 20.0f}));
    EXPECT_EQ(cave->n_wall_top, 4);
    // No number for the wall sides is given, so there is one variant.
    EXPECT_EQ(cave->n_wall_side, 1);
    ASSERT_EQ(cave->monsters.size(), 3u); // the nameless one is left out
    EXPECT_EQ(cave->monsters[0].stats, database.find_entity_stats("tough"));
    EXPECT_EQ(cave->monsters[0].equipment, database.find_entity_equipment("kit"));
    EXPECT_EQ(cave->monsters[0].prob, 20);
    // The bat names no stats and gets the default record with a logged error; its missing
    // probability becomes 90.
    EXPECT_EQ(cave->monsters[1].stats, database.find_entity_stats("enemy_dif_01"));
    EXPECT_EQ(cave->monsters[1].prob, 90);
    // The word 'none' stands for no equipment, so this pointer may be null and users have to test
    // it.
    EXPECT_EQ(cave->monsters[2].equipment, nullptr);
    EXPECT_TRUE(logger.has("0:Could not find entity_stats for enemy bat, defaulting to enemy_dif_01"));

    const std::vector<FloorDecoration*> decorations = database.decorations_for_theme("cave");
    ASSERT_EQ(decorations.size(), 3u);
    // The file gives a fraction and the record holds a percentage: 1 becomes 100, 0.333 becomes
    // 33, and a missing value becomes 90.
    EXPECT_EQ(decorations[0]->prob, 100);
    EXPECT_EQ(decorations[0]->corner, Corner_TopLeft);
    EXPECT_EQ(decorations[0]->name, "bones");
    EXPECT_EQ(decorations[1]->prob, 33);
    // A type that names no corner allows them all.
    EXPECT_EQ(decorations[1]->corner, Corner_All);
    EXPECT_EQ(decorations[2]->prob, 90);
    // A theme without decorations still gets an entry, with an empty list.
    EXPECT_EQ(database.decorations_by_theme.count("bare"), 1u);
    EXPECT_TRUE(database.decorations_for_theme("bare").empty());

    // Themes are read before dungeons, so the dungeon written first still finds its theme.
    const DungeonDefinition* crypt = database.find_dungeon("crypt");
    ASSERT_NE(crypt, nullptr);
    EXPECT_EQ(crypt->story, "Long ago");
    EXPECT_EQ(crypt->floors[0]->theme, cave);
    // The theme nowhere does not exist; the floor is kept with a null theme, which its users must
    // expect.
    EXPECT_EQ(crypt->floors[2]->theme, nullptr);
    // Floors are searched by their number and not by position, and of the two with number 3 the
    // first is returned.
    EXPECT_EQ(database.find_dungeon_floor("crypt", 3), crypt->floors[0]);
}

// A floor build draws among a theme's tile variants by weight for every cell: numbers beyond what it can afford are
// held at load, with one warning per theme, and kept for the content checker.
TEST_F(DatabaseTest, FloorThemeTileNumbersAreHeldToWhatAFloorBuildAffords)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        std::int32_t floor_tiles, wall_sides, wall_tops;
        std::vector<float> weights;
        const char* held; // "": nothing held, no warning
    };
    // The longest list that is kept, with the value the case below uses for each weight.
    const std::vector<float> SIXTY_FOUR(64, 1.0f);
    std::string sixty_five;
    for (int i = 0; i < 65; ++i)
        sixty_five += i == 0 ? "1" : ";1";
    // The case below stores a bare pointer into this string, so the string has to outlive the
    // table.
    const std::string many = "floor_tiles_prob=\"" + sixty_five + "\"";
    // Counts are held to 1..64 and weights to 0..10000, and the first case sits on those limits
    // without a warning. Of the broken weights, 1e37 becomes 10000, -5 and nan become 0, and 7
    // stays.
    const Case CASES[] = {
        {"fitting numbers", "n_floor_tiles=\"64\" floor_tiles_prob=\"10000;0\"", 64, 1, 1, {10000.0f, 0.0f}, ""},
        {"two million floor tiles", "n_floor_tiles=\"2000000\"", 64, 1, 1, {}, "n_floor_tiles 2000000 held to 64"},
        {"two thousand million wall pieces",
         "n_wall_side=\"2000000000\" n_wall_top=\"-3\"",
         1,
         64,
         1,
         {},
         "n_wall_side 2000000000 held to 64; n_wall_top -3 held to 1"},
        {"huge and broken weights",
         "floor_tiles_prob=\"1e37;-5;nan;7\"",
         1,
         1,
         1,
         {10000.0f, 0.0f, 0.0f, 7.0f},
         "2 of the floor_tiles_prob held to 0..10000"},
        {"more weights than variants", many.c_str(), 1, 1, 1, SIXTY_FOUR,
         "floor_tiles_prob lists 65 weights, the first 64 kept"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        write("database/dungeon_floors.xml", std::string("<floor name=\"cave\" sheet=\"t\" ") + c.attributes + "/>");
        logger.lines.clear();
        ASSERT_TRUE(database.load_floors());
        const FloorTheme* cave = database.find_floor_theme("cave");
        ASSERT_NE(cave, nullptr);
        EXPECT_EQ(cave->n_floor_tiles, c.floor_tiles);
        EXPECT_EQ(cave->n_wall_side, c.wall_sides);
        EXPECT_EQ(cave->n_wall_top, c.wall_tops);
        EXPECT_EQ(cave->floor_tiles_prob, c.weights);
        // The text is kept in the record without the theme's name, which the log line puts in
        // front.
        EXPECT_EQ(cave->held_numbers, c.held);
        // Counts the lines marked as warnings instead of looking for one text, so two held numbers
        // logged separately would fail: they have to share a line, joined by a semicolon.
        const long warnings = std::count_if(logger.lines.begin(), logger.lines.end(),
                                            [](const std::string& line) { return line.rfind("1:", 0) == 0; });
        EXPECT_EQ(warnings, std::string(c.held).empty() ? 0 : 1);
        if (!std::string(c.held).empty())
        {
            EXPECT_TRUE(logger.has(std::string("1:Floor theme cave: ") + c.held));
        }
        // The next case uses the same theme name, and its lookup must not find this one.
        database.clear_all();
    }
}

TEST_F(DatabaseTest, RoomTemplatesAreClippedToTheirSizeAndFiledByType)
{
    // The first room has a row longer than its width and a third row beyond its height, and an
    // object without a type. The others have an unknown type, a size far too large, no size, and
    // rows mixed with objects.
    write("database/dungeon_rooms_db.xml", R"(<rooms><note/><room name="small" size_x="3" size_y="2"
  probability="0.5" type="shop"><data value=".sS-dwaml#x"/><data value="?"/><data value="...."/>
  <object name="chest" type="treasure_chest" tx="1" ty="1"><property name="gold" value="5"/></object>
  <object name="nothing"/></room>
  <room name="odd" size_x="2" size_y="3" type="castle"><data value="."/></room>
  <room name="huge" size_x="100000" size_y="100000"/><room name="sizeless"/>
  <room name="mixed" size_x="2" size_y="2" type="boss"><object name="first" type="treasure_chest"/>
  <data value="s."/><data/><object name="second" type="treasure_chest"/><data value=".S"/><data value="ss"/>
  </room></rooms>)");
    // Loading succeeds although some rooms are dropped.
    ASSERT_TRUE(database.load_rooms());
    EXPECT_TRUE(logger.has("0:Could not find room type (castle) defaulting to Regular Room"));
    const FloorRoomDescriptor* small = database.find_room(Room_Shop, "small");
    ASSERT_NE(small, nullptr);
    EXPECT_FLOAT_EQ(small->probability, 0.5f);
    ASSERT_EQ(small->grid.size(), 3u);
    // Indexed by column and then by row. The first row starts with '.', 's' and 'S': walkable,
    // stairs down, stairs up. In the second row '?' is unknown and the two cells after it are not
    // covered, so the row is wall.
    const TileType EXPECTED[3][2] = {
        {Tile_Walkable, Tile_Wall}, {Tile_StairsDown, Tile_Wall}, {Tile_StairsUp, Tile_Wall}};
    for (int x = 0; x < 3; ++x)
    {
        ASSERT_EQ(small->grid[x].size(), 2u);
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(small->grid[x][y].type, EXPECTED[x][y]) << x << "," << y;
    }
    // The object without a type is left out.
    ASSERT_EQ(small->props.size(), 1u);
    EXPECT_EQ(small->props[0]->tile, Orvane::Vector2<int>(1, 1));
    std::string gold;
    EXPECT_TRUE(small->props[0]->get_string("gold", gold));
    // A room object's properties stay text, to be converted by whoever reads them.
    EXPECT_EQ(gold, "5");

    const FloorRoomDescriptor* odd = database.find_room(Room_Regular, "odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->grid[0][0].type, Tile_Walkable);
    EXPECT_EQ(odd->grid[1][0].type, Tile_Wall); // cells no row reaches
    EXPECT_EQ(odd->grid[0][2].type, Tile_Wall);
    // This room would need 100000 times 100000 cells, ten thousand million, so it is dropped
    // before such a grid could be built.
    EXPECT_EQ(database.find_room(Room_Regular, "huge"), nullptr);
    EXPECT_EQ(database.find_room(Room_Regular, "sizeless"), nullptr);

    // Rows and objects may be interleaved: each kind keeps its own order, a row without value is skipped and rows
    // beyond the height are not read.
    const FloorRoomDescriptor* mixed = database.find_room(Room_Boss, "mixed");
    ASSERT_NE(mixed, nullptr);
    EXPECT_TRUE(logger.has("1:Skipping <data> without attribute 'value' in " + root() +
                           "/database/dungeon_rooms_db.xml"));
    // The rows 's.' and '.S' put stairs down at column 0, row 0 and stairs up at column 1, row 1.
    // The skipped row between them takes no place; otherwise '.S' would lie beyond the height.
    const TileType MIXED[2][2] = {{Tile_StairsDown, Tile_Walkable}, {Tile_Walkable, Tile_StairsUp}};
    for (int x = 0; x < 2; ++x)
    {
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(mixed->grid[x][y].type, MIXED[x][y]) << x << "," << y;
    }
    ASSERT_EQ(mixed->props.size(), 2u);
    EXPECT_EQ(mixed->props[0]->name, "first");
    EXPECT_EQ(mixed->props[1]->name, "second");

    database.clear_all();
    write("database/dungeon_rooms_db.xml", "<room name=\"a\" size_x=\"1\" size_y=\"1\"/>");
    // A file without the rooms element loads as empty and still succeeds, unlike the map objects,
    // whose loader returns false for a missing root.
    EXPECT_TRUE(database.load_rooms());
    EXPECT_TRUE(database.rooms_by_type.empty());
}

// ---- Content loaders: the dialogue dictionary

TEST_F(DatabaseTest, DictionarySentencesFollowThePlatformFilters)
{
    // An empty language file is enough, since the test needs just the language name that the
    // dictionary's file name is built from.
    write("database/lang/test.lang", "<lines/>");
    write("database/lang/test_dictionary_db.xml", R"(<dialogs>
  <sentence id="hello" exception="ps4;vita">Hi</sentence>
  <sentence id="hello" only="ps4">Console hi</sentence>
  <sentence id="hello" exception="ps4" only="vita">Handheld hi</sentence>
  <sentence id="hello" only="linux">Named nowhere</sentence>
  <sentence id="hello">Hey</sentence><sentence id="hello">Yo</sentence>
  <sentence id="blank"><![CDATA[]]></sentence><sentence id="child"><b>x</b></sentence>
</dialogs>)");
    Localization localization;
    localization.set_language("test");
    ASSERT_TRUE(database.load_dictionary());
    // An exception list names platforms that do not get a sentence, and an only list names those
    // that do. The tests run on neither ps4 nor vita, so Hi passes while the three sentences with
    // an only list are dropped. The rest keep their file order.
    EXPECT_EQ(database.dictionary.at("hello"), (std::vector<std::string>{"Hi", "Hey", "Yo"}));
    EXPECT_TRUE(logger.has("1:Empty sentence found at idx:'blank'"));
    // The sentence's first child is an element, so it has no text and not even its key is filed.
    EXPECT_EQ(database.dictionary.count("child"), 0u);

    // A fixed seed repeats the same draws, so the counts below do not vary between runs.
    Orvane::random_set_seed(7);
    std::map<std::string, int> counts;
    for (int i = 0; i < 3000; ++i)
        ++counts[database.random_sentence("hello")];
    ASSERT_EQ(counts.size(), 3u);
    // With three sentences, 3000 draws give about 1000 each. The standard deviation is near 26, so
    // a margin of 150 allows for chance but not for a skewed choice.
    for (const auto& entry : counts)
        EXPECT_NEAR(entry.second, 1000, 150) << entry.first;
    EXPECT_EQ(database.random_sentence("nobody"), "");
}

TEST_F(DatabaseTest, ALanguageWithoutDictionaryLeavesEverySentenceEmpty)
{
    write("database/lang/test.lang", "<lines/>");
    Localization localization;
    localization.set_language("test");
    // Stands for the sentences of a language used before.
    database.dictionary["old"] = {"stale"};
    // The load fails, yet it must still empty the dictionary, or the game would go on speaking the
    // old language.
    EXPECT_FALSE(database.load_dictionary());
    EXPECT_TRUE(logger.has("0:Error parsing XML file " + root() +
                           "/database/lang/test_dictionary_db.xml: XML_ERROR_FILE_NOT_FOUND"));
    EXPECT_EQ(database.random_sentence("old"), "");
}
