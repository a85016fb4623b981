#include "game/data/Database.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ovConsole.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/FloorTheme.h"
#include "game/data/Localization.h"
#include "game/data/DamageType.h"
#include "game/world/DungeonProp.h"
#include "game/world/ObjectType.h"
#include "game/world/TileType.h"
#include "game/rules/StatIndex.h"
#include "engine/core/OperativeSystem.h"
#include "game/play/Difficulty.h"
#include "game/play/Profile.h"
#include "game/rules/Ability.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>

// Sections: helpers; life cycle; difficulty settings and stats files; creature files; shared readers; lookups;
// console command.

namespace Murkhollow
{
namespace
{
constexpr const char* DEFAULT_RESOURCE_ROOT = "GameResources";

// Files under the resource root.
constexpr const char* CONFIG_FILE = "database/database.xml";
constexpr const char* ENTITY_STATS_FILE = "database/entities_stats.entity";
constexpr const char* ENEMIES_FILE = "database/enemies.entity";
constexpr const char* NPC_FILE = "database/npc.entity";
constexpr const char* HERO_FILE = "database/hero.entity";
constexpr const char* FLOORS_FILE = "database/dungeon_floors.xml";
constexpr const char* ROOMS_FILE = "database/dungeon_rooms_db.xml";
constexpr const char* STATUS_EFFECTS_FILE = "database/status_effects_db.xml";
constexpr const char* ABILITIES_FILE = "database/abilities_db.xml";
constexpr const char* SKILLS_FILE = "database/skills_db.xml";
constexpr const char* ITEMS_FILE = "database/items_db.xml";
constexpr const char* OBJECTS_FILE = "database/objects_db.xml";
constexpr const char* EQUIPMENT_FILE = "database/equipment_db.xml";
constexpr const char* LANGUAGE_FOLDER = "database/lang/";
constexpr const char* DICTIONARY_FILE_PATTERN = "%s_dictionary_db.xml";

// Element and attribute names of the files.
constexpr const char* ELEMENT_CONFIGURATIONS = "configurations";
constexpr const char* ELEMENT_CONF = "conf";
constexpr const char* ELEMENT_ENTITY_STATS = "entity_stats";
constexpr const char* ELEMENT_STAT = "stat";
constexpr const char* ELEMENT_ENTITY_EQUIPMENT = "entity_equipment";
constexpr const char* ELEMENT_WEAPON = "weapon";
constexpr const char* ELEMENT_ABILITY = "ability";
constexpr const char* ELEMENT_ENTITIES = "entities";
constexpr const char* ELEMENT_ENTITY = "entity";
constexpr const char* ELEMENT_DESCRIPTION = "description";
constexpr const char* ELEMENT_VISUAL = "visual";
constexpr const char* ELEMENT_ANIM = "anim";
constexpr const char* ELEMENT_STATUS_EFFECT = "status_effect";
constexpr const char* ELEMENT_OPERATION = "operation";
constexpr const char* ELEMENT_FLOOR = "floor";
constexpr const char* ELEMENT_DUNGEON = "dungeon";
constexpr const char* ELEMENT_MONSTER = "monster";
constexpr const char* ELEMENT_ROOM = "room";
constexpr const char* ELEMENT_OBJECT = "object";
constexpr const char* ELEMENT_EFFECT = "effect";
constexpr const char* ELEMENT_SKILL = "skill";
constexpr const char* ELEMENT_ITEM = "item";
constexpr const char* ATTRIBUTE_NAME = "name";
constexpr const char* ATTRIBUTE_SHEET = "sheet";
constexpr const char* ATTRIBUTE_LABEL_NAME = "label_name";
constexpr const char* ATTRIBUTE_VALUE = "value";
constexpr const char* ATTRIBUTE_LEVEL = "level";
constexpr const char* ATTRIBUTE_DIFFICULTY = "difficulty";
constexpr const char* ATTRIBUTE_LABEL = "label";
constexpr const char* ATTRIBUTE_CENTER_OFF_X = "center_off_x";
constexpr const char* ATTRIBUTE_CENTER_OFF_Y = "center_off_y";
constexpr const char* ATTRIBUTE_FLY = "fly";
constexpr const char* ATTRIBUTE_BOSS = "boss";
constexpr const char* ATTRIBUTE_TYPE = "type";
constexpr const char* ATTRIBUTE_BANK = "bank";
constexpr const char* ATTRIBUTE_IMAGE = "image";
constexpr const char* ATTRIBUTE_ACTION = "action";
constexpr const char* ATTRIBUTE_PROB = "prob";
constexpr const char* ATTRIBUTE_CAST = "cast";
constexpr const char* ATTRIBUTE_AFFECT = "affect";
constexpr const char* ATTRIBUTE_WHEN = "when";
constexpr const char* ATTRIBUTE_OP = "op";
constexpr const char* ATTRIBUTE_AMOUNT = "amount";
constexpr const char* ATTRIBUTE_TURNS = "turns";

constexpr const char* PET_PREFIX = "pet_";
constexpr const char* COMMON_GROUP = "common";
constexpr const char* FALLBACK_MONSTER_STATS = "enemy_dif_01";
constexpr const char* SKIPPED_ITEM = "beer"; // an item the game no longer places
constexpr int MAX_ROOM_SIZE = 512;           // wider than any floor the generator makes

// The twelve settings in file order, with the field each one fills.
struct ConfigField
{
    const char* name;
    float DatabaseConfig::*field;
};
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

// Dungeons the dungeon choice never offers: they are started another way.
const char* const HIDDEN_DUNGEONS[] = {"custom", "arena", "debug_final_boss"};

// The "elements that follow" walk of the creature and settings files: the first element of the given name, then
// every following sibling element whatever its name.
const tinyxml2::XMLElement* next_entry(const tinyxml2::XMLElement* current, bool any_name, const char* name)
{
    return any_name ? current->NextSiblingElement() : current->NextSiblingElement(name);
}

// "cast" names who an operation or effect acts on: the target unless it says otherwise.
bool casts_on_target(const tinyxml2::XMLElement* element)
{
    const char* cast = element->Attribute(ATTRIBUTE_CAST);
    return cast == nullptr || std::strcmp(cast, "target") == 0;
}

// Copies the attribute's text into out when the element has the attribute; out keeps its value otherwise.
void read_text(const tinyxml2::XMLElement* element, const char* attribute, std::string& out)
{
    if (const char* text = element->Attribute(attribute))
        out = text;
}

// The leading number of the text, as a stream reads it; 0 when it starts with none.
float stream_number(const char* text)
{
    std::istringstream stream(text);
    float value = 0.0f;
    if (!(stream >> value))
        return 0.0f;
    return value;
}

// A chance as a whole percentage, truncated toward zero as single-precision arithmetic gives it. Values no
// percentage can hold (not a number, or beyond any sensible range) are cut to the range instead of overflowing.
std::int32_t percent_of(float chance)
{
    const float percent = chance * 100.0f;
    if (!(percent == percent))
        return 0;
    constexpr float LIMIT = 1.0e9f;
    return static_cast<std::int32_t>(std::clamp(percent, -LIMIT, LIMIT));
}

std::int32_t decoration_corner_from_name(const char* name)
{
    const char* const NAMES[] = {"all", "top_left", "top_right", "bottom_left", "bottom_right"};
    for (std::int32_t corner = 0; corner < static_cast<std::int32_t>(std::size(NAMES)); ++corner)
    {
        if (std::strcmp(name, NAMES[corner]) == 0)
            return corner;
    }
    return Corner_All;
}

// Whether a ";" list of platform tokens names the platform: "ps4" and "vita" name theirs; other tokens nothing.
bool names_platform(const char* list, int platform)
{
    std::istringstream tokens(list);
    std::string token;
    while (std::getline(tokens, token, ';'))
    {
        if ((token == "ps4" && platform == Orvane::PlatformType_PS4) ||
            (token == "vita" && platform == Orvane::PlatformType_PSVita))
            return true;
    }
    return false;
}

template <typename Record>
Record* first_named(const std::vector<Record*>& records, const std::string& name)
{
    for (Record* record : records)
    {
        if (record->name == name)
            return record;
    }
    return nullptr;
}

template <typename Record>
void delete_all(std::vector<Record*>& records)
{
    for (Record* record : records)
        delete record;
    records.clear();
}

template <typename Value>
void delete_all(std::map<std::string, Value*>& table)
{
    for (auto& entry : table)
        delete entry.second;
    table.clear();
}
} // namespace

std::string xml_element_text(const tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return "";
    const tinyxml2::XMLNode* first = element->FirstChild();
    if (first == nullptr || first->ToText() == nullptr)
        return "";
    return first->Value();
}

std::vector<FloorMonster>* Database::floor_monsters(const std::string& theme_name) const
{
    FloorTheme* theme = find_floor_theme(theme_name);
    return theme != nullptr ? &theme->monsters : nullptr;
}

EntityStats* find_monster_stats(const std::string& name, const FloorTheme* theme)
{
    if (theme == nullptr)
        return nullptr;
    for (const FloorMonster& monster : theme->monsters)
    {
        if (monster.name == name)
            return monster.stats;
    }
    return nullptr;
}

EntityEquipment* find_monster_equipment(const std::string& name, const FloorTheme* theme)
{
    if (theme == nullptr)
        return nullptr;
    for (const FloorMonster& monster : theme->monsters)
    {
        if (monster.name == name)
            return monster.equipment;
    }
    return nullptr;
}

Database* Database::instance = nullptr;

Database::Database()
{
    instance = this;
    load_all();
    if (Orvane::ovConsole::instance != nullptr)
        Orvane::ovConsole::instance->register_command(
            "db", "Access database commands", Orvane::ovConsole::CommandCallback(this, &Database::on_console_command));
}

Database::Database(EmptyTag)
{
    instance = this;
}

Database::~Database()
{
    if (instance == this)
    {
        instance = nullptr;
        // The console outlives the database and would call into a deleted object.
        if (Orvane::ovConsole::instance != nullptr)
            Orvane::ovConsole::instance->unregister_command("db");
    }
    clear_all();
}

void Database::load_all()
{
    clear_all();
    load_config(Profile::instance != nullptr ? Profile::instance->difficulty : Difficulty_Normal);
    load_entity_stats();
    load_floors();
    load_rooms();
    load_status_effects();
    load_abilities();
    load_skills();
    load_items();
    load_objects();
    load_equipment();
    load_dictionary();
    load_enemies();
    load_npcs();
    load_heroes();
}

void Database::clear_all()
{
    delete_all(entities);
    bosses.clear();
    delete_all(entity_stats);
    delete_all(entity_equipment);
    for (auto& entry : rooms_by_type)
        delete_all(entry.second);
    rooms_by_type.clear();
    delete_all(floor_themes);
    delete_all(decorations);
    decorations_by_theme.clear();
    delete_all(dungeons);
    delete_all(status_effects);
    for (auto& skills : class_skills)
        delete_all(skills);
    delete_all(abilities);
    delete_all(items);
    delete_all(objects);
    objects_by_group.clear();
    delete_all(equipment);
    weapons.clear();
    armors.clear();
    dictionary.clear();
}

bool Database::open_file(tinyxml2::XMLDocument& document, const char* relative_path)
{
    const std::string root = Orvane::ResourceManager::instance != nullptr
                                 ? Orvane::ResourceManager::instance->get_root_folder()
                                 : DEFAULT_RESOURCE_ROOT;
    reading_path = Orvane::join_path(root, relative_path);
    if (document.LoadFile(reading_path.c_str()) != tinyxml2::XML_SUCCESS)
    {
        Orvane::log_message(Orvane::LogLevel_Error, Orvane::format_string("Error parsing XML file %s: %s",
                                                                          reading_path.c_str(), document.ErrorName()));
        return false;
    }
    return true;
}

const char* Database::required_attribute(const tinyxml2::XMLElement* element, const char* attribute) const
{
    const char* value = element->Attribute(attribute);
    if (value == nullptr)
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Skipping <%s> without attribute '%s' in %s", element->Name(),
                                                  attribute, reading_path.c_str()));
    return value;
}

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
    if (section == nullptr)
        return true;
    for (const tinyxml2::XMLElement* entry = section->FirstChildElement(ELEMENT_CONF); entry != nullptr;
         entry = entry->NextSiblingElement())
    {
        const char* name = required_attribute(entry, ATTRIBUTE_NAME);
        if (name == nullptr)
            continue;
        const ConfigField* field = nullptr;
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
        const char* text = required_attribute(entry, ATTRIBUTE_VALUE);
        if (text == nullptr)
            continue;
        // The leading number of the text. One that does not start with a number (or is out of range) keeps the
        // setting's previous value: storing 0 would, for instance, make every level threshold 0.
        std::istringstream stream(text);
        float value = 0.0f;
        if (!(stream >> value))
        {
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("DB config '%s' has no number in '%s'", name, text));
            continue;
        }
        config.*(field->field) = value;
    }
    return true;
}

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
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(ELEMENT_ENTITY_STATS); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_ENTITY_STATS))
    {
        EntityStats* record = new EntityStats();
        const char* record_name = element->Attribute(ATTRIBUTE_NAME);
        record->name = record_name != nullptr ? record_name : "";
        for (const tinyxml2::XMLElement* stat = element->FirstChildElement(ELEMENT_STAT); stat != nullptr;
             stat = stat->NextSiblingElement())
        {
            const char* stat_name = required_attribute(stat, ATTRIBUTE_NAME);
            if (stat_name == nullptr)
                continue;
            const int index = stat_index_from_name(stat_name);
            if (!is_valid_stat(index))
            {
                Orvane::log_message(Orvane::LogLevel_Error, Orvane::format_string("Unknown stat %s in entity %s",
                                                                                  stat_name, record->name.c_str()));
                continue;
            }
            int value = 0;
            stat->QueryIntAttribute(ATTRIBUTE_VALUE, &value);
            record->stats[index] = value;
        }
        entity_stats.push_back(record);
    }

    const tinyxml2::XMLElement* equipment_root = document.FirstChildElement(ELEMENT_ENTITY_EQUIPMENT);
    if (equipment_root == nullptr)
        return true;
    for (const tinyxml2::XMLElement* element = equipment_root->FirstChildElement(ELEMENT_ENTITY_EQUIPMENT);
         element != nullptr; element = element->NextSiblingElement(ELEMENT_ENTITY_EQUIPMENT))
    {
        EntityEquipment* record = new EntityEquipment();
        const char* record_name = element->Attribute(ATTRIBUTE_NAME);
        record->name = record_name != nullptr ? record_name : "";
        for (const tinyxml2::XMLElement* weapon = element->FirstChildElement(ELEMENT_WEAPON); weapon != nullptr;
             weapon = weapon->NextSiblingElement(ELEMENT_WEAPON))
        {
            const char* weapon_name = required_attribute(weapon, ATTRIBUTE_NAME);
            if (weapon_name == nullptr)
                continue;
            EntityWeapon entry;
            entry.name = weapon_name;
            weapon->QueryIntAttribute(ATTRIBUTE_LEVEL, &entry.level); // level 1 when the file gives none
            record->weapons.push_back(entry);
        }
        for (const tinyxml2::XMLElement* ability = element->FirstChildElement(ELEMENT_ABILITY); ability != nullptr;
             ability = ability->NextSiblingElement(ELEMENT_ABILITY))
        {
            const char* ability_name = required_attribute(ability, ATTRIBUTE_NAME);
            if (ability_name == nullptr)
                continue;
            EntityAbility entry;
            entry.name = ability_name;
            const char* difficulty = ability->Attribute(ATTRIBUTE_DIFFICULTY);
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
    return load_entity_file(ENEMIES_FILE, 1, "Unable to load enemies database", true);
}

bool Database::load_npcs()
{
    return load_entity_file(NPC_FILE, 2, "Unable to load NPC database", true);
}

bool Database::load_heroes()
{
    return load_entity_file(HERO_FILE, 0, "Unable to load hero database", false);
}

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
        if (definition == nullptr)
            continue;
        definition->kind = kind;
        entities.push_back(definition);
        if (enemies)
        {
            // The pet the hero can tame from this enemy.
            EntityDefinition* pet = definition->copy();
            pet->kind = 3;
            pet->name = PET_PREFIX + definition->name;
            entities.push_back(pet);
        }
    }
    return true;
}

