#include "game/data/Database.h"
#include "engine/core/ResourceManager.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/FloorTheme.h"
#include "game/play/Difficulty.h"
#include "game/play/Profile.h"
#include "game/rules/Ability.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"
#include "support/PlatformFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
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
    DatabaseTest() { resources.set_root_folder(root()); }

    std::string root() const { return temp.path().substr(0, temp.path().size() - 1); }

    void write(const std::string& relative_path, const std::string& body)
    {
        std::filesystem::create_directories(temp / "database");
        std::ofstream(temp / relative_path) << body;
    }

    std::vector<std::string> entity_names() const
    {
        std::vector<std::string> names;
        for (const EntityDefinition* entity : database.entities)
            names.push_back(entity->name);
        return names;
    }

    Orvane::ResourceManager resources;
    Database database{Database::EMPTY};
};

// The element of a small XML text, for the readers.
class XmlSnippet
{
public:
    explicit XmlSnippet(const char* text) { document.Parse(text); }
    const tinyxml2::XMLElement* root() const { return document.RootElement(); }

private:
    tinyxml2::XMLDocument document;
};

constexpr const char* ENEMIES = R"(<entities>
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
constexpr const char* NPCS = R"(<entities><entity name="shopkeeper"/><npc name="guard"/></entities>)";
constexpr const char* HEROES = R"(<entities>
  <entity name="hero_warrior" label="Warrior"><description><b>bold</b></description></entity>
  <other name="not_a_hero"/>
  <entity name="hero_wizard"/>
</entities>)";
constexpr const char* STATS = R"(<entity_stats>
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
    EXPECT_EQ(Database::instance, nullptr);
    {
        Database database(Database::EMPTY);
        EXPECT_EQ(Database::instance, &database);
    }
    EXPECT_EQ(Database::instance, nullptr);
}

TEST(DatabaseLifeTest, SettingsStartPlayableBeforeAnyFileIsRead)
{
    DatabaseConfig config;
    EXPECT_FLOAT_EQ(config.experience_to_level_up, 100.0f);
    EXPECT_FLOAT_EQ(config.exp_required_percentage_increment_per_level, 1.0f);
    const float ALL[] = {config.max_levels,           config.enemies_hp_global_scale, config.items_sell_value_mult,
                         config.items_buy_value_mult, config.gold_per_floor,          config.booby_trapped_chance};
    for (float value : ALL)
        EXPECT_GT(value, 0.0f);
    EXPECT_LE(config.booby_trapped_chance, 1.0f);

    config.experience_to_level_up = 0.0f;
    config.set_defaults();
    EXPECT_FLOAT_EQ(config.experience_to_level_up, 100.0f);
}

// ---- Loading fixture files

