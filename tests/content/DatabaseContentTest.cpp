// The base content of GameResources/database read through the game's own loaders: every file loads in every
// language without a warning or an error, the names the files give each other resolve, and the room templates fit
// their sizes and, laid out by the floor generator, give every dungeon an entrance and a final room that holds the
// lantern that wins the run.
#include "game/data/Database.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Difficulty.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/FloorTheme.h"
#include "game/data/ItemDefinition.h"
#include "game/data/Localization.h"
#include "game/data/ObjectDefinition.h"
#include "game/menus/Properties_Label.h"
#include "game/rules/Ability.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusOperation.h"
#include "game/world/DungeonGenerator.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorGenParams.h"
#include "game/world/ObjectType.h"
#include "game/world/TileType.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Serves both as the root of the resource manager and as the start of the paths to the XML files
// that the tests parse themselves.
const std::string ROOT = std::string(MKH_SOURCE_DIR) + "/GameResources";
const char* const LANGUAGES[] = {"english", "russian", "japanese"};

std::string dictionary_path(const std::string& language)
{
    return ROOT + "/database/lang/" + language + "_dictionary_db.xml";
}

class DatabaseContentTest : public TestSupport::PlatformFixture
{
protected:
    DatabaseContentTest() = default;

    // Japanese comes last in LANGUAGES, so a test that walks the whole list ends with it as the
    // current language.
    ~DatabaseContentTest() override
    {
        // Leaves the engine's font size as the other tests expect it.
        if (localization.current_language() == "japanese")
            localization.set_language("english");
    }

    // Warnings and errors. The dialogue dictionaries are written apart from the content: while a language has
    // none, its one "cannot read" line is not the content's fault.
    std::string complaints(const std::string& language) const
    {
        const bool dictionary_missing = !std::filesystem::exists(dictionary_path(language));
        std::string text;
        for (const std::string& line : logger.lines)
        {
            // A log line starts with its level number and a colon. Searching backwards from
            // position 0 can match only at the very start, so a "0:" inside the message itself
            // does not count.
            if (line.rfind("0:", 0) != 0 && line.rfind("1:", 0) != 0)
                continue;
            // Only lines about a dictionary file are excused, and only while the file for this
            // language does not exist; once it is there, its complaints count like any others.
            if (dictionary_missing && line.find("_dictionary_db.xml") != std::string::npos)
                continue;
            text += line + "\n";
        }
        return text;
    }

    // Switches the language first and loads the content after it, because some texts are
    // translated while they load. The log is emptied between the two steps, so complaints then
    // reports on the load alone. A failed assertion here leaves this helper before the load.
    void load_in(const std::string& language)
    {
        localization.set_language(language);
        ASSERT_EQ(localization.current_language(), language);
        logger.lines.clear();
        database.load_all();
    }

    // Returns a value only so that it can initialise a member: that is how the root folder gets
    // set in the middle of the fixture's construction.
    static bool use_content_root(Orvane::ResourceManager& manager)
    {
        manager.set_root_folder(ROOT);
        return true;
    }

    // These four members are built in the order they are declared, and the order is needed: the
    // manager exists, gets its root, and only then do the translator and the database follow.
    // Moving rooted below localization would let the translator start without the content folder.
    Orvane::ResourceManager resources;
    const bool rooted = use_content_root(resources); // before the translator looks for its first file
    Localization localization;
    Database database{Database::EMPTY};
};

// The XML of one content file, for the facts the loaders do not keep.
class ContentFile
{
public:
    // ASSERT macros return from a function and cannot be used in a constructor, so a failed load
    // is recorded as a failure and the test goes on. With no file to read the document stays empty
    // and first answers null.
    explicit ContentFile(const char* name)
    {
        const std::string path = ROOT + "/database/" + name;
        EXPECT_EQ(document.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    }
    // The element belongs to the document, so it may be used only while this ContentFile lives.
    const tinyxml2::XMLElement* first(const char* name) const { return document.FirstChildElement(name); }

private:
    tinyxml2::XMLDocument document;
};

// A missing attribute becomes an empty string, since a std::string must not be built from null.
// Where a missing attribute and an empty one mean different things, the tests call Attribute
// directly.
std::string attribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? value : "";
}

// Water, acid, lava and swamp are left out on purpose of the check that uses this: a generated
// record lying on one of them fails the layout test.
bool is_walkable(TileType type)
{
    return type == Tile_Walkable || type == Tile_Door || type == Tile_StairsUp || type == Tile_StairsDown;
}