// ---- Floors and room templates

bool Database::load_floors()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, FLOORS_FILE))
        return false;
    // Every theme before the first dungeon, so that a dungeon may name a theme written after it.
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(ELEMENT_FLOOR); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_FLOOR))
    {
        FloorTheme* theme = parse_floor_theme(element);
        if (theme == nullptr)
            continue;
        floor_themes.push_back(theme);
        Orvane::log_message(Orvane::LogLevel_Info, "Loaded floor theme " + theme->name);
    }
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(ELEMENT_DUNGEON); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_DUNGEON))
        dungeons.push_back(parse_dungeon(element));
    return true;
}

FloorTheme* Database::parse_floor_theme(const tinyxml2::XMLElement* element)
{
    const char* name = required_attribute(element, ATTRIBUTE_NAME);
    const char* sheet = name != nullptr ? required_attribute(element, ATTRIBUTE_SHEET) : nullptr;
    if (sheet == nullptr)
        return nullptr;
    FloorTheme* theme = new FloorTheme();
    theme->name = name;
    theme->sheet = sheet;
    element->QueryIntAttribute("n_floor_tiles", &theme->n_floor_tiles);
    element->QueryIntAttribute("n_wall_top", &theme->n_wall_top);
    element->QueryIntAttribute("n_wall_side", &theme->n_wall_side);
    if (const char* weights = element->Attribute("floor_tiles_prob"))
    {
        // A piece that does not start with a number weighs 0: the list keeps one weight per tile image.
        std::istringstream pieces(weights);
        std::string piece;
        while (std::getline(pieces, piece, ';'))
            theme->floor_tiles_prob.push_back(stream_number(piece.c_str()));
    }
    element->QueryIntAttribute("monsters_count", &theme->monsters_count);

    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_MONSTER); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_MONSTER))
    {
        const char* monster_name = child->Attribute(ATTRIBUTE_NAME);
        if (monster_name == nullptr)
            continue;
        FloorMonster monster;
        monster.name = monster_name;
        child->QueryIntAttribute(ATTRIBUTE_PROB, &monster.prob);
        const char* stats_name = child->Attribute("entity_stats");
        monster.stats = stats_name != nullptr ? find_entity_stats(stats_name) : nullptr;
        if (monster.stats == nullptr)
        {
            Orvane::log_message(Orvane::LogLevel_Error,
                                Orvane::format_string("Could not find entity_stats for enemy %s, defaulting to %s",
                                                      monster_name, FALLBACK_MONSTER_STATS));
            monster.stats = find_entity_stats(FALLBACK_MONSTER_STATS);
        }
        if (const char* equipment_name = child->Attribute("entity_equipment"))
            monster.equipment = find_entity_equipment(equipment_name);
        theme->monsters.push_back(monster);
    }

    std::vector<FloorDecoration*> theme_decorations;
    if (const tinyxml2::XMLElement* list = element->FirstChildElement("decorations"))
    {
        for (const tinyxml2::XMLElement* child = list->FirstChildElement("decor"); child != nullptr;
             child = child->NextSiblingElement("decor"))
        {
            FloorDecoration* decoration = new FloorDecoration();
            if (const char* image = child->Attribute(ATTRIBUTE_IMAGE))
                decoration->image = image;
            decoration->name = decoration->image;
            if (const char* decoration_sheet = child->Attribute(ATTRIBUTE_SHEET))
                decoration->sheet = decoration_sheet;
            float chance = 0.9f;
            child->QueryFloatAttribute(ATTRIBUTE_PROB, &chance);
            decoration->prob = percent_of(chance);
            if (const char* corner = child->Attribute(ATTRIBUTE_TYPE))
                decoration->corner = decoration_corner_from_name(corner);
            decorations.push_back(decoration);
            theme_decorations.push_back(decoration);
        }
    }
    decorations_by_theme.emplace(theme->name, theme_decorations);
    return theme;
}