TEST_F(DatabaseTest, LoadingEverythingReadsTheCreatureFilesInOrderWithPetTwins)
{
    write("database/enemies.entity", ENEMIES);
    write("database/npc.entity", NPCS);
    write("database/hero.entity", HEROES);
    write("database/entities_stats.entity", STATS);
    write("database/database.xml", R"(<configurations><normal><conf name="gold_per_floor" value="2.5"/></normal>
                                      <hard><conf name="gold_per_floor" value="9"/></hard></configurations>)");

    Database loaded; // the game's constructor: no profile, so the normal settings
    EXPECT_EQ(Database::instance, &loaded);
    EXPECT_FLOAT_EQ(loaded.config.gold_per_floor, 2.5f);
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
    EXPECT_EQ(kinds, (std::vector<int>{1, 3, 1, 3, 2, 2, 0, 0}));
    EXPECT_EQ(loaded.bosses, std::vector<std::string>{"rat"}); // once: the twin is not recorded again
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
    ASSERT_EQ(pet->anims.size(), rat->anims.size());
    for (size_t i = 0; i < rat->anims.size(); ++i)
    {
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
    TestSupport::ScopedEnv data_home("XDG_DATA_HOME", root()); // the profile makes its save folder there
    Profile profile;
    profile.difficulty = Difficulty_Hard;
    Database loaded;
    EXPECT_FLOAT_EQ(loaded.config.gold_per_floor, 9.0f);
}

TEST_F(DatabaseTest, EveryLoaderRunsInOrderAndAMissingFileLeavesOnlyItsOwnTableEmpty)
{
    database.load_all();
    // Later files name records of earlier ones; the dictionary is named after the language (none without one).
    const char* const ORDER[] = {"database.xml",         "entities_stats.entity", "dungeon_floors.xml",
                                 "dungeon_rooms_db.xml", "status_effects_db.xml", "abilities_db.xml",
                                 "skills_db.xml",        "items_db.xml",          "objects_db.xml",
                                 "equipment_db.xml",     "lang/_dictionary_db.xml", "enemies.entity",
                                 "npc.entity",           "hero.entity"};
    ASSERT_EQ(logger.lines.size(), std::size(ORDER));
    for (size_t i = 0; i < std::size(ORDER); ++i)
        EXPECT_EQ(logger.lines[i],
                  "0:Error parsing XML file " + root() + "/database/" + ORDER[i] + ": XML_ERROR_FILE_NOT_FOUND");

    write("database/npc.entity", NPCS);
    write("database/hero.entity", HEROES);
    write("database/entities_stats.entity", STATS);
    logger.lines.clear();
    database.load_all();
    EXPECT_TRUE(
        logger.has("0:Error parsing XML file " + root() + "/database/enemies.entity: XML_ERROR_FILE_NOT_FOUND"));
    EXPECT_EQ(entity_names(), (std::vector<std::string>{"shopkeeper", "guard", "hero_warrior", "hero_wizard"}));
    EXPECT_EQ(database.entity_stats.size(), 2u);

    // Loading again starts from empty tables.
    database.load_all();
    EXPECT_EQ(database.entities.size(), 4u);
}

TEST_F(DatabaseTest, FilesWithoutTheirRootElementAreRefusedWithTheirOwnLine)
{
    const char* const NOT_A_ROOT = "<something/>";
    write("database/database.xml", NOT_A_ROOT);
    write("database/entities_stats.entity",
          "<other/><entity_equipment><entity_equipment name='kit'/></entity_equipment>");
    write("database/enemies.entity", NOT_A_ROOT);
    write("database/npc.entity", NOT_A_ROOT);
    write("database/hero.entity", NOT_A_ROOT);

    EXPECT_FALSE(database.load_config(Difficulty_Normal));
    EXPECT_FALSE(database.load_entity_stats());
    EXPECT_FALSE(database.load_enemies());
    EXPECT_FALSE(database.load_npcs());
    EXPECT_FALSE(database.load_heroes());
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
    database.config.booby_trapped_chance = 0.2f;
    database.config.items_buy_value_mult = 1.5f;
    database.config.mana_restored_per_turns = 4.0f;

    EXPECT_TRUE(database.load_config(Difficulty_Hell));
    EXPECT_FLOAT_EQ(database.config.gold_per_floor, 2.5f);
    EXPECT_FLOAT_EQ(database.config.max_levels, 45.0f);           // named twice: the later value
    EXPECT_FLOAT_EQ(database.config.booby_trapped_chance, 0.2f);  // names are case-sensitive
    EXPECT_FLOAT_EQ(database.config.items_buy_value_mult, 1.5f);  // no number: the value stays
    EXPECT_FLOAT_EQ(database.config.hp_restored_per_turns, 3.0f); // the leading number
    EXPECT_FLOAT_EQ(database.config.mana_restored_per_turns, 4.0f);
    EXPECT_TRUE(logger.has("1:Found unknown DB config 'Booby_trapped_chance'"));
    EXPECT_TRUE(logger.has("1:DB config 'items_buy_value_mult' has no number in 'abc'"));
    const std::string path = root() + "/database/database.xml";
    EXPECT_TRUE(logger.has("1:Skipping <conf> without attribute 'value' in " + path));
    EXPECT_TRUE(logger.has("1:Skipping <conf> without attribute 'name' in " + path));

    // A difficulty without a section keeps every value and still succeeds.
    logger.lines.clear();
    EXPECT_TRUE(database.load_config(Difficulty_Hard));
    EXPECT_FLOAT_EQ(database.config.gold_per_floor, 2.5f);
    EXPECT_TRUE(logger.lines.empty());
    // Numbers outside the four read the normal section, which is missing too.
    EXPECT_TRUE(database.load_config(7));
    EXPECT_TRUE(database.load_config(Difficulty_Easy));
    EXPECT_FLOAT_EQ(database.config.gold_per_floor, 1.0f);
}

TEST_F(DatabaseTest, StatsAndEquipmentSetsReadTheirEntriesAndSkipBrokenOnes)
{
    write("database/entities_stats.entity", STATS);
    EXPECT_TRUE(database.load_entity_stats());

    ASSERT_EQ(database.entity_stats.size(), 2u);
    const EntityStats* rat = database.find_entity_stats("rat");
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(rat->stats[Stat_Vitality], 5); // named twice: the later value
    EXPECT_EQ(rat->stats[Stat_Hp], 0);       // no value
    EXPECT_EQ(rat->stats[Stat_Mana], 7);     // every element after the first stat is a stat
    int total = 0;
    for (int value : rat->stats)
        total += value;
    EXPECT_EQ(total, 12); // the unknown stat and the nameless one changed nothing
    EXPECT_EQ(database.entity_stats[1]->name, "");
    EXPECT_EQ(database.entity_stats[1]->stats[Stat_CurrentMana], 2);
    EXPECT_TRUE(logger.has("0:Unknown stat strength in entity rat"));
    const std::string path = root() + "/database/entities_stats.entity";
    EXPECT_TRUE(logger.has("1:Skipping <stat> without attribute 'name' in " + path));
    EXPECT_TRUE(logger.has("1:Skipping <weapon> without attribute 'name' in " + path));

    const EntityEquipment* kit = database.find_entity_equipment("kit");
    ASSERT_NE(kit, nullptr);
    ASSERT_EQ(kit->weapons.size(), 2u);
    EXPECT_EQ(kit->weapons[0].name, "claw");
    EXPECT_EQ(kit->weapons[0].level, 1); // no level given
    EXPECT_EQ(kit->weapons[1].name, "fang");
    EXPECT_EQ(kit->weapons[1].level, 4);
    ASSERT_EQ(kit->abilities.size(), 3u); // listed before, between and after the weapons
    EXPECT_EQ(kit->abilities[0].name, "bite");
    EXPECT_EQ(kit->abilities[0].difficulty, 2);
    EXPECT_EQ(kit->abilities[1].difficulty, 0); // none given: easy
    EXPECT_EQ(kit->abilities[2].difficulty, 1); // not one of the four names: normal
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

    ASSERT_EQ(operations.start_operations.size(), 2u);
    ASSERT_EQ(operations.turn_operations.size(), 1u);
    ASSERT_EQ(operations.end_operations.size(), 1u);
    ASSERT_EQ(operations.doing_damage_operations.size(), 2u);
    ASSERT_EQ(operations.taking_damage_operations.size(), 1u);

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
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(DatabaseTest, AnUnknownOpKeepsThePreviousKindAndTheFirstOneAdds)
{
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
    ASSERT_EQ(logger.lines.size(), 2u);
    EXPECT_EQ(logger.lines[0], "1:Unknown operation op 'times' in , using add");
}

TEST_F(DatabaseTest, StatusEffectReferencesNeedAKnownEffect)
{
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

    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].effect, poison);
    EXPECT_FLOAT_EQ(refs[0].chance, 1.0f);
    EXPECT_FALSE(refs[0].on_target);
    EXPECT_FLOAT_EQ(refs[1].chance, 0.25f);
    EXPECT_TRUE(refs[1].on_target);
    EXPECT_FLOAT_EQ(refs[2].chance, 1.0f); // a prob that does not convert keeps the default
    EXPECT_TRUE(logger.has("0:Unable to find status_effect Poison"));
    EXPECT_TRUE(logger.has("1:Skipping <status_effect> without attribute 'name' in "));
}