// The first letter of a text is a small one of the Latin or the Russian alphabet (Japanese has no case).
bool starts_lower_case(const std::string& text)
{
    if (text.empty())
        return false;
    // The plain char may be negative, and std::islower accepts only values of unsigned char or
    // EOF.
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80)
        return std::islower(first) != 0;
    // Letters of the Russian alphabet take two bytes in UTF-8, and the first of them has the bits
    // 110 on top. Japanese kana and kanji start with 1110 or higher and so answer false here.
    if (text.size() < 2 || (first & 0xE0) != 0xC0)
        return false;
    // Five bits come from the first byte and six from the second. For the bytes D0 B0 this is 0x10
    // shifted to 0x400, plus 0x30, which gives 0x430, the small Cyrillic a.
    const int code = ((first & 0x1F) << 6) | (static_cast<unsigned char>(text[1]) & 0x3F);
    // The capitals that belong to these two ranges lie below 0x430: the capital A is 0x410 and
    // answers false.
    return (code >= 0x430 && code <= 0x44F) || (code >= 0x450 && code <= 0x45F);
}

// Works byte by byte. In the default C locale the bytes of Russian and Japanese letters are not
// alphabetic, so only A to Z and a to z count.
bool has_latin_letter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}
} // namespace

// Repeats the whole load for each language, because a missing translation shows only in the
// language that lacks it. The log is checked first, then the tables, then the texts one by one, so
// that a failure names the entry it belongs to.
TEST_F(DatabaseContentTest, EveryFileLoadsInEveryLanguageWithEveryTextTranslated)
{
    for (const char* language : LANGUAGES)
    {
        SCOPED_TRACE(language);
        load_in(language);
        EXPECT_EQ(complaints(language), "");
        // The loops below would pass without checking anything if a table were empty, so an empty
        // table ends the test here.
        ASSERT_FALSE(database.entity_stats.empty());
        ASSERT_FALSE(database.entity_equipment.empty());
        ASSERT_FALSE(database.floor_themes.empty());
        ASSERT_FALSE(database.dungeons.empty());
        ASSERT_FALSE(database.rooms_by_type.empty());
        ASSERT_FALSE(database.status_effects.empty());
        ASSERT_FALSE(database.abilities.empty());
        ASSERT_FALSE(database.items.empty());
        ASSERT_FALSE(database.objects.empty());
        ASSERT_FALSE(database.weapons.empty());
        ASSERT_FALSE(database.armors.empty());
        ASSERT_FALSE(database.entities.empty());

        // A text without a line in the language's file translates to "" and shows as nothing.
        for (const auto& [name, effect] : database.status_effects)
            EXPECT_FALSE(effect->label.empty() || effect->description.empty()) << "status effect " << name;
        for (const auto& [name, ability] : database.abilities)
            EXPECT_FALSE(ability->label.empty() || ability->description.empty()) << "ability " << name;
        // The skills are kept in one table per hero class, hence the two loops.
        for (const auto& skills : database.class_skills)
            for (const auto& [name, skill] : skills)
                EXPECT_FALSE(skill->label.empty() || skill->description.empty()) << "skill " << name;
        // Effects, abilities and skills above already hold translated text after loading. The
        // definitions from here on keep the untranslated text, so the test has to ask the
        // translator for each one.
        const Localization& texts = localization;
        for (const ItemDefinition* item : database.items)
        {
            EXPECT_FALSE(texts.translate(item->label).empty()) << "item " << item->name;
            // A book needs only a label; its description is not checked.
            if (item->item_type != ItemType_Book)
            {
                EXPECT_FALSE(texts.translate(item->description).empty()) << "item " << item->name;
            }
        }
        for (const EquipmentDefinition* piece : database.equipment)
            EXPECT_FALSE(texts.translate(piece->label).empty() || texts.translate(piece->description).empty())
                << "equipment " << piece->name;
        for (const ObjectDefinition* object : database.objects)
            EXPECT_FALSE(texts.translate(object->label).empty()) << "object " << object->name;
        for (const EntityDefinition* creature : database.entities)
            EXPECT_FALSE(texts.translate(creature->label).empty()) << "creature " << creature->name;
        for (const DungeonDefinition* dungeon : database.dungeons)
            EXPECT_FALSE(texts.translate(dungeon->label).empty() || texts.translate(dungeon->story).empty())
                << "dungeon " << dungeon->name;
    }
}

