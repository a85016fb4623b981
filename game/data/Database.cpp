/*
 * Owns the game's loaded definitions and answers lookups in them. Constructing the database
 * publishes it as the instance and runs the loaders in a fixed order; the readers shared between
 * content files turn XML elements into records, and the lookups then hand out plain pointers to
 * those records. Some records stand in several tables at once, so each is deleted through one
 * owning table while the side lists and indexes are merely cleared. open_file remembers the path
 * being read and the readers quote it in their warnings, so a document has to be opened before its
 * elements are parsed.
 */
#include "game/data/Database.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ovConsole.h"
#include "game/data/DatabaseFiles.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/FloorTheme.h"
#include "game/data/RunRecord.h"
#include "game/rules/Ability.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"

#include <tinyxml2.h>

#include <cstring>

// Sections: helpers; life cycle; shared readers; lookups; console command. The readers of each group of files
// stand in Database*.cpp files of their own.

namespace Murkhollow
{
using namespace DatabaseFiles;

namespace
{
constexpr const char* DEFAULT_RESOURCE_ROOT = "GameResources";
constexpr const char* COMMON_GROUP = "common";

// Dungeons the dungeon choice never offers: they are started another way.
const char* const HIDDEN_DUNGEONS[] = {"custom", "arena", "debug_final_boss"};

// "cast" names who an operation or effect acts on: the target unless it says otherwise.
bool casts_on_target(Attributes& attributes)
{
    // A missing attribute counts as "target". The comparison is exact, so any other text, "Target"
    // included, means not on the target.
    const char* cast = attributes.text(ATTRIBUTE_CAST);
    return cast == nullptr || std::strcmp(cast, "target") == 0;
}

template <typename Record>
Record* first_named(const std::vector<Record*>& records, std::string_view name)
{
    // A linear search from the front: of two records with the same name the later one can never be
    // reached through this.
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
    // Emptying the list after the deletes leaves no dangling pointers, so a second call on the
    // same table finds nothing to delete.
    records.clear();
}

// The same for tables keyed by name. The comparison is a template parameter because the owning
// maps use std::less<> instead of the default one.
template <typename Value, typename Compare>
void delete_all(std::map<std::string, Value*, Compare>& table)
{
    for (auto& entry : table)
        delete entry.second;
    table.clear();
}
} // namespace

std::string xml_element_text(const tinyxml2::XMLElement* element)
{
    return element_text(element);
}

std::vector<FloorMonster>* Database::floor_monsters(const std::string& theme_name) const
{
    // The result points at the theme's own list, not a copy: a change made through it changes the
    // loaded theme, and the pointer dies with the theme.
    FloorTheme* theme = find_floor_theme(theme_name);
    return theme != nullptr ? &theme->monsters : nullptr;
}

EntityStats* find_monster_stats(const std::string& name, const FloorTheme* theme)
{
    if (theme == nullptr)
        return nullptr;
    // The first entry of the name decides. If its stats are null the answer is null, even when a
    // later entry of the same name has some.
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
    // Searched in the same order as in find_monster_stats, so for one name and theme both answers
    // come from the same monster entry.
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
    // Set before loading, so that code reached from the loaders can already use
    // Database::instance.
    instance = this;
    load_all();
    // Without a console the database works the same and just has no command. The callback holds a
    // plain pointer to this object, which is why the destructor has to take the command back.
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
    // A database that another one has replaced as the instance must not reset the pointer, or the
    // newer one would become unreachable.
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
    // Loaders append to the tables, so a reload has to start from empty ones. Pointers handed out
    // before this call are invalid afterwards.
    clear_all();
    // The settings are those of the run in progress; without a run they are the normal ones. A
    // later change of difficulty does not reach config until it is loaded again.
    load_config(RunRecord::current() != nullptr ? RunRecord::current()->difficulty : Difficulty_Normal);
    // Read before the floors, because the monsters of a floor theme are tied to their stats and
    // equipment records by name while the theme is parsed.
    load_entity_stats();
    load_floors();
    load_rooms();
    // Read before the abilities: parse_status_effect_refs drops a reference whose effect is not in
    // the table yet.
    load_status_effects();
    load_abilities();
    load_skills();
    load_items();
    load_objects();
    load_equipment();
    load_dictionary();
    // The order of the last three calls is also the search order of find_entity: if an enemy and a
    // hero shared a name, the enemy would be found.
    load_enemies();
    load_npcs();
    load_heroes();
}

void Database::clear_all()
{
    delete_all(entities);
    // Bosses are stored as names, not as pointers, so there is nothing to delete.
    bosses.clear();
    delete_all(entity_stats);
    delete_all(entity_equipment);
    // Two steps, since the map holds lists: the rooms of each type are deleted first, then the
    // emptied lists are dropped.
    for (auto& entry : rooms_by_type)
        delete_all(entry.second);
    rooms_by_type.clear();
    delete_all(floor_themes);
    delete_all(decorations);
    // These lists point at the decorations just deleted through the owning list, so they are
    // cleared and must not be deleted again. The same goes for the two object indexes below.
    decorations_by_theme.clear();
    delete_all(dungeons);
    delete_all(status_effects);
    for (auto& skills : class_skills)
        delete_all(skills);
    delete_all(abilities);
    delete_all(items);
    delete_all(objects);
    objects_by_group.clear();
    objects_by_name.clear();
    delete_all(equipment);
    // Weapons and armours were deleted through the equipment list, which holds both. Deleting them
    // here as well would free each one twice.
    weapons.clear();
    armors.clear();
    dictionary.clear();
}

bool Database::open_file(tinyxml2::XMLDocument& document, const char* relative_path)
{
    // Without a resource manager the root is a relative folder, so the files are then looked for
    // from the working directory.
    const std::string root = Orvane::ResourceManager::instance != nullptr
                                 ? Orvane::ResourceManager::instance->get_root_folder()
                                 : DEFAULT_RESOURCE_ROOT;
    // Stored before the attempt to load, so the path is set for the error line too. It stays until
    // the next call, whether or not the file could be read.
    reading_path = Orvane::join_path(root, relative_path);
    // A file that is missing and one that is malformed both end here; the error name in the log
    // line tells them apart.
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
    Attributes attributes(element);
    return required_text(attributes, attribute, reading_path);
}

// ---- Shared readers

EntityDefinition* Database::parse_entity(const tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return nullptr;
    Attributes attributes(element);
    // Checked before anything is allocated, so the early return has nothing to release.
    const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
    if (name == nullptr)
        return nullptr;
    EntityDefinition* definition = new EntityDefinition();
    definition->name = name;
    attributes.read_text(ATTRIBUTE_LABEL, definition->label);
    if (const tinyxml2::XMLElement* description = element->FirstChildElement(ELEMENT_DESCRIPTION))
        definition->description = element_text(description);
    attributes.query_float(ATTRIBUTE_CENTER_OFF_X, &definition->center_offset.x);
    attributes.query_float(ATTRIBUTE_CENTER_OFF_Y, &definition->center_offset.y);
    attributes.query_bool(ATTRIBUTE_FLY, &definition->fly);
    // Only the value 1 makes a boss; 2 or an unreadable number does not. The name is added on each
    // parse, so parsing the same element twice would list the boss twice.
    int boss = 0;
    if (attributes.query_int(ATTRIBUTE_BOSS, &boss) == tinyxml2::XML_SUCCESS && boss == 1)
        bosses.push_back(definition->name);

    const tinyxml2::XMLElement* visual = element->FirstChildElement(ELEMENT_VISUAL);
    // An entity without visuals is still a valid result, with an empty animation list.
    if (visual == nullptr)
        return definition;
    const tinyxml2::XMLElement* first_anim = visual->FirstChildElement(ELEMENT_ANIM);
    // At most one entry per element from the first anim on: counted first, the list is made once.
    size_t elements = 0;
    for (const tinyxml2::XMLElement* anim = first_anim; anim != nullptr; anim = anim->NextSiblingElement())
        ++elements;
    definition->anims.reserve(elements);
    // The first element is found by its tag, but the walk then takes each following sibling
    // whatever its tag, and one that lacks a needed attribute is skipped.
    for (const tinyxml2::XMLElement* anim = first_anim; anim != nullptr; anim = anim->NextSiblingElement())
    {
        Attributes anim_attributes(anim);
        // Each attribute is asked for only when the one before it was there, so an element lacking
        // several gives one warning. It also means a non-null action proves that all four are
        // present, which makes the single check below enough.
        const char* type = required_text(anim_attributes, ATTRIBUTE_TYPE, reading_path);
        const char* bank = type != nullptr ? required_text(anim_attributes, ATTRIBUTE_BANK, reading_path) : nullptr;
        const char* image = bank != nullptr ? required_text(anim_attributes, ATTRIBUTE_IMAGE, reading_path) : nullptr;
        const char* action =
            image != nullptr ? required_text(anim_attributes, ATTRIBUTE_ACTION, reading_path) : nullptr;
        if (action == nullptr)
            continue;
        // The flag is true for type "anim" alone; an element of another type is kept with the flag
        // false.
        definition->anims.push_back(new EntityAnim{action, std::strcmp(type, "anim") == 0, bank, image});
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
        Attributes attributes(child);
        const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
        if (name == nullptr)
            continue;
        // The pointer is shared with the effect table, not owned by the entry, so the entry must
        // not be used after the tables are cleared.
        StatusEffect* effect = find_status_effect(name);
        if (effect == nullptr)
        {
            Orvane::log_message(Orvane::LogLevel_Error, Orvane::format_string("Unable to find status_effect %s", name));
            continue;
        }
        // A new entry for each child, so that no chance or effect carries over from the one
        // before.
        StatusEffectRef entry;
        entry.effect = effect;
        attributes.query_float(ATTRIBUTE_PROB, &entry.chance);
        entry.on_target = casts_on_target(attributes);
        out.push_back(entry);
    }
}

void Database::parse_operations(const tinyxml2::XMLElement* element, StatusOperations& out)
{
    if (element == nullptr)
        return;
    // An operation without affect (or op) repeats the previous operation's of the same parent.
    std::string affect;
    // Declared outside the loop so that it lasts from one operation to the next, but only an
    // unknown op makes use of that. After "mult", an op of "div" multiplies again, while an
    // operation with no op at all goes back to adding.
    int kind = Modifier_Add;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_OPERATION); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_OPERATION))
    {
        Attributes attributes(child);
        attributes.read_text(ATTRIBUTE_AFFECT, affect);
        const char* when = attributes.text(ATTRIBUTE_WHEN);
        const char* op = attributes.text(ATTRIBUTE_OP);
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
        // An operation that names no timing is filed under "start".
        StatusOperation* operation = out.add_operation(when != nullptr ? when : "start");
        operation->set_stat_name(affect);
        operation->kind = kind;
        attributes.query_float(ATTRIBUTE_AMOUNT, &operation->amount);
        operation->on_target = casts_on_target(attributes);
        attributes.query_int(ATTRIBUTE_TURNS, &operation->turns);
    }
}