TEST_F(DatabaseTest, ElementTextIsTheFirstChildWhenThatIsText)
{
    XmlSnippet xml("<root><a>plain</a><b/><c><i>x</i>after</c><d><![CDATA[raw <text>]]></d></root>");
    const tinyxml2::XMLElement* root = xml.root();
    EXPECT_EQ(xml_element_text(root->FirstChildElement("a")), "plain");
    EXPECT_EQ(xml_element_text(root->FirstChildElement("b")), "");
    EXPECT_EQ(xml_element_text(root->FirstChildElement("c")), "");
    EXPECT_EQ(xml_element_text(root->FirstChildElement("d")), "raw <text>");
    EXPECT_EQ(xml_element_text(nullptr), "");
    EXPECT_EQ(database.parse_entity(nullptr), nullptr);
}

// ---- Lookups

TEST_F(DatabaseTest, ListsAnswerTheirFirstMatchAndFilterAsTheGameAsks)
{
    auto entity = [](const char* name, const char* label)
    {
        EntityDefinition* definition = new EntityDefinition();
        definition->name = name;
        definition->label = label;
        return definition;
    };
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
    database.items = {item("potion", 1, ItemType_Drink), item("map", 3, ItemType_Quest), item("gem", 4, 0),
                      item("stone", 2, ItemType_Quest)};
    auto names = [](const auto& records)
    {
        std::vector<std::string> result;
        for (const auto* record : records)
            result.push_back(record->name);
        return result;
    };
    EXPECT_EQ(names(database.item_defs_up_to_level(2)), (std::vector<std::string>{"potion", "map", "stone"}));
    EXPECT_EQ(names(database.item_defs_up_to_level(0)), std::vector<std::string>{"potion"});
    EXPECT_EQ(database.item_defs_up_to_level(2147483647).size(), 4u);
    EXPECT_EQ(names(database.quest_item_defs()), (std::vector<std::string>{"map", "stone"}));

    for (const char* name : {"mansion", "custom", "crypt", "arena", "debug_final_boss", "Arena"})
        database.dungeons.push_back(new DungeonDefinition(name));
    EXPECT_EQ(names(database.selectable_dungeons()), (std::vector<std::string>{"mansion", "crypt", "Arena"}));
    DungeonFloor* second = new DungeonFloor();
    second->floor = 1;
    database.dungeons[0]->floors = {new DungeonFloor(), second};
    EXPECT_EQ(database.find_dungeon_floor("mansion", 1), second);
    EXPECT_EQ(database.find_dungeon_floor("mansion", 2), nullptr);
    EXPECT_EQ(database.find_dungeon_floor("cellar", 0), nullptr);

    EXPECT_EQ(database.boss_name(0), "");
    EXPECT_EQ(database.boss_name(-1), "");
    EXPECT_EQ(database.random_sentence("GREETING"), "");
    database.dictionary["GREETING"] = {};
    EXPECT_EQ(database.random_sentence("GREETING"), "");
    database.dictionary["GREETING"] = {"Hello"};
    EXPECT_EQ(database.random_sentence("GREETING"), "Hello");
}