// Compares the names in the file with a fixed set, then loads each difficulty through the
// database. A setting that is added to or taken from the file must be changed in the set too.
TEST_F(DatabaseContentTest, EveryDifficultyGivesAllTwelveSettingsAndLoadsSilently)
{
    const std::set<std::string> settings = {"experience_to_level_up",
                                            "exp_required_percentage_increment_per_level",
                                            "max_levels",
                                            "enemies_hp_global_scale",
                                            "enemies_extra_hp_percentage_per_level",
                                            "enemies_extra_hp_per_level",
                                            "items_sell_value_mult",
                                            "items_buy_value_mult",
                                            "hp_restored_per_turns",
                                            "mana_restored_per_turns",
                                            "gold_per_floor",
                                            "booby_trapped_chance"};
    ContentFile file("database.xml");
    const tinyxml2::XMLElement* root = file.first("configurations");
    ASSERT_NE(root, nullptr);
    for (int difficulty = Difficulty_Easy; difficulty <= Difficulty_Hell; ++difficulty)
    {
        SCOPED_TRACE(difficulty_name(difficulty));
        // The name is a temporary string that lives until the end of this statement, long enough
        // for the lookup.
        const tinyxml2::XMLElement* section = root->FirstChildElement(difficulty_name(difficulty).c_str());
        ASSERT_NE(section, nullptr);
        std::set<std::string> given;
        // Only the first entry is looked up by its tag; the walk then takes every following
        // element whatever it is called. A mistyped tag therefore does not hide an entry from the
        // check.
        for (const tinyxml2::XMLElement* entry = section->FirstChildElement("conf"); entry != nullptr;
             entry = entry->NextSiblingElement())
            EXPECT_TRUE(given.insert(attribute(entry, "name")).second) << attribute(entry, "name");
        // Equality of the sets catches both a missing setting and an unknown one. A setting given
        // twice would vanish in the set, so the insertion above reports it.
        EXPECT_EQ(given, settings);
        // Emptied for each difficulty, so a complaint is reported under the difficulty that caused
        // it.
        logger.lines.clear();
        EXPECT_TRUE(database.load_config(difficulty));
        // The language only decides whether lines about a missing dictionary are excused; no text
        // is translated here.
        EXPECT_EQ(complaints("english"), "");
        // Level thresholds are multiples of this number: 0 would level a hero up without end.
        EXPECT_GT(database.config.experience_to_level_up, 0.0f);
    }
}

// Follows each name from the place that uses it to the table that should hold it. Where the kind
// matters it is checked as well, since a name may exist and still belong to the wrong sort of
// thing.
TEST_F(DatabaseContentTest, NamesTheFilesGiveEachOtherResolve)
{
    database.load_all();

    // Equipment sets name weapons and abilities.
    for (const EntityEquipment* set : database.entity_equipment)
    {
        SCOPED_TRACE("equipment set " + set->name);
        for (const EntityWeapon& weapon : set->weapons)
        {
            // The search covers all equipment, so a piece of armour with this name would be found;
            // the kind check turns it down.
            const EquipmentDefinition* found = database.find_equipment_def(weapon.name);
            EXPECT_TRUE(found != nullptr && found->kind == EquipmentKind_Weapon) << weapon.name;
        }
        for (const EntityAbility& ability : set->abilities)
            EXPECT_NE(database.find_ability(ability.name), nullptr) << ability.name;
    }

    // Theme monsters are enemies with a stat block and, when they name one, an equipment set.
    ContentFile floors("dungeon_floors.xml");
    for (const tinyxml2::XMLElement* theme = floors.first("floor"); theme != nullptr;
         theme = theme->NextSiblingElement("floor"))
    {
        for (const tinyxml2::XMLElement* monster = theme->FirstChildElement("monster"); monster != nullptr;
             monster = monster->NextSiblingElement("monster"))
        {
            const std::string name = attribute(monster, "name");
            SCOPED_TRACE(attribute(theme, "name") + " monster " + name);
            const EntityDefinition* creature = database.find_entity(name);
            EXPECT_TRUE(creature != nullptr && creature->kind == Creature_Enemy);
            EXPECT_NE(database.find_entity_stats(attribute(monster, "entity_stats")), nullptr);
            // Asks for the attribute itself, because the helper would make a missing one look
            // empty. A monster may leave it out, but a name that is given must resolve.
            if (monster->Attribute("entity_equipment") != nullptr)
            {
                EXPECT_NE(database.find_entity_equipment(attribute(monster, "entity_equipment")), nullptr);
            }
            // A missing or unreadable probability reads as 0 and fails here too.
            EXPECT_GT(monster->IntAttribute("prob"), 0);
        }
    }

    // Skills grant abilities that exist.
    for (const auto& skills : database.class_skills)
        for (const auto& [name, skill] : skills)
            for (const std::string& ability : skill->granted_abilities)
                EXPECT_NE(database.find_ability(ability), nullptr) << "skill " << name << " grants " << ability;

    // Dungeons: floors numbered from 0 without a gap, each on a theme, and a final room of the final-boss kind.
    for (const DungeonDefinition* dungeon : database.dungeons)
    {
        SCOPED_TRACE("dungeon " + dungeon->name);
        for (std::size_t i = 0; i < dungeon->floors.size(); ++i)
        {
            // The position in the list must equal the stored floor number: floors 0, 1, 2 pass,
            // while 0, 2, 3 fail at index 1.
            EXPECT_EQ(dungeon->floors[i]->floor, static_cast<int>(i));
            EXPECT_NE(dungeon->floors[i]->theme, nullptr) << "floor " << i;
        }
        const FloorRoomDescriptor* final_room = database.find_room(Room_FinalBoss, dungeon->final_room);
        // The name is compared again, so a lookup that answers with some other room does not pass
        // for a match.
        EXPECT_TRUE(final_room != nullptr && final_room->name == dungeon->final_room) << dungeon->final_room;
    }
    std::set<std::string> selectable;
    for (const DungeonDefinition* dungeon : database.selectable_dungeons())
    {
        selectable.insert(dungeon->name);
        EXPECT_FALSE(dungeon->floors.empty()) << dungeon->name;
    }
    // An exact comparison: a dungeon that becomes selectable, or stops being so, needs a change
    // here as well.
    EXPECT_EQ(selectable, (std::set<std::string>{"mansion", "rackan", "rothar"}));
}