DungeonDefinition* Database::parse_dungeon(const tinyxml2::XMLElement* element) const
{
    DungeonDefinition* dungeon = new DungeonDefinition();
    read_text(element, ATTRIBUTE_NAME, dungeon->name);
    read_text(element, ATTRIBUTE_LABEL, dungeon->label);
    read_text(element, "final_boss_img", dungeon->final_boss_img);
    read_text(element, "final_boss_label", dungeon->final_boss_label);
    read_text(element, "final_room", dungeon->final_room);
    dungeon->story = xml_element_text(element->FirstChildElement("story"));
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_FLOOR); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_FLOOR))
    {
        DungeonFloor* floor = new DungeonFloor();
        if (const char* theme_name = child->Attribute(ATTRIBUTE_NAME))
            floor->theme = find_floor_theme(theme_name);
        child->QueryIntAttribute(ELEMENT_FLOOR, &floor->floor);
        child->QueryIntAttribute("monsters_level", &floor->monsters_level);
        dungeon->floors.push_back(floor);
    }
    return dungeon;
}

bool Database::load_rooms()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, ROOMS_FILE))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("rooms");
    if (root == nullptr)
        return true;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(ELEMENT_ROOM); element != nullptr;
         element = element->NextSiblingElement())
    {
        FloorRoomDescriptor* room = parse_room(element);
        if (room != nullptr)
            rooms_by_type[room->room_type].push_back(room);
    }
    return true;
}