TEST_F(DatabaseTest, WeaponsForAClassFollowTheirType)
{
    const char* const TYPES[] = {"sword", "bow", "mace", "throw", "staff", "odd"};
    for (int type = 0; type < 6; ++type)
    {
        EquipmentDefinition* weapon = new EquipmentDefinition();
        weapon->name = TYPES[type];
        weapon->weapon_type = type < 5 ? type : 17;
        database.equipment.push_back(weapon);
        database.weapons.push_back(weapon);
    }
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
        database.objects.push_back(definition);
        database.objects_by_group[group].push_back(definition);
        return definition;
    };
    ObjectDefinition* barrel = object("barrel", "common");
    ObjectDefinition* crate = object("crate", "common");
    ObjectDefinition* altar = object("altar", "crypt");

    EXPECT_EQ(database.object_defs_for_group("crypt"), (std::vector<ObjectDefinition*>{altar, barrel, crate}));
    EXPECT_EQ(database.object_defs_for_group("common"), (std::vector<ObjectDefinition*>{barrel, crate, barrel, crate}));
    EXPECT_EQ(database.object_defs_for_group("garden"), (std::vector<ObjectDefinition*>{barrel, crate}));
    EXPECT_EQ(database.objects_by_group.count("garden"), 0u); // asking adds nothing
    EXPECT_EQ(database.find_object_def("crate"), crate);
}