// Takes the starting kit of each class from the table below and checks it against the database:
// the weapon and armour exist with the right types, and the starting skill allows the weapon to be
// used.
TEST_F(DatabaseContentTest, EveryClassStartsWithItsKitAndTheSkillToWieldIt)
{
    database.load_all();
    const struct
    {
        int hero_class;
        const char* skill;
        const char* weapon;
        int weapon_type;
        const char* ability; // the handling the weapon asks for
        // The number of pieces differs: the wizard starts with three, the others with two.
        std::vector<std::pair<const char*, int>> armour;
    } kits[] = {
        {HeroClass_Warrior, "sword_apprentice", "sword_1", WeaponType_Sword, "sword_handling",
         {{"chest_armor_1", ArmorType_BodyArmor}, {"pants_1", ArmorType_Pants}}},
        {HeroClass_Wizard, "wizard_apprentice", "staff_1", WeaponType_Staff, "staff_handling",
         {{"chest_armor_18", ArmorType_BodyArmor}, {"pants_10", ArmorType_Pants}, {"helmet_9", ArmorType_Head}}},
        {HeroClass_Assassin, "assassin_apprentice", "bow_1", WeaponType_Bow, "bow_handling",
         {{"chest_armor_11", ArmorType_BodyArmor}, {"pants_4", ArmorType_Pants}}},
        {HeroClass_Shaman, "shaman_apprentice", "staff_2", WeaponType_Staff, "staff_handling",
         {{"chest_armor_12", ArmorType_BodyArmor}, {"pants_3", ArmorType_Pants}}},
        {HeroClass_Tombstepper, "tombstepper_apprentice", "sword_2", WeaponType_Sword, "sword_handling",
         {{"chest_armor_2", ArmorType_BodyArmor}, {"pants_2", ArmorType_Pants}}},
    };
    for (const auto& kit : kits)
    {
        const std::string class_name = hero_class_name(kit.hero_class);
        SCOPED_TRACE(class_name);
        const EquipmentDefinition* weapon = database.find_equipment_def(kit.weapon);
        // Ends the test rather than noting a failure, since the next lines read through the
        // pointer.
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->kind, EquipmentKind_Weapon);
        EXPECT_EQ(weapon->weapon_type, kit.weapon_type);
        for (const auto& [name, type] : kit.armour)
        {
            const EquipmentDefinition* piece = database.find_equipment_def(name);
            ASSERT_NE(piece, nullptr) << name;
            EXPECT_EQ(piece->kind, EquipmentKind_Armor) << name;
            EXPECT_EQ(piece->armor_type, type) << name;
        }
        // The starting skill is in the class's own table and grants the weapon's handling and an ability to use.
        const auto& own = database.class_skills[static_cast<std::size_t>(kit.hero_class)];
        // Asserted first because at throws when the name is missing, which would hide the reason
        // for the failure.
        ASSERT_EQ(own.count(kit.skill), 1u);
        const Skill* skill = own.at(kit.skill);
        bool handles = false;
        bool active = false;
        for (const std::string& name : skill->granted_abilities)
        {
            // Both flags gather over all granted abilities and stay true once set. One ability may
            // satisfy both, or two different ones may share the work.
            handles = handles || name == kit.ability;
            // An unknown ability merely does not count as active here.
            const Ability* ability = database.find_ability(name);
            active = active || (ability != nullptr && ability->kind != AbilityKind_Passive);
        }
        EXPECT_TRUE(handles);
        EXPECT_TRUE(active);
        // Books teach the class something beyond its start.
        EXPECT_GE(own.size(), 3u);
        // The creature and its stat block share one name, made of the prefix and the class name.
        const EntityDefinition* hero = database.find_entity("hero_" + class_name);
        EXPECT_TRUE(hero != nullptr && hero->kind == Creature_Hero);
        EXPECT_NE(database.find_entity_stats("hero_" + class_name), nullptr);
    }
}