FloorRoomDescriptor* Database::parse_room(const tinyxml2::XMLElement* element)
{
    const char* name = required_attribute(element, ATTRIBUTE_NAME);
    const char* width_text = name != nullptr ? required_attribute(element, "size_x") : nullptr;
    const char* height_text = width_text != nullptr ? required_attribute(element, "size_y") : nullptr;
    if (height_text == nullptr)
        return nullptr;
    int width = 0;
    int height = 0;
    element->QueryIntAttribute("size_x", &width);
    element->QueryIntAttribute("size_y", &height);
    // A template is a small hand-drawn room; a size beyond any floor is a broken file, not a room to allocate.
    if (width < 0 || height < 0 || width > MAX_ROOM_SIZE || height > MAX_ROOM_SIZE)
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Skipping room %s of size %i x %i in %s: at most %i x %i", name,
                                                  width, height, reading_path.c_str(), MAX_ROOM_SIZE, MAX_ROOM_SIZE));
        return nullptr;
    }
    FloorRoomDescriptor* room = new FloorRoomDescriptor();
    room->name = name;
    room->size = Orvane::Vector2<int>(width, height);
    element->QueryFloatAttribute("probability", &room->probability);
    const char* type = element->Attribute(ATTRIBUTE_TYPE);
    room->set_room_type(type != nullptr ? type : "regular");

    // Cells no row reaches are walls; rows and characters beyond the size are cut off.
    FloorCell wall;
    wall.type = Tile_Wall;
    room->grid.assign(static_cast<size_t>(width), std::vector<FloorCell>(static_cast<size_t>(height), wall));
    int row = 0;
    for (const tinyxml2::XMLElement* data = element->FirstChildElement("data"); data != nullptr && row < height;
         data = data->NextSiblingElement("data"))
    {
        const char* value = required_attribute(data, ATTRIBUTE_VALUE);
        if (value == nullptr)
            continue;
        for (int column = 0; column < width && value[column] != '\0'; ++column)
            room->grid[static_cast<size_t>(column)][static_cast<size_t>(row)].type =
                tile_type_from_letter(value[column]);
        ++row;
    }

    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_OBJECT); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_OBJECT))
    {
        const char* object_name = required_attribute(child, ATTRIBUTE_NAME);
        const char* object_type = object_name != nullptr ? required_attribute(child, ATTRIBUTE_TYPE) : nullptr;
        if (object_type == nullptr)
            continue;
        DungeonProp* prop = new DungeonProp(object_type_from_name(object_type), object_name);
        child->QueryIntAttribute("tx", &prop->tile.x);
        child->QueryIntAttribute("ty", &prop->tile.y);
        for (const tinyxml2::XMLElement* property = child->FirstChildElement("property"); property != nullptr;
             property = property->NextSiblingElement("property"))
        {
            const char* key = required_attribute(property, ATTRIBUTE_NAME);
            const char* value = key != nullptr ? required_attribute(property, ATTRIBUTE_VALUE) : nullptr;
            if (value != nullptr)
                prop->add(key, value);
        }
        room->props.push_back(prop);
    }
    return room;
}

// ---- Status effects, abilities and skills

bool Database::load_status_effects()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, STATUS_EFFECTS_FILE))
        return false;
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(ELEMENT_EFFECT); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_EFFECT))
    {
        const char* name = required_attribute(element, ATTRIBUTE_NAME);
        const char* turns = name != nullptr ? required_attribute(element, ATTRIBUTE_TURNS) : nullptr;
        if (turns == nullptr)
            continue;
        if (status_effects.count(name) != 0)
            continue; // the first effect of a name stays
        StatusEffect* effect = new StatusEffect();
        effect->name = name;
        const char* label = element->Attribute(ATTRIBUTE_LABEL);
        effect->label = translated(label != nullptr ? label : "");
        read_text(element, ATTRIBUTE_IMAGE, effect->image);
        read_text(element, ATTRIBUTE_SHEET, effect->sheet);
        element->QueryIntAttribute("max_stacked", &effect->max_stacked);
        if (std::strcmp(turns, "permanent") == 0)
        {
            effect->permanent = true;
        }
        else
        {
            // The leading number; a text without one keeps a single turn.
            std::istringstream stream(turns);
            int count = 0;
            if (stream >> count)
                effect->turns = count;
        }
        element->QueryIntAttribute("cooldown", &effect->cooldown);
        element->QueryBoolAttribute("restrict_movement", &effect->restrict_movement);
        element->QueryBoolAttribute("restrict_combat", &effect->restrict_combat);
        effect->description = translated(xml_element_text(element->FirstChildElement(ELEMENT_DESCRIPTION)));
        parse_operations(element, *effect);
        effect->show_icon = true;
        status_effects.emplace(effect->name, effect);
    }
    return true;
}

bool Database::load_abilities()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, ABILITIES_FILE))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("abilities");
    if (root == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Could not find any abilities in %s", reading_path.c_str()));
        return false;
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(ELEMENT_ABILITY); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_ABILITY))
    {
        Ability* ability = parse_ability(element);
        if (ability == nullptr)
            continue;
        if (!abilities.emplace(ability->name, ability).second)
            delete ability; // the first ability of a name stays
    }
    return true;
}

