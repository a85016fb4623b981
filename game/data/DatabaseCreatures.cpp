/*
 * Reads the difficulty settings, the stats and equipment records, and the creature definitions
 * from XML files. Settings are written into the shared config through a table that pairs each key
 * with a field, so only the settings found in the section of the chosen difficulty change. The
 * other loaders append new records to the database's lists without looking for duplicates, so
 * running one twice adds its records twice. Enemies, NPCs and heroes all go through
 * load_entity_file, which also adds a tameable pet for each enemy it reads.
 */
#include "game/data/Database.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/DatabaseFiles.h"
#include "game/data/Difficulty.h"
#include "game/data/EntityDefinition.h"
#include "game/rules/StatIndex.h"

#include <tinyxml2.h>

#include <cstring>
#include <sstream>

// The readers of the difficulty settings, the stats file and the creature files.

namespace Murkhollow
{
using namespace DatabaseFiles;

namespace
{
// Files under the resource root.
constexpr const char* CONFIG_FILE = "database/database.xml";
constexpr const char* ENTITY_STATS_FILE = "database/entities_stats.entity";
constexpr const char* ENEMIES_FILE = "database/enemies.entity";
constexpr const char* NPC_FILE = "database/npc.entity";
constexpr const char* HERO_FILE = "database/hero.entity";

constexpr const char* PET_PREFIX = "pet_";

// The twelve settings in file order, with the field each one fills.
struct ConfigField
{
    const char* name;
    // A pointer to a member names a field without an object; load_config applies it to the config
    // it fills.
    float DatabaseConfig::*field;
};
// Keys are compared exactly, including case. A new setting needs both a field in DatabaseConfig
// and a row here, otherwise load_config reports its key as unknown.
const ConfigField CONFIG_FIELDS[] = {
    {"experience_to_level_up", &DatabaseConfig::experience_to_level_up},
    {"exp_required_percentage_increment_per_level", &DatabaseConfig::exp_required_percentage_increment_per_level},
    {"max_levels", &DatabaseConfig::max_levels},
    {"enemies_hp_global_scale", &DatabaseConfig::enemies_hp_global_scale},
    {"enemies_extra_hp_percentage_per_level", &DatabaseConfig::enemies_extra_hp_percentage_per_level},
    {"enemies_extra_hp_per_level", &DatabaseConfig::enemies_extra_hp_per_level},
    {"items_sell_value_mult", &DatabaseConfig::items_sell_value_mult},
    {"items_buy_value_mult", &DatabaseConfig::items_buy_value_mult},
    {"hp_restored_per_turns", &DatabaseConfig::hp_restored_per_turns},
    {"mana_restored_per_turns", &DatabaseConfig::mana_restored_per_turns},
    {"gold_per_floor", &DatabaseConfig::gold_per_floor},
    {"booby_trapped_chance", &DatabaseConfig::booby_trapped_chance},
};

// The leading number of the text as a stream reads it; false when it starts with none or is out of range.
bool stream_float(const char* text, float& value)
{
    // Reads as far as the text continues a number, so "1.5 per level" gives 1.5. A failed read can
    // still change value, so it counts only when the result is true.
    std::istringstream stream(text);
    return static_cast<bool>(stream >> value);
}

// The "elements that follow" walk of the creature and settings files: the first element of the given name, then
// every following sibling element whatever its name.
const tinyxml2::XMLElement* next_entry(const tinyxml2::XMLElement* current, bool any_name, const char* name)
{
    // For the children entity, other, entity a walk with any_name set visits three elements, and
    // one without it visits two. The caller finds the first element by name in both cases.
    return any_name ? current->NextSiblingElement() : current->NextSiblingElement(name);
}
} // namespace

// ---- Difficulty settings and stats files

bool Database::load_config(int difficulty)
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, CONFIG_FILE))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement(ELEMENT_CONFIGURATIONS);
    if (root == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error, "Unable to properly load database.xml");
        return false;
    }
    const tinyxml2::XMLElement* section = root->FirstChildElement(difficulty_name(difficulty).c_str());
    // A difficulty without a section of its own is not an error: config stays exactly as it was
    // before the call.
    if (section == nullptr)
        return true;
    // Only the first entry has to carry the expected element name; later siblings are read
    // whatever they are called. Nothing is reset beforehand, so settings that the section leaves
    // out keep their earlier values.
    for (const tinyxml2::XMLElement* entry = section->FirstChildElement(ELEMENT_CONF); entry != nullptr;
         entry = entry->NextSiblingElement())
    {
        Attributes attributes(entry);
        const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
        if (name == nullptr)
            continue;
        const ConfigField* field = nullptr;
        // The scan does not stop at a match, but the names in the table are all different, so at
        // most one row can fit.
        for (const ConfigField& candidate : CONFIG_FIELDS)
        {
            if (std::strcmp(name, candidate.name) == 0)
                field = &candidate;
        }
        if (field == nullptr)
        {
            Orvane::log_message(Orvane::LogLevel_Warning, Orvane::format_string("Found unknown DB config '%s'", name));
            continue;
        }
        const char* text = required_text(attributes, ATTRIBUTE_VALUE, reading_path);
        if (text == nullptr)
            continue;
        // The leading number of the text. One that does not start with a number (or is out of range) keeps the
        // setting's previous value: storing 0 would, for instance, make every level threshold 0.
        float value = 0.0f;
        // The stream read is tried only when plain_float refuses the text, and the warning comes
        // only when both fail.
        if (!plain_float(text, &value) && !stream_float(text, value))
        {
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("DB config '%s' has no number in '%s'", name, text));
            continue;
        }
        // Reached only with a known key and a number that was read. When a key occurs twice in the
        // section, the later value replaces the earlier one.
        config.*(field->field) = value;
    }
    return true;
}