// ---- Lookups

EntityDefinition* Database::find_entity(const std::string& name) const
{
    return first_named(entities, name);
}

EntityStats* Database::find_entity_stats(std::string_view name) const
{
    return first_named(entity_stats, name);
}

EntityEquipment* Database::find_entity_equipment(std::string_view name) const
{
    return first_named(entity_equipment, name);
}

Database::CreatureRecordIndex Database::index_creature_records() const
{
    CreatureRecordIndex index;
    // The keys are views into the records' names, so the index must not outlive the records and no
    // record may be renamed while it is in use. Reserving the full size first avoids rehashing
    // during the fill.
    index.stats.reserve(entity_stats.size());
    for (EntityStats* record : entity_stats)
        index.stats.emplace(record->name, record); // emplace keeps the first of a name
    index.equipment.reserve(entity_equipment.size());
    for (EntityEquipment* record : entity_equipment)
        index.equipment.emplace(record->name, record);
    return index;
}

int Database::boss_count() const
{
    return static_cast<int>(bosses.size());
}

std::string Database::boss_name(int index) const
{
    // Compared as int before the cast, because a negative index would turn into a huge size_t.
    // With three bosses, 0 to 2 are valid and -1 or 3 gives the empty string.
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
        // Widened to 64 bits because level + 1 would overflow for the largest int. Level 4 admits
        // items of level 5 and below.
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
        // As the cases stand, a wizard gets staffs alone and an assassin bows and throwing weapons
        // alone. A new weapon type without a case of its own falls to the default and goes to
        // warrior, shaman and tombstepper. An unknown class matches nothing and gets an empty
        // list.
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
    const auto found = objects_by_name.find(name);
    return found != objects_by_name.end() ? found->second : nullptr;
}