Ability* Database::parse_ability(const tinyxml2::XMLElement* element)
{
    const char* name = required_attribute(element, ATTRIBUTE_NAME);
    const char* type = name != nullptr ? required_attribute(element, ATTRIBUTE_TYPE) : nullptr;
    if (type == nullptr)
        return nullptr;
    Ability* ability = nullptr;
    Ability_Active* active = nullptr;
    if (std::strcmp(type, "passive") == 0)
    {
        ability = new Ability_Passive();
    }
    else if (std::strcmp(type, "attack") == 0)
    {
        active = new Ability_Attack();
        ability = active;
    }
    else if (std::strcmp(type, "spell") == 0)
    {
        active = new Spell();
        ability = active;
        element->QueryFloatAttribute("power", &active->power);
    }
    else
    {
        Orvane::log_message(Orvane::LogLevel_Error, Orvane::format_string("Unknown ability type \"%s\"", type));
        ability = new Ability_Passive();
    }
    ability->name = name;
    read_text(element, ATTRIBUTE_SHEET, ability->sheet);
    read_text(element, ATTRIBUTE_IMAGE, ability->image);
    const char* label = element->Attribute(ATTRIBUTE_LABEL);
    ability->label = translated(label != nullptr ? label : "");
    int avoid_caster = 0;
    element->QueryIntAttribute("avoid_caster", &avoid_caster);
    ability->avoid_caster = avoid_caster == 1;
    element->QueryIntAttribute("cooldown", &ability->cooldown);
    ability->description = translated(xml_element_text(element->FirstChildElement(ELEMENT_DESCRIPTION)));
    if (const tinyxml2::XMLElement* multiplier = element->FirstChildElement("damage_multiplier"))
        multiplier->QueryFloatAttribute(ATTRIBUTE_VALUE, &ability->damage_multiplier);
    if (const tinyxml2::XMLElement* on_use = element->FirstChildElement("on_use"))
    {
        if (const char* damage_type = on_use->Attribute("damage_type"))
            ability->damage_type = damage_type_from_name(damage_type);
    }
    parse_operations(element, *ability);
    parse_status_effect_refs(element, ability->status_effects);
    if (active == nullptr)
        return ability;

    element->QueryIntAttribute("radius_x", &active->area.x);
    element->QueryIntAttribute("radius_y", &active->area.y);
    bool flag = false;
    if (element->QueryBoolAttribute("cast_ground", &flag) == tinyxml2::XML_SUCCESS)
        active->cast_rule = flag ? CastRule_Ground : CastRule_Target;
    element->QueryBoolAttribute("cast_distant", &active->cast_distant);
    // Read after cast_ground, so it has the last word.
    if (element->QueryBoolAttribute("cast_self", &flag) == tinyxml2::XML_SUCCESS)
        active->cast_rule = flag ? CastRule_Self : CastRule_Target;
    element->QueryIntAttribute("mana_cost", &active->mana_cost);
    const tinyxml2::XMLElement* visual = element->FirstChildElement(ELEMENT_VISUAL);
    const char* visual_type = visual != nullptr ? required_attribute(visual, ATTRIBUTE_TYPE) : nullptr;
    if (visual_type == nullptr)
        return ability;
    if (std::strcmp(visual_type, "ps") == 0)
    {
        active->visual_kind = AbilityVisual_Particles;
        read_text(visual, ELEMENT_ANIM, active->visual_name);
    }
    else if (std::strcmp(visual_type, "sprite_anim") == 0)
    {
        active->visual_kind = AbilityVisual_SpriteAnim;
        read_text(visual, ELEMENT_ANIM, active->visual_name);
        read_text(visual, ATTRIBUTE_BANK, active->visual_bank);
    }
    else if (std::strcmp(visual_type, "sprite") == 0)
    {
        active->visual_kind = AbilityVisual_Sprite;
        read_text(visual, ATTRIBUTE_IMAGE, active->visual_name);
        read_text(visual, ATTRIBUTE_BANK, active->visual_bank);
    }
    const char* type_cast = visual->Attribute("type_cast");
    active->thrown = type_cast != nullptr && std::strcmp(type_cast, "throw") == 0;
    read_text(visual, "fx", active->fx);
    visual->QueryFloatAttribute("scale", &active->scale);
    return ability;
}

bool Database::load_skills()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, SKILLS_FILE))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("skills");
    if (root == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Could not find any skills in %s", reading_path.c_str()));
        return false;
    }
    for (int hero_class = 0; hero_class < HERO_CLASS_COUNT; ++hero_class)
    {
        const tinyxml2::XMLElement* group = root->FirstChildElement(hero_class_name(hero_class).c_str());
        if (group == nullptr)
            continue;
        for (const tinyxml2::XMLElement* element = group->FirstChildElement(ELEMENT_SKILL); element != nullptr;
             element = element->NextSiblingElement(ELEMENT_SKILL))
        {
            Skill* skill = parse_skill(element, hero_class);
            if (skill != nullptr && !class_skills[static_cast<size_t>(hero_class)].emplace(skill->name, skill).second)
                delete skill; // the first skill of a name within the class stays
        }
    }
    return true;
}

Skill* Database::parse_skill(const tinyxml2::XMLElement* element, int hero_class)
{
    const char* name = required_attribute(element, ATTRIBUTE_NAME);
    if (name == nullptr)
        return nullptr;
    Skill* skill = new Skill(name, hero_class);
    read_text(element, ATTRIBUTE_SHEET, skill->sheet);
    read_text(element, ATTRIBUTE_IMAGE, skill->image);
    if (const char* label = element->Attribute(ATTRIBUTE_LABEL))
        skill->label = translated(label);
    skill->description = translated(xml_element_text(element->FirstChildElement(ELEMENT_DESCRIPTION)));
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_STAT); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_STAT))
    {
        Skill::Bonus bonus;
        const char* stat = child->Attribute(ATTRIBUTE_TYPE);
        bonus.type = stat_index_from_name(stat != nullptr ? stat : "");
        child->QueryIntAttribute(ATTRIBUTE_VALUE, &bonus.value);
        skill->stat_bonuses.push_back(bonus);
    }
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_ABILITY); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_ABILITY))
    {
        if (const char* ability = required_attribute(child, ATTRIBUTE_TYPE))
            skill->granted_abilities.push_back(ability);
    }
    for (const tinyxml2::XMLElement* child = element->FirstChildElement("damage"); child != nullptr;
         child = child->NextSiblingElement("damage"))
    {
        const char* kind = required_attribute(child, "dm_type");
        if (kind == nullptr)
            continue;
        Skill::Bonus bonus; // a bonus without value adds nothing
        child->QueryIntAttribute(ATTRIBUTE_TYPE, &bonus.type);
        child->QueryIntAttribute(ATTRIBUTE_VALUE, &bonus.value);
        (std::strcmp(kind, "damage") == 0 ? skill->damage_bonuses : skill->other_bonuses).push_back(bonus);
    }
    return skill;
}

// ---- Items, map objects and equipment