// Reads the templates from the XML, because the check needs the rows and properties exactly as
// they were written. For each room it compares the size with the rows, looks for doors, and then
// resolves every object by its type.
TEST_F(DatabaseContentTest, RoomTemplatesFitTheirSizeAndNameWhatTheyHold)
{
    database.load_all();
    ContentFile file("dungeon_rooms_db.xml");
    const tinyxml2::XMLElement* root = file.first("rooms");
    ASSERT_NE(root, nullptr);
    for (const tinyxml2::XMLElement* room = root->FirstChildElement("room"); room != nullptr;
         room = room->NextSiblingElement())
    {
        const std::string name = attribute(room, "name");
        SCOPED_TRACE("room " + name);
        const int width = room->IntAttribute("size_x");
        const int height = room->IntAttribute("size_y");
        std::vector<std::string> rows;
        for (const tinyxml2::XMLElement* row = room->FirstChildElement("data"); row != nullptr;
             row = row->NextSiblingElement("data"))
            rows.push_back(attribute(row, "value"));
        // Must hold before the rows are used: the objects below are looked up by row number,
        // bounded by this height.
        ASSERT_EQ(static_cast<int>(rows.size()), height);
        for (const std::string& row : rows)
            EXPECT_EQ(static_cast<int>(row.size()), width) << row;
        // Templates join a floor only through their top or bottom row; those placed on their own need the top one.
        const bool top = rows.front().find('d') != std::string::npos;
        // In a room with a single row, the top and the bottom are the same row and one door serves
        // for both.
        const bool bottom = rows.back().find('d') != std::string::npos;
        const std::string type = attribute(room, "type");
        if (type == "dungeon_entrance" || type == "final_boss")
        {
            EXPECT_TRUE(top);
        }
        else
        {
            EXPECT_TRUE(top || bottom);
        }
        // A template that gives no probability reads as 0 and fails.
        EXPECT_GT(room->FloatAttribute("probability"), 0.0f);

        for (const tinyxml2::XMLElement* object = room->FirstChildElement("object"); object != nullptr;
             object = object->NextSiblingElement("object"))
        {
            const std::string object_name = attribute(object, "name");
            const std::string object_type = attribute(object, "type");
            SCOPED_TRACE(object_name);
            const int x = object->IntAttribute("tx");
            const int y = object->IntAttribute("ty");
            // Checked with ASSERT because the next line indexes the rows with these numbers.
            ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height);
            // The row comes first, so ty picks the string and tx the letter in it. An object has
            // to stand on plain floor, not on a door, stairs or liquid.
            EXPECT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], '.');
            std::map<std::string, std::string> properties;
            // emplace keeps the first value when a property is given twice, which is also how the
            // generated records are read in the layout test.
            for (const tinyxml2::XMLElement* property = object->FirstChildElement("property"); property != nullptr;
                 property = property->NextSiblingElement("property"))
                properties.emplace(attribute(property, "name"), attribute(property, "value"));
            // Bosses and enemies take their look and strength from properties, not from their own
            // name; the other entities are looked up by name further down.
            if (object_type == "entity" && (object_name == "boss" || object_name == "enemy"))
            {
                const EntityDefinition* visual = database.find_entity(properties["enemy_custom_visual"]);
                EXPECT_TRUE(visual != nullptr && visual->kind == Creature_Enemy);
                // Without stats_name, both a boss and an enemy fall back on the block called
                // regular_boss, so that one has to exist as well.
                EXPECT_NE(database.find_entity_stats(properties.count("stats_name") != 0 ? properties["stats_name"]
                                                                                          : "regular_boss"),
                          nullptr);
                // Equipment is optional, but a set that is named has to exist.
                if (properties.count("stats_equipment") != 0)
                {
                    EXPECT_NE(database.find_entity_equipment(properties["stats_equipment"]), nullptr);
                }
            }
            else if (object_type == "entity")
            {
                const EntityDefinition* creature = database.find_entity(object_name);
                // Any entity that is neither a boss nor an enemy must be a non-player character.
                EXPECT_TRUE(creature != nullptr && creature->kind == Creature_NPC);
            }
            else if (object_type == "item")
            {
                EXPECT_NE(database.find_item_def(object_name), nullptr);
            }
            else if (object_type != "custom")
            {
                // Reached by every type not handled above except custom, whose names are not
                // looked up at all.
                const ObjectDefinition* definition = database.find_object_def(object_name);
                ASSERT_NE(definition, nullptr);
                // The type written in the template must agree with the type of the definition that
                // its name leads to.
                EXPECT_EQ(definition->type, object_type_from_name(object_type));
            }
            if (properties.count("restrict_to_floor") != 0)
            {
                EXPECT_NE(database.find_floor_theme(properties["restrict_to_floor"]), nullptr);
            }
        }
    }
}