void Database::add_object(ObjectDefinition* object, const std::string& group)
{
    // All three containers have to be filled together: clear_all deletes through the first, while
    // the group and name lookups read the other two. An object pushed only into objects would be
    // owned but not found. The pointer must not be null, since its name is read here.
    objects.push_back(object);
    objects_by_group[group].push_back(object);
    // emplace leaves an existing entry alone, so a later object of the same name is still listed
    // in its group but not found by name.
    objects_by_name.emplace(object->name, object);
}

std::vector<ObjectDefinition*> Database::object_defs_for_group(const std::string& group) const
{
    std::vector<ObjectDefinition*> found;
    const auto own = objects_by_group.find(group);
    // A copy, so appending the common objects does not alter the stored group. Three own objects
    // and two common ones give five, the own ones first.
    if (own != objects_by_group.end())
        found = own->second;
    const auto common = objects_by_group.find(COMMON_GROUP);
    if (common != objects_by_group.end())
        found.insert(found.end(), common->second.begin(), common->second.end());
    return found;
}

FloorRoomDescriptor* Database::find_room(int room_type, const std::string& name)
{
    // operator[] inserts an empty list for a type it does not know, which is why this lookup is
    // not const.
    return first_named(rooms_by_type[room_type], name);
}

std::vector<DungeonDefinition*> Database::selectable_dungeons() const
{
    std::vector<DungeonDefinition*> found;
    for (DungeonDefinition* dungeon : dungeons)
    {
        bool hidden = false;
        // Names are compared exactly. The filter affects this list alone: find_dungeon still finds
        // the hidden ones, so they can be started by name.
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
    // Matches the number stored in the floor, not its position in the list. With floors 1, 2 and
    // 5, asking for 5 gives the third entry and asking for 3 gives null.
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
    // The check for an empty list must come before the draw: no variants would mean a range of 0
    // to -1 and an index outside the list. With three variants the range is 0 to 2.
    if (found == dictionary.end() || found->second.empty())
        return "";
    const std::vector<std::string>& variants = found->second;
    const int pick = Orvane::random_int(0, static_cast<int>(variants.size()) - 1);
    return variants[static_cast<size_t>(pick)];
}

StatusEffect* Database::find_status_effect(std::string_view name) const
{
    const auto found = status_effects.find(name);
    return found != status_effects.end() ? found->second : nullptr;
}

Ability* Database::find_ability(std::string_view name) const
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
    // The null test has to come first, as the other two read the hero. The array has five tables,
    // so classes 0 to 4 pass and anything else gives an empty list instead of an index outside the
    // array.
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
    // Tested before words[0] is read, which does not exist when the command is given without a
    // word.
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
    // Sizes are cast because %i expects an int and size() gives a size_t.
    log_message(Orvane::LogLevel_Heading, format_string("Entity count: %i", static_cast<int>(entities.size())));
    for (const EntityDefinition* entity : entities)
        log_message(Orvane::LogLevel_Info, format_string("Entity: %s", entity->name.c_str()));
    // The rooms are spread over one list for each type, so their sizes are added up. An empty list
    // that find_room left behind adds nothing.
    size_t rooms = 0;
    for (const auto& entry : rooms_by_type)
        rooms += entry.second.size();
    log_message(Orvane::LogLevel_Heading, format_string("Rooms: %i", static_cast<int>(rooms)));
    log_message(Orvane::LogLevel_Heading, format_string("Floors: %i", static_cast<int>(floor_themes.size())));
    for (const FloorTheme* theme : floor_themes)
        log_message(Orvane::LogLevel_Info, format_string("%s", theme->name.c_str()));
    log_message(Orvane::LogLevel_Heading,
                format_string("Status Effects count: %i", static_cast<int>(status_effects.size())));
    // The map tables print their keys, in sorted order; the vector tables print the records' names
    // in the order they were loaded.
    for (const auto& entry : status_effects)
        log_message(Orvane::LogLevel_Info, format_string("Status Effect %s", entry.first.c_str()));
    log_message(Orvane::LogLevel_Heading, format_string("Abilities count: %i", static_cast<int>(abilities.size())));
    for (const auto& entry : abilities)
        log_message(Orvane::LogLevel_Info, format_string("Ability: %s", entry.first.c_str()));
    log_message(Orvane::LogLevel_Heading, "-- Skills --");
    // The index doubles as the HeroClass value, so the heading printed for a table depends on the
    // array staying in that order.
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