// The file has two top-level elements: the stats, which are required, and the equipment, which is
// optional. The two kinds of record go to separate lists, each with its own name.
bool Database::load_entity_stats()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, ENTITY_STATS_FILE))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement(ELEMENT_ENTITY_STATS);
    if (root == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error, "Unable to load entities stats database");
        return false;
    }
    // The records use the same element name as the root that contains them, so the same constant
    // is looked up at both levels.
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(ELEMENT_ENTITY_STATS); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_ENTITY_STATS))
    {
        EntityStats* record = new EntityStats();
        const char* record_name = element->Attribute(ATTRIBUTE_NAME);
        // A record without a name is kept under an empty one, unlike the stats, weapons and
        // abilities inside the records, which are skipped when they have no name.
        record->name = record_name != nullptr ? record_name : "";
        for (const tinyxml2::XMLElement* stat = element->FirstChildElement(ELEMENT_STAT); stat != nullptr;
             stat = stat->NextSiblingElement())
        {
            Attributes attributes(stat);
            const char* stat_name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
            if (stat_name == nullptr)
                continue;
            const int index = stat_index_from_name(stat_name);
            // The index must be checked before it is used on the stats array below. An unknown
            // stat loses only its own line; the rest of the record is still read.
            if (!is_valid_stat(index))
            {
                Orvane::log_message(Orvane::LogLevel_Error, Orvane::format_string("Unknown stat %s in entity %s",
                                                                                  stat_name, record->name.c_str()));
                continue;
            }
            // Starts at 0 for each stat, so a stat listed without a value is stored as 0, and a
            // stat listed twice keeps the later value.
            int value = 0;
            attributes.query_int(ATTRIBUTE_VALUE, &value);
            record->stats[index] = value;
        }
        entity_stats.push_back(record);
    }

    const tinyxml2::XMLElement* equipment_root = document.FirstChildElement(ELEMENT_ENTITY_EQUIPMENT);
    // The stats read above are already stored, so a file without equipment still counts as loaded.
    if (equipment_root == nullptr)
        return true;
    for (const tinyxml2::XMLElement* element = equipment_root->FirstChildElement(ELEMENT_ENTITY_EQUIPMENT);
         element != nullptr; element = element->NextSiblingElement(ELEMENT_ENTITY_EQUIPMENT))
    {
        EntityEquipment* record = new EntityEquipment();
        const char* record_name = element->Attribute(ATTRIBUTE_NAME);
        record->name = record_name != nullptr ? record_name : "";
        // Weapons and abilities are picked by element name in two separate passes, so the file may
        // mix them in any order, and each list keeps its own file order.
        for (const tinyxml2::XMLElement* weapon = element->FirstChildElement(ELEMENT_WEAPON); weapon != nullptr;
             weapon = weapon->NextSiblingElement(ELEMENT_WEAPON))
        {
            Attributes attributes(weapon);
            const char* weapon_name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
            if (weapon_name == nullptr)
                continue;
            EntityWeapon entry;
            entry.name = weapon_name;
            attributes.query_int(ATTRIBUTE_LEVEL, &entry.level); // level 1 when the file gives none
            record->weapons.push_back(entry);
        }
        for (const tinyxml2::XMLElement* ability = element->FirstChildElement(ELEMENT_ABILITY); ability != nullptr;
             ability = ability->NextSiblingElement(ELEMENT_ABILITY))
        {
            Attributes attributes(ability);
            const char* ability_name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
            if (ability_name == nullptr)
                continue;
            EntityAbility entry;
            entry.name = ability_name;
            const char* difficulty = attributes.text(ATTRIBUTE_DIFFICULTY);
            // An ability without a difficulty is filed under Difficulty_Easy.
            entry.difficulty = difficulty != nullptr ? difficulty_from_name(difficulty) : Difficulty_Easy;
            record->abilities.push_back(entry);
        }
        entity_equipment.push_back(record);
    }
    return true;
}