// Runs the generator itself over many layouts and counts what lands on the floor. For each dungeon
// it tries three sizes with four seeds on the first and the last floor, which makes 24 layouts.
// The counts are exact, so a room placed twice fails just like one left out.
TEST_F(DatabaseContentTest, EveryDungeonLaysOutItsEntranceAndAFinalRoomThatHoldsTheLantern)
{
    database.load_all();
    const ItemDefinition* lantern = database.find_item_def("lantern_of_all_light");
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->item_type, ItemType_Treasure);

    DungeonGenerator generator;
    for (const DungeonDefinition* dungeon : database.selectable_dungeons())
    {
        for (const int size : {60, 80, 110})
        {
            for (int seed = 1; seed <= 4; ++seed)
            {
                SCOPED_TRACE(dungeon->name + " " + std::to_string(size) + " seed " + std::to_string(seed));
                // A fixed seed makes a failure repeatable. It is set once for both floors, so the
                // layout of the last floor also depends on what the first one drew.
                Orvane::random_set_seed(static_cast<unsigned>(seed));
                const int last = static_cast<int>(dungeon->floors.size()) - 1;
                // In a dungeon with a single floor both entries are 0, and that floor must hold
                // the entrance and the final room together.
                for (const int floor_index : {0, last})
                {
                    FloorGenParams params;
                    params.size = Orvane::Vector2<int>(size, size);
                    params.min_room_size = Orvane::Vector2<int>(9, 9);
                    params.max_room_size = Orvane::Vector2<int>(16, 16);
                    params.max_rooms = 90;
                    params.floor_index = floor_index;
                    params.location_name = dungeon->name;
                    params.theme_name = dungeon->floors[static_cast<std::size_t>(floor_index)]->theme->name;
                    // The entrance is asked for only on the first floor and the final room only on
                    // the last; the counts at the end mirror these two lines.
                    params.room_quotas[Room_DungeonEntrance] = floor_index == 0 ? 1 : 0;
                    params.room_quotas[Room_FinalBoss] = floor_index == last ? 1 : 0;
                    // These rooms are asked for on both floors, so the entrance and the final room
                    // have to find their place beside them.
                    params.room_quotas[Room_Shop] = 1;
                    params.room_quotas[Room_Boss] = 1;
                    params.room_quotas[Room_Hidden] = 2;
                    FloorDescriptor floor;
                    generator.make_layout(&params, &floor);

                    int starts = 0;
                    int lanterns = 0;
                    int bosses = 0;
                    for (const DungeonProp* record : floor.props)
                    {
                        // Has to come before the grid is read, since the position is used as an
                        // index right after it.
                        ASSERT_TRUE(record->tile.x >= 0 && record->tile.y >= 0 && record->tile.x < size &&
                                    record->tile.y < size);
                        // The grid is indexed by x first and y second, the other way round from
                        // the rows of a room template.
                        const TileType cell = floor.grid[static_cast<std::size_t>(record->tile.x)]
                                                        [static_cast<std::size_t>(record->tile.y)]
                                                            .type;
                        // Doors are excepted; every other record must lie on a cell that
                        // is_walkable accepts.
                        if (record->type != Object_Door)
                        {
                            EXPECT_TRUE(is_walkable(cell)) << record->name;
                        }
                        starts += record->name == "DungeonStart" ? 1 : 0;
                        std::string loot;
                        std::string locked;
                        // Only a chest whose first custom loot entry is the lantern counts; a
                        // lantern placed in any other way would leave the count at 0.
                        if (record->type == Object_TreasureChest && record->get_string("custom_loot_item0", loot) &&
                            loot == "lantern_of_all_light")
                        {
                            ++lanterns;
                            // The first pair of a key wins: a lock the generator appends later never holds.
                            EXPECT_TRUE(record->get_string("is_locked", locked) && locked == "0");
                        }
                        std::string visual;
                        // The prefix of the look tells the final boss from the others. The first
                        // floor of a longer dungeon also asks for a boss room, yet its count must
                        // stay 0.
                        if (record->name == "boss" && record->get_string("enemy_custom_visual", visual) &&
                            visual.rfind("boss_", 0) == 0)
                            ++bosses;
                    }
                    EXPECT_EQ(starts, floor_index == 0 ? 1 : 0) << "floor " << floor_index;
                    // Compared on both floors, so a lantern that turns up on the first floor of a
                    // longer dungeon is a failure too.
                    EXPECT_EQ(lanterns, floor_index == last ? 1 : 0) << "floor " << floor_index;
                    EXPECT_EQ(bosses, floor_index == last ? 1 : 0) << "floor " << floor_index;
                }
            }
        }
    }
}