TEST_F(DatabaseTest, RoomsThemesAndDecorationsAreFoundByName)
{
    FloorRoomDescriptor* shop = new FloorRoomDescriptor();
    shop->name = "shop_small";
    database.rooms_by_type[Room_Shop].push_back(shop);
    EXPECT_EQ(database.find_room(Room_Shop, "shop_small"), shop);
    EXPECT_EQ(database.find_room(Room_Regular, "shop_small"), nullptr);
    EXPECT_EQ(database.rooms_by_type.count(Room_Regular), 1u); // asking files an empty list

    FloorTheme* cave = new FloorTheme();
    cave->name = "cave";
    cave->monsters.push_back(FloorMonster{"rat", nullptr, 90, nullptr});
    database.floor_themes.push_back(cave);
    EntityStats* stats = new EntityStats();
    database.entity_stats.push_back(stats);
    cave->monsters.push_back(FloorMonster{"bat", stats, 10, nullptr});
    cave->monsters.push_back(FloorMonster{"bat", nullptr, 10, nullptr});
    EXPECT_EQ(database.floor_monsters("cave"), &cave->monsters);
    EXPECT_EQ(database.floor_monsters("sewer"), nullptr);
    EXPECT_EQ(find_monster_stats("bat", cave), stats);
    EXPECT_EQ(find_monster_stats("bat", nullptr), nullptr);
    EXPECT_EQ(find_monster_equipment("wolf", cave), nullptr);

    FloorDecoration* skull = new FloorDecoration();
    skull->name = "skull";
    database.decorations.push_back(skull);
    database.decorations_by_theme["cave"].push_back(skull);
    EXPECT_EQ(database.decorations_for_theme("cave"), std::vector<FloorDecoration*>{skull});
    EXPECT_TRUE(database.decorations_for_theme("sewer").empty());
    EXPECT_EQ(database.find_decoration("skull"), skull);
}

TEST_F(DatabaseTest, SkillsAreSearchedByClassAndTheUnlearnedOnesListedInNameOrder)
{
    auto skill = [this](const char* name, int hero_class)
    {
        Skill* made = new Skill(name, hero_class);
        database.class_skills[hero_class][name] = made;
        return made;
    };
    Skill* wizard_focus = skill("focus", HeroClass_Wizard);
    Skill* shaman_focus = skill("focus", HeroClass_Shaman);
    Skill* apprentice = skill("wizard_apprentice", HeroClass_Wizard);
    Skill* arcane = skill("arcane", HeroClass_Wizard);
    EXPECT_EQ(database.find_skill("focus"), wizard_focus);
    EXPECT_EQ(database.find_skill("Focus"), nullptr);
    (void)shaman_focus;

    Hero wizard(HeroClass_Wizard);
    EXPECT_EQ(database.unlearned_class_skills(&wizard), (std::vector<Skill*>{arcane, wizard_focus, apprentice}));
    wizard.learn_skill(wizard_focus);
    EXPECT_EQ(database.unlearned_class_skills(&wizard), (std::vector<Skill*>{arcane, apprentice}));
    Hero warrior(HeroClass_Warrior);
    EXPECT_TRUE(database.unlearned_class_skills(&warrior).empty());
    EXPECT_TRUE(database.unlearned_class_skills(nullptr).empty());
}