bool Database::load_items()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, ITEMS_FILE))
        return false;
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(ELEMENT_ITEM); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_ITEM))
    {
        const char* name = required_attribute(element, ATTRIBUTE_NAME);
        if (name == nullptr || std::strcmp(name, SKIPPED_ITEM) == 0)
            continue;
        ItemDefinition* item = new ItemDefinition();
        item->name = name;
        element->QueryIntAttribute("item_lvl", &item->item_lvl);
        read_text(element, ATTRIBUTE_SHEET, item->sheet);
        read_text(element, ATTRIBUTE_IMAGE, item->image);
        read_text(element, ATTRIBUTE_LABEL_NAME, item->label);
        if (const char* type = element->Attribute(ATTRIBUTE_TYPE))
            item->item_type = Item::type_from_name(type);
        int cost = 15;
        element->QueryIntAttribute("cost", &cost);
        item->cost = Gold(cost);
        element->QueryFloatAttribute(ATTRIBUTE_PROB, &item->prob);
        if (item->item_type == ItemType_Money)
            item->prob = 0.0f; // gold is placed by its own rules, never chosen as a random item
        int stackable = 0;
        element->QueryIntAttribute("stackable", &stackable);
        item->stackable = stackable == 1;
        bool throw_able = false;
        if (element->QueryBoolAttribute("throw_able", &throw_able) == tinyxml2::XML_SUCCESS && throw_able)
        {
            item->throw_able = true;
            element->QueryBoolAttribute("throw_ground", &item->throw_ground);
        }
        item->description = xml_element_text(element->FirstChildElement(ELEMENT_DESCRIPTION));
        parse_operations(element, item->operations);
        parse_status_effect_refs(element, item->effects);
        items.push_back(item);
    }
    return true;
}

bool Database::load_objects()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, OBJECTS_FILE))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("objects");
    if (root == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Could not find <objects> in %s", reading_path.c_str()));
        return false;
    }
    for (const tinyxml2::XMLElement* group = root->FirstChildElement(); group != nullptr;
         group = group->NextSiblingElement())
    {
        std::vector<ObjectDefinition*>& group_list = objects_by_group[group->Name()];
        for (const tinyxml2::XMLElement* element = group->FirstChildElement(ELEMENT_OBJECT); element != nullptr;
             element = element->NextSiblingElement(ELEMENT_OBJECT))
        {
            const char* name = required_attribute(element, ATTRIBUTE_NAME);
            const char* sheet = name != nullptr ? required_attribute(element, ATTRIBUTE_SHEET) : nullptr;
            if (sheet == nullptr)
                continue;
            ObjectDefinition* object = new ObjectDefinition();
            object->name = name;
            const char* label = element->Attribute(ATTRIBUTE_LABEL_NAME);
            object->label = label != nullptr ? label : "Unknown Object";
            object->description = xml_element_text(element->FirstChildElement(ELEMENT_DESCRIPTION));
            int flag = 0;
            element->QueryIntAttribute(ELEMENT_ANIM, &flag);
            object->anim = flag == 1;
            object->sheet = sheet;
            element->QueryIntAttribute("sx", &object->tile_size.x);
            element->QueryIntAttribute("sy", &object->tile_size.y);
            element->QueryFloatAttribute(ATTRIBUTE_PROB, &object->prob);
            flag = 0;
            element->QueryIntAttribute("walkable", &flag);
            object->walkable = flag != 0;
            read_text(element, "img", object->image);
            if (const char* type = element->Attribute(ATTRIBUTE_TYPE))
                object->type = object_type_from_name(type);
            parse_props(element, "prop", *object);
            objects.push_back(object);
            group_list.push_back(object);
        }
    }
    return true;
}

bool Database::load_equipment()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, EQUIPMENT_FILE))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("equipment");
    if (root == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error, "Unable to load equipment DB, cant find <equipment> tag");
        return false;
    }
    struct Pass
    {
        const char* group;
        const char* entry;
        int kind;
    };
    const Pass passes[] = {{"weapons", ELEMENT_WEAPON, EquipmentKind_Weapon}, {"armors", "armor", EquipmentKind_Armor}};
    for (const Pass& pass : passes)
    {
        const tinyxml2::XMLElement* group = root->FirstChildElement(pass.group);
        if (group == nullptr)
        {
            Orvane::log_message(Orvane::LogLevel_Error, Orvane::format_string("Could not find any tag %s", pass.group));
            continue;
        }
        for (const tinyxml2::XMLElement* element = group->FirstChildElement(pass.entry); element != nullptr;
             element = element->NextSiblingElement(pass.entry))
        {
            EquipmentDefinition* definition = parse_equipment(element, pass.kind);
            if (definition == nullptr)
                continue;
            equipment.push_back(definition);
            (pass.kind == EquipmentKind_Weapon ? weapons : armors).push_back(definition);
        }
    }
    return true;
}

EquipmentDefinition* Database::parse_equipment(const tinyxml2::XMLElement* element, int kind)
{
    const char* name = required_attribute(element, ATTRIBUTE_NAME);
    if (name == nullptr)
        return nullptr;
    EquipmentDefinition* definition = new EquipmentDefinition();
    definition->kind = kind;
    definition->name = name;
    element->QueryIntAttribute("item_lvl", &definition->item_lvl);
    read_text(element, ATTRIBUTE_SHEET, definition->sheet);
    read_text(element, ATTRIBUTE_IMAGE, definition->image);
    read_text(element, ATTRIBUTE_LABEL_NAME, definition->label);
    int stackable = 0;
    element->QueryIntAttribute("stackable", &stackable);
    definition->stackable = stackable == 1;
    int cost = 15;
    element->QueryIntAttribute("cost", &cost);
    definition->cost = Gold(cost);
    const char* type = element->Attribute(ATTRIBUTE_TYPE);
    if (kind == EquipmentKind_Armor)
    {
        definition->armor_type = type != nullptr ? armor_type_from_name(type) : ArmorType_BodyArmor;
    }
    else
    {
        definition->weapon_type = type != nullptr ? weapon_type_from_name(type) : WeaponType_Sword;
        const char* category = element->Attribute("category");
        if (definition->weapon_type == WeaponType_Throw)
            definition->weapon_category = WeaponCategory_Ranged;
        else if (category != nullptr)
            definition->weapon_category = weapon_category_from_name(category);
    }
    definition->description = xml_element_text(element->FirstChildElement(ELEMENT_DESCRIPTION));
    parse_operations(element, definition->operations);
    parse_props(element, "prop", *definition);
    return definition;
}

void Database::parse_props(const tinyxml2::XMLElement* element, const char* child_name, ObjectDefinition& out)
{
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(child_name); child != nullptr;
         child = child->NextSiblingElement(child_name))
    {
        const char* key = required_attribute(child, ATTRIBUTE_NAME);
        const char* value = key != nullptr ? required_attribute(child, ATTRIBUTE_VALUE) : nullptr;
        if (value == nullptr)
            continue;
        out.prop_names.push_back(key);
        out.prop_values.push_back(value);
    }
}

// ---- Dialogue dictionary

bool Database::load_dictionary()
{
    dictionary.clear();
    const std::string language = Localization::instance != nullptr ? Localization::instance->current_language() : "";
    const std::string relative_path =
        std::string(LANGUAGE_FOLDER) + Orvane::format_string(DICTIONARY_FILE_PATTERN, language.c_str());
    tinyxml2::XMLDocument document;
    if (!open_file(document, relative_path.c_str()))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("dialogs");
    if (root == nullptr)
        return true;
    const int platform =
        Orvane::OperativeSystem::instance != nullptr ? Orvane::OperativeSystem::instance->get_type() : 0;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("sentence"); element != nullptr;
         element = element->NextSiblingElement("sentence"))
    {
        const char* id = required_attribute(element, "id");
        if (id == nullptr)
            continue;
        bool keep = true;
        if (const char* exception = element->Attribute("exception"))
            keep = !names_platform(exception, platform);
        if (const char* only = element->Attribute("only"))
            keep = names_platform(only, platform);
        const tinyxml2::XMLNode* first = element->FirstChild();
        if (!keep || first == nullptr || first->ToText() == nullptr)
            continue;
        const char* text = first->Value();
        if (text[0] == '\0')
        {
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("Empty sentence found at idx:'%s'", id));
            continue;
        }
        dictionary[id].push_back(text);
    }
    return true;
}