// The English texts keep one style: labels, names and buttons in title case, messages in sentence case, and no word
// in capitals but the abbreviations a player knows ("STATS" beside "New Game" read as a fault).
TEST_F(DatabaseContentTest, EnglishTextsWriteNoWordInCapitalsButAbbreviations)
{
    // A new abbreviation in the texts has to be added here, or the test reports it.
    const std::set<std::string> abbreviations = {"HP", "XP", "OK"};
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile((ROOT + "/database/lang/english.lang").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* lines = document.FirstChildElement("lines");
    ASSERT_NE(lines, nullptr);
    int checked = 0;
    for (const tinyxml2::XMLElement* line = lines->FirstChildElement("line"); line != nullptr;
         line = line->NextSiblingElement("line"))
    {
        const char* text = line->GetText();
        // A line without text has no words to check and does not count towards the total.
        if (text == nullptr)
            continue;
        ++checked;
        std::string word;
        // A word is checked when the character after it is read. The added space makes sure that
        // the last word of the text is checked as well.
        const std::string value = std::string(text) + " ";
        for (char c : value)
        {
            // Anything but a letter ends a word, digits and punctuation included: "HP+5" gives the
            // word HP, which is allowed.
            if (std::isalpha(static_cast<unsigned char>(c)))
            {
                word += c;
                continue;
            }
            // A single letter is let through, so "A" and "I" are no fault. An empty word, left by
            // two separators in a row, passes for the same reason.
            const bool capitals = word.size() > 1 && std::all_of(word.begin(), word.end(), [](char letter)
                                                                  { return std::isupper(static_cast<unsigned char>(letter)); });
            EXPECT_FALSE(capitals && abbreviations.count(word) == 0)
                << line->Attribute("original") << ": \"" << text << "\" writes " << word << " in capitals";
            word.clear();
        }
    }
    // Guards against a loop that finds no lines, or only a few, and so passes without having
    // checked the texts.
    EXPECT_GT(checked, 500);
}

// Walks through all hero classes in each language and looks up the class name as a translation
// key.
TEST_F(DatabaseContentTest, EveryHeroIsNamedAsAPlayerReadsItInEveryLanguage)
{
    // The hero's name in the adventure log ("%s dodged the attack") is the translation of its class's name.
    for (const char* language : LANGUAGES)
    {
        SCOPED_TRACE(language);
        load_in(language);
        for (int hero_class = 0; hero_class < HERO_CLASS_COUNT; ++hero_class)
        {
            const std::string key = hero_class_name(hero_class);
            std::string name;
            // Being found and being empty are checked apart, since a line may exist without any
            // text. The third check would not notice that: starts_lower_case answers false for an
            // empty name.
            EXPECT_TRUE(localization.find_translation(key, name)) << key;
            EXPECT_FALSE(name.empty()) << key;
            EXPECT_FALSE(starts_lower_case(name)) << key << " is named \"" << name << "\"";
        }
    }
}

// Creates every food and drink as a real item, because the operations and the pop-up line come
// from the item, while the description comes from its definition. The amount is then searched for
// in both texts.
TEST_F(DatabaseContentTest, WhatAFoodOrDrinkRestoresIsListedAndItsTextSaysTheSame)
{
    // The item pop-up lists one restored amount, the first: a second one would be told only by the text, and the
    // listed amount must be the one the text names.
    for (const char* language : LANGUAGES)
    {
        SCOPED_TRACE(language);
        load_in(language);
        int checked = 0;
        for (const ItemDefinition* definition : database.items)
        {
            if (definition->item_type != ItemType_Eat && definition->item_type != ItemType_Drink)
                continue;
            // The created item belongs to the caller, so the pointer deletes it at the end of each
            // round.
            std::unique_ptr<Item> item(database.create_item(definition->name));
            ASSERT_NE(item, nullptr) << definition->name;
            ++checked;
            std::vector<const StatusOperation*> restoring;
            for (const StatusOperation* operation : item->operations)
            {
                // Only a gain in current health or mana counts as restoring. An operation that
                // takes some away, or that changes another stat, is left out.
                const bool current = operation->stat == Stat_CurrentHp || operation->stat == Stat_CurrentMana;
                if (current && operation->amount > 0.0f)
                    restoring.push_back(operation);
            }
            EXPECT_LE(restoring.size(), 1u) << definition->name << " restores more than its pop-up lists";
            const std::string listed = Properties_Label::restore_line(item.get());
            // Works both ways: a line without a restoring operation fails, and so does a restoring
            // operation without a line.
            EXPECT_EQ(listed.empty(), restoring.empty()) << definition->name;
            // The emptiness test comes first, as it protects the access to the first element.
            // Amounts that are not simply added are not compared as numbers.
            if (restoring.empty() || restoring[0]->kind != Modifier_Add)
                continue;
            // The amount is cut to a whole number, so 25.0 is looked for as "25". Searching for
            // the digits alone lets the words around them differ from language to language.
            const std::string amount = std::to_string(static_cast<int>(restoring[0]->amount));
            const std::string text = localization.translate(definition->description);
            EXPECT_NE(listed.find(amount), std::string::npos) << definition->name << ": " << listed;
            EXPECT_NE(text.find(amount), std::string::npos)
                << definition->name << " lists " << listed << " but says \"" << text << "\"";
        }
        // Makes sure that the filter on the item types still finds enough items for the test to
        // mean something.
        EXPECT_GT(checked, 10);
    }
}

// Builds every name the crafter can give and gathers those that break a rule of form. The faults
// are collected and reported once per language, since thousands of names could otherwise bury the
// output.
TEST_F(DatabaseContentTest, EveryCraftedNameReadsAsANameInEveryLanguage)
{
    for (const char* language : LANGUAGES)
    {
        SCOPED_TRACE(language);
        load_in(language);
        const bool english = std::string(language) == "english";
        const bool japanese = std::string(language) == "japanese";
        // Asked for after load_in, so that the names are made in the language under test.
        const std::vector<std::string> names = AssetsCrafter::every_crafted_name();
        // Ends the test when the list is too short, as a small list would prove little about the
        // names.
        ASSERT_GT(names.size(), 7000u);
        std::set<std::string> faulty;
        for (const std::string& name : names)
        {
            std::istringstream split(name);
            std::vector<std::string> words;
            std::set<std::string> distinct;
            // Splits at white space, so a name without spaces, as in Japanese, is one word and
            // cannot repeat itself.
            for (std::string word; split >> word;)
            {
                // Stored before the change to small letters; only the number of words is used
                // later. "Sword of the Sword" gives 4 words but 3 distinct ones and is reported.
                words.push_back(word);
                // "The" at the head of a name is the same word as a later "the".
                std::transform(word.begin(), word.end(), word.begin(),
                               [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
                distinct.insert(word);
            }
            // The test for an empty name must stay first, because front and back may not be called
            // on an empty string. Outside English a Latin letter is a fault, and in Japanese so is
            // a space.
            const bool fault = name.empty() || name.front() == ' ' || name.back() == ' ' ||
                               name.find("  ") != std::string::npos || name.find('_') != std::string::npos ||
                               name.find("CRAFTED") != std::string::npos || starts_lower_case(name) ||
                               distinct.size() != words.size() || (!english && has_latin_letter(name)) ||
                               (japanese && name.find(' ') != std::string::npos);
            if (fault)
                faulty.insert(name);
        }
        std::string shown;
        // Lists at most eight examples, in sorted order; the message still gives the full number.
        for (auto it = faulty.begin(); it != faulty.end() && std::distance(faulty.begin(), it) < 8; ++it)
            shown += "  " + *it + "\n";
        EXPECT_TRUE(faulty.empty()) << faulty.size() << " names do not read as names, among them:\n" << shown;
    }
}

// Compares the walkable flag of each object definition with the way its type is used. Containers
// are handled apart from the table, because for them the answer depends on a property of the
// single object.
TEST_F(DatabaseContentTest, EveryMapObjectCanBeReachedTheWayTheHeroUsesIt)
{
    // Shrines and teleport pads work only underfoot, so the hero must be able to step onto them; fountains, chests,
    // quest stones and the containers only a weapon breaks are used by bumping into them, and one that could be
    // walked onto would be stepped over instead.
    struct Reach
    {
        ObjectType type;
        bool walkable;
    };
    const Reach reaches[] = {
        {Object_Shrine, true},         {Object_TeleportPad, true}, {Object_Fountain, false},
        {Object_TreasureChest, false}, {Object_QuestStone, false},
    };
    load_in("english");
    // Counts the definitions met for each type, so that the end of the test can tell a correct
    // type from one that never came up.
    std::map<ObjectType, int> seen;
    for (const ObjectDefinition* object : database.objects)
    {
        const auto type = static_cast<ObjectType>(object->type);
        for (const Reach& reach : reaches)
        {
            if (reach.type != type)
                continue;
            ++seen[type];
            EXPECT_EQ(object->walkable, reach.walkable)
                << object->name << " can " << (object->walkable ? "" : "not ") << "be walked onto";
        }
        int needs_weapon = 1; // without the property a container needs one
        // Overwrites the default only when the object has the property. A container that sets it
        // to something other than 1 may be walkable or not.
        object->get_int("require_weapons", &needs_weapon);
        if (type == Object_ItemContainer && needs_weapon == 1)
        {
            EXPECT_FALSE(object->walkable) << object->name << " breaks only under a weapon but can be walked onto";
        }
    }
    // A type without any definition would pass the loop unnoticed. Indexing the map gives 0 for a
    // type that was not seen, and this check then fails.
    for (const Reach& reach : reaches)
        EXPECT_GT(seen[reach.type], 0) << object_type_to_name(reach.type);
}