// ---- Creature files

bool Database::load_enemies()
{
    // Kind 1 is what makes load_entity_file add the pets.
    return load_entity_file(ENEMIES_FILE, 1, "Unable to load enemies database", true);
}

bool Database::load_npcs()
{
    return load_entity_file(NPC_FILE, 2, "Unable to load NPC database", true);
}

bool Database::load_heroes()
{
    // Unlike the enemy and NPC loaders, this one passes false, so siblings with another element
    // name are skipped instead of being parsed as heroes.
    return load_entity_file(HERO_FILE, 0, "Unable to load hero database", false);
}

// Appends one definition for each element that parses and stamps it with kind: 0 for heroes, 1 for
// enemies and 2 for NPCs, while 3 is given to pets here. error_line is logged when the root
// element is missing, and every_sibling chooses how next_entry moves on.
bool Database::load_entity_file(const char* relative_path, int kind, const char* error_line, bool every_sibling)
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, relative_path))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement(ELEMENT_ENTITIES);
    if (root == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error, error_line);
        return false;
    }
    const bool enemies = kind == 1;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(ELEMENT_ENTITY); element != nullptr;
         element = next_entry(element, every_sibling, ELEMENT_ENTITY))
    {
        EntityDefinition* definition = parse_entity(element);
        // An element that gives no definition is skipped without ending the load, and no pet is
        // made for it.
        if (definition == nullptr)
            continue;
        definition->kind = kind;
        entities.push_back(definition);
        if (enemies)
        {
            // The pet the hero can tame from this enemy.
            EntityDefinition* pet = definition->copy();
            // The copy is a separate record, so changing its kind and name leaves the enemy as it
            // is. An enemy named "rat" is stored with kind 1 and followed directly by "pet_rat"
            // with kind 3.
            pet->kind = 3;
            pet->name = PET_PREFIX + definition->name;
            entities.push_back(pet);
        }
    }
    return true;
}
} // namespace Murkhollow