// ---- Shared readers

EntityDefinition* Database::parse_entity(const tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return nullptr;
    const char* name = required_attribute(element, ATTRIBUTE_NAME);
    if (name == nullptr)
        return nullptr;
    EntityDefinition* definition = new EntityDefinition();
    definition->name = name;
    if (const char* label = element->Attribute(ATTRIBUTE_LABEL))
        definition->label = label;
    if (const tinyxml2::XMLElement* description = element->FirstChildElement(ELEMENT_DESCRIPTION))
        definition->description = xml_element_text(description);
    element->QueryFloatAttribute(ATTRIBUTE_CENTER_OFF_X, &definition->center_offset.x);
    element->QueryFloatAttribute(ATTRIBUTE_CENTER_OFF_Y, &definition->center_offset.y);
    element->QueryBoolAttribute(ATTRIBUTE_FLY, &definition->fly);
    int boss = 0;
    if (element->QueryIntAttribute(ATTRIBUTE_BOSS, &boss) == tinyxml2::XML_SUCCESS && boss == 1)
        bosses.push_back(definition->name);

    const tinyxml2::XMLElement* visual = element->FirstChildElement(ELEMENT_VISUAL);
    if (visual == nullptr)
        return definition;
    for (const tinyxml2::XMLElement* anim = visual->FirstChildElement(ELEMENT_ANIM); anim != nullptr;
         anim = anim->NextSiblingElement())
    {
        const char* type = required_attribute(anim, ATTRIBUTE_TYPE);
        const char* bank = type != nullptr ? required_attribute(anim, ATTRIBUTE_BANK) : nullptr;
        const char* image = bank != nullptr ? required_attribute(anim, ATTRIBUTE_IMAGE) : nullptr;
        const char* action = image != nullptr ? required_attribute(anim, ATTRIBUTE_ACTION) : nullptr;
        if (action == nullptr)
            continue;
        EntityAnim* entry = new EntityAnim();
        entry->is_animation = std::strcmp(type, "anim") == 0;
        entry->bank = bank;
        entry->image = image;
        entry->action = action;
        definition->anims.push_back(entry);
    }
    return definition;
}

void Database::parse_status_effect_refs(const tinyxml2::XMLElement* element, std::vector<StatusEffectRef>& out)
{
    if (element == nullptr)
        return;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_STATUS_EFFECT); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_STATUS_EFFECT))
    {
        const char* name = required_attribute(child, ATTRIBUTE_NAME);
        if (name == nullptr)
            continue;
        StatusEffect* effect = find_status_effect(name);
        if (effect == nullptr)
        {
            Orvane::log_message(Orvane::LogLevel_Error, Orvane::format_string("Unable to find status_effect %s", name));
            continue;
        }
        StatusEffectRef entry;
        entry.effect = effect;
        child->QueryFloatAttribute(ATTRIBUTE_PROB, &entry.chance);
        entry.on_target = casts_on_target(child);
        out.push_back(entry);
    }
}

void Database::parse_operations(const tinyxml2::XMLElement* element, StatusOperations& out)
{
    if (element == nullptr)
        return;
    // An operation without affect (or op) repeats the previous operation's of the same parent.
    std::string affect;
    int kind = Modifier_Add;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_OPERATION); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_OPERATION))
    {
        if (const char* text = child->Attribute(ATTRIBUTE_AFFECT))
            affect = text;
        const char* when = child->Attribute(ATTRIBUTE_WHEN);
        const char* op = child->Attribute(ATTRIBUTE_OP);
        if (op == nullptr || std::strcmp(op, "add") == 0)
        {
            kind = Modifier_Add;
        }
        else if (std::strcmp(op, "mult") == 0)
        {
            kind = Modifier_Multiply;
        }
        else
        {
            // The kind of the operation before; the first of a parent has none, and adds.
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("Unknown operation op '%s' in %s, using %s", op,
                                                      reading_path.c_str(),
                                                      kind == Modifier_Multiply ? "mult" : "add"));
        }
        StatusOperation* operation = out.add_operation(when != nullptr ? when : "start");
        operation->set_stat_name(affect);
        operation->kind = kind;
        child->QueryFloatAttribute(ATTRIBUTE_AMOUNT, &operation->amount);
        operation->on_target = casts_on_target(child);
        child->QueryIntAttribute(ATTRIBUTE_TURNS, &operation->turns);
    }
}

// ---- Lookups

EntityDefinition* Database::find_entity(const std::string& name) const
{
    return first_named(entities, name);
}

EntityStats* Database::find_entity_stats(const std::string& name) const
{
    return first_named(entity_stats, name);
}

EntityEquipment* Database::find_entity_equipment(const std::string& name) const
{
    return first_named(entity_equipment, name);
}

int Database::boss_count() const
{
    return static_cast<int>(bosses.size());
}

std::string Database::boss_name(int index) const
{
    if (index < 0 || index >= boss_count())
        return "";
    return bosses[static_cast<size_t>(index)];
}

int Database::enemy_visual_count() const
{
    return boss_count();
}

std::string Database::enemy_visual_name(int index) const
{
    return boss_name(index);
}

ItemDefinition* Database::find_item_def(const std::string& name) const
{
    return first_named(items, name);
}

std::vector<ItemDefinition*> Database::item_defs_up_to_level(int level) const
{
    std::vector<ItemDefinition*> found;
    for (ItemDefinition* item : items)
    {
        if (static_cast<std::int64_t>(item->item_lvl) <= static_cast<std::int64_t>(level) + 1)
            found.push_back(item);
    }
    return found;
}

std::vector<ItemDefinition*> Database::quest_item_defs() const
{
    std::vector<ItemDefinition*> found;
    for (ItemDefinition* item : items)
    {
        if (item->item_type == ItemType_Quest)
            found.push_back(item);
    }
    return found;
}

std::vector<EquipmentDefinition*> Database::weapon_defs_for_class(int hero_class) const
{
    std::vector<EquipmentDefinition*> found;
    for (EquipmentDefinition* weapon : weapons)
    {
        bool usable = false;
        switch (weapon->weapon_type)
        {
        case WeaponType_Mace:
            usable = hero_class == HeroClass_Warrior || hero_class == HeroClass_Tombstepper;
            break;
        case WeaponType_Staff:
            usable = hero_class == HeroClass_Wizard || hero_class == HeroClass_Shaman;
            break;
        case WeaponType_Bow:
        case WeaponType_Throw:
            usable = hero_class == HeroClass_Assassin;
            break;
        default: // swords and any other type
            usable = hero_class == HeroClass_Warrior || hero_class == HeroClass_Shaman ||
                     hero_class == HeroClass_Tombstepper;
            break;
        }
        if (usable)
            found.push_back(weapon);
    }
    return found;
}