// Every kind of record in every table; the sanitizers' leak check finds what clear_all would leave behind.
TEST_F(DatabaseTest, ClearingDeletesEveryOwnedRecordAndKeepsTheSettings)
{
    write("database/enemies.entity", ENEMIES);
    write("database/entities_stats.entity", STATS);
    database.load_enemies();
    database.load_entity_stats();
    database.rooms_by_type[Room_Boss].push_back(new FloorRoomDescriptor());
    database.floor_themes.push_back(new FloorTheme());
    FloorDecoration* decoration = new FloorDecoration();
    database.decorations.push_back(decoration);
    database.decorations_by_theme["cave"].push_back(decoration);
    DungeonDefinition* dungeon = new DungeonDefinition("mansion");
    dungeon->floors.push_back(new DungeonFloor());
    database.dungeons.push_back(dungeon);
    database.status_effects["poison"] = new StatusEffect();
    Spell* spell = new Spell();
    spell->add_operation("start");
    database.abilities["fireball"] = spell;
    database.abilities["strike"] = new Ability_Attack();
    database.class_skills[HeroClass_Shaman]["totem"] = new Skill("totem", HeroClass_Shaman);
    ItemDefinition* potion = new ItemDefinition();
    potion->operations.add_operation("doing_damage");
    database.items.push_back(potion);
    ObjectDefinition* barrel = new ObjectDefinition();
    database.objects.push_back(barrel);
    database.objects_by_group["common"].push_back(barrel);
    EquipmentDefinition* sword = new EquipmentDefinition();
    EquipmentDefinition* helmet = new EquipmentDefinition();
    database.equipment = {sword, helmet};
    database.weapons = {sword};
    database.armors = {helmet};
    database.dictionary["GREETING"] = {"Hello"};
    database.config.gold_per_floor = 3.0f;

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
    write("database/enemies.entity", R"(<entities><entity name="rat"/></entities>)");
    database.load_enemies();
    FloorTheme* cave = new FloorTheme();
    cave->name = "cave";
    database.floor_themes.push_back(cave);
    database.rooms_by_type[Room_Shop] = {new FloorRoomDescriptor(), new FloorRoomDescriptor()};
    database.rooms_by_type[Room_Boss] = {new FloorRoomDescriptor()};
    database.status_effects["poison"] = new StatusEffect();
    database.abilities["fireball"] = new Spell();
    database.class_skills[HeroClass_Wizard]["focus"] = new Skill("focus", HeroClass_Wizard);
    ItemDefinition* potion = new ItemDefinition();
    potion->name = "potion";
    database.items.push_back(potion);
    ObjectDefinition* barrel = new ObjectDefinition();
    barrel->name = "barrel";
    database.objects.push_back(barrel);

    std::vector<std::string> words;
    database.on_console_command(words);
    EXPECT_EQ(logger.lines, std::vector<std::string>{"0:Wrong parameters count, use db help for list"});

    logger.lines.clear();
    words = {"help"};
    database.on_console_command(words);
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"0:export - export DB to file for easy reading",
                                                      "0:list - list everything in database"}));

    logger.lines.clear();
    words = {"export"};
    database.on_console_command(words);
    EXPECT_TRUE(logger.lines.empty());

    words = {"list"};
    database.on_console_command(words);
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