EquipmentDefinition* Database::find_equipment_def(const std::string& name) const
{
    return first_named(equipment, name);
}

ObjectDefinition* Database::find_object_def(const std::string& name) const
{
    return first_named(objects, name);
}

std::vector<ObjectDefinition*> Database::object_defs_for_group(const std::string& group) const
{
    std::vector<ObjectDefinition*> found;
    const auto own = objects_by_group.find(group);
    if (own != objects_by_group.end())
        found = own->second;
    const auto common = objects_by_group.find(COMMON_GROUP);
    if (common != objects_by_group.end())
        found.insert(found.end(), common->second.begin(), common->second.end());
    return found;
}

FloorRoomDescriptor* Database::find_room(int room_type, const std::string& name)
{
    return first_named(rooms_by_type[room_type], name);
}

std::vector<DungeonDefinition*> Database::selectable_dungeons() const
{
    std::vector<DungeonDefinition*> found;
    for (DungeonDefinition* dungeon : dungeons)
    {
        bool hidden = false;
        for (const char* name : HIDDEN_DUNGEONS)
            hidden = hidden || dungeon->name == name;
        if (!hidden)
            found.push_back(dungeon);
    }
    return found;
}

DungeonDefinition* Database::find_dungeon(const std::string& name) const
{
    return first_named(dungeons, name);
}

DungeonFloor* Database::find_dungeon_floor(const std::string& dungeon_name, int floor) const
{
    const DungeonDefinition* dungeon = find_dungeon(dungeon_name);
    if (dungeon == nullptr)
        return nullptr;
    for (DungeonFloor* entry : dungeon->floors)
    {
        if (entry->floor == floor)
            return entry;
    }
    return nullptr;
}

std::vector<FloorDecoration*> Database::decorations_for_theme(const std::string& theme_name) const
{
    const auto found = decorations_by_theme.find(theme_name);
    return found != decorations_by_theme.end() ? found->second : std::vector<FloorDecoration*>();
}

FloorDecoration* Database::find_decoration(const std::string& name) const
{
    return first_named(decorations, name);
}

FloorTheme* Database::find_floor_theme(const std::string& name) const
{
    return first_named(floor_themes, name);
}

std::string Database::random_sentence(const std::string& id) const
{
    const auto found = dictionary.find(id);
    if (found == dictionary.end() || found->second.empty())
        return "";
    const std::vector<std::string>& variants = found->second;
    const int pick = Orvane::random_int(0, static_cast<int>(variants.size()) - 1);
    return variants[static_cast<size_t>(pick)];
}

StatusEffect* Database::find_status_effect(const std::string& name) const
{
    const auto found = status_effects.find(name);
    return found != status_effects.end() ? found->second : nullptr;
}

Ability* Database::find_ability(const std::string& name) const
{
    const auto found = abilities.find(name);
    return found != abilities.end() ? found->second : nullptr;
}

Skill* Database::find_skill(const std::string& name) const
{
    for (const auto& skills : class_skills)
    {
        const auto found = skills.find(name);
        if (found != skills.end())
            return found->second;
    }
    return nullptr;
}

std::vector<Skill*> Database::unlearned_class_skills(const Hero* hero) const
{
    std::vector<Skill*> found;
    if (hero == nullptr || hero->hero_class < 0 || hero->hero_class >= static_cast<int>(class_skills.size()))
        return found;
    for (const auto& entry : class_skills[hero->hero_class])
    {
        if (!hero->has_skill(entry.second))
            found.push_back(entry.second);
    }
    return found;
}

// ---- Console command

void Database::on_console_command(std::vector<std::string>& words)
{
    if (words.empty())
    {
        Orvane::log_message(Orvane::LogLevel_Error, "Wrong parameters count, use db help for list");
        return;
    }
    if (words[0] == "help")
    {
        // "export" has never had a handler; the line stays as players of the console know it.
        Orvane::log_message(Orvane::LogLevel_Error, "export - export DB to file for easy reading");
        Orvane::log_message(Orvane::LogLevel_Error, "list - list everything in database");
    }
    else if (words[0] == "list")
    {
        list_tables();
    }
}

void Database::list_tables() const
{
    using Orvane::format_string;
    using Orvane::log_message;
    log_message(Orvane::LogLevel_Heading, "--DATABASE--");
    log_message(Orvane::LogLevel_Heading, format_string("Entity count: %i", static_cast<int>(entities.size())));
    for (const EntityDefinition* entity : entities)
        log_message(Orvane::LogLevel_Info, format_string("Entity: %s", entity->name.c_str()));
    size_t rooms = 0;
    for (const auto& entry : rooms_by_type)
        rooms += entry.second.size();
    log_message(Orvane::LogLevel_Heading, format_string("Rooms: %i", static_cast<int>(rooms)));
    log_message(Orvane::LogLevel_Heading, format_string("Floors: %i", static_cast<int>(floor_themes.size())));
    for (const FloorTheme* theme : floor_themes)
        log_message(Orvane::LogLevel_Info, format_string("%s", theme->name.c_str()));
    log_message(Orvane::LogLevel_Heading,
                format_string("Status Effects count: %i", static_cast<int>(status_effects.size())));
    for (const auto& entry : status_effects)
        log_message(Orvane::LogLevel_Info, format_string("Status Effect %s", entry.first.c_str()));
    log_message(Orvane::LogLevel_Heading, format_string("Abilities count: %i", static_cast<int>(abilities.size())));
    for (const auto& entry : abilities)
        log_message(Orvane::LogLevel_Info, format_string("Ability: %s", entry.first.c_str()));
    log_message(Orvane::LogLevel_Heading, "-- Skills --");
    for (int hero_class = 0; hero_class < static_cast<int>(class_skills.size()); ++hero_class)
    {
        const auto& skills = class_skills[hero_class];
        log_message(Orvane::LogLevel_Info, format_string("Skills %s: %i", hero_class_name(hero_class).c_str(),
                                                         static_cast<int>(skills.size())));
        for (const auto& entry : skills)
            log_message(Orvane::LogLevel_Info, format_string("Skill: %s", entry.first.c_str()));
    }
    log_message(Orvane::LogLevel_Heading, format_string("Items count: %i", static_cast<int>(items.size())));
    for (const ItemDefinition* item : items)
        log_message(Orvane::LogLevel_Info, format_string("Item: %s", item->name.c_str()));
    log_message(Orvane::LogLevel_Heading, format_string("Objects count: %i", static_cast<int>(objects.size())));
    for (const ObjectDefinition* object : objects)
        log_message(Orvane::LogLevel_Info, format_string("Object: %s", object->name.c_str()));
}
} // namespace Murkhollow
