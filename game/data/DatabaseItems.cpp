/*
 * Fills the Database with item, map object and equipment definitions read from three XML files.
 * Each loader opens its file, walks the entries in file order and stores a new definition for each
 * one it keeps. An entry that lacks a required attribute is skipped and loading goes on, while a
 * file that does not open, or a missing root element where one is expected, makes the loader
 * return false. Weapons and armour share one parser, and objects and equipment share the reader of
 * name and value properties. reading_path is shared by these methods and names the file in
 * messages.
 */
#include "game/data/Database.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/DatabaseFiles.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/ItemDefinition.h"
#include "game/data/ObjectDefinition.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/Item.h"

#include <tinyxml2.h>

#include <cstring>

// The readers of the items, map objects and equipment files.

namespace Murkhollow
{
using namespace DatabaseFiles;

namespace
{
// Files under the resource root.
constexpr const char* ITEMS_FILE = "database/items_db.xml";
constexpr const char* OBJECTS_FILE = "database/objects_db.xml";
constexpr const char* EQUIPMENT_FILE = "database/equipment_db.xml";

constexpr const char* SKIPPED_ITEM = "beer"; // an item the game no longer places
} // namespace

// ---- Items, map objects and equipment

bool Database::load_items()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, ITEMS_FILE))
        return false;
    // The item elements stand at the top level of the document with no root around them, so the
    // search starts at the document itself. A file without items adds nothing and still returns
    // true.
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(ELEMENT_ITEM); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_ITEM))
    {
        Attributes attributes(element);
        const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
        // The null test must come first because strcmp may not be given null. Skipping before the
        // allocation below leaves nothing to free.
        if (name == nullptr || std::strcmp(name, SKIPPED_ITEM) == 0)
            continue;
        ItemDefinition* item = new ItemDefinition();
        item->name = name;
        attributes.query_int("item_lvl", &item->item_lvl);
        attributes.read_text(ATTRIBUTE_SHEET, item->sheet);
        attributes.read_text(ATTRIBUTE_IMAGE, item->image);
        attributes.read_text(ATTRIBUTE_LABEL_NAME, item->label);
        if (const char* type = attributes.text(ATTRIBUTE_TYPE))
            item->item_type = Item::type_from_name(type);
        // The 15 is set before the query, so it remains the cost when the query writes nothing.
        int cost = 15;
        attributes.query_int("cost", &cost);
        item->cost = Gold(cost);
        // The type has to be known by now, and the file's value has to be read before the
        // override: a money item listed with 5 ends with 0.
        attributes.query_float(ATTRIBUTE_PROB, &item->prob);
        if (item->item_type == ItemType_Money)
            item->prob = 0.0f; // gold is placed by its own rules, never chosen as a random item
        int stackable = 0;
        attributes.query_int("stackable", &stackable);
        // Only exactly 1 makes the item stackable; 0, 2 or -1 do not.
        item->stackable = stackable == 1;
        bool throw_able = false;
        // throw_ground is looked up only for an item that can be thrown; for others it keeps the
        // value the definition was built with.
        if (attributes.query_bool("throw_able", &throw_able) == tinyxml2::XML_SUCCESS && throw_able)
        {
            item->throw_able = true;
            attributes.query_bool("throw_ground", &item->throw_ground);
        }
        item->description = element_text(element->FirstChildElement(ELEMENT_DESCRIPTION));
        parse_operations(element, item->operations);
        parse_status_effect_refs(element, item->effects);
        // The item joins the list only once it is filled in. Two entries with the same name are
        // both kept.
        items.push_back(item);
    }
    return true;
}

// Walks two levels: every child of the root is a group, whatever its tag, and the objects sit
// inside the groups. A root without groups is valid and loads nothing.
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
        // The group's tag is itself data: objects under a <crates> element are passed to
        // add_object with the group name "crates".
        const std::string group_name = group->Name();
        for (const tinyxml2::XMLElement* element = group->FirstChildElement(ELEMENT_OBJECT); element != nullptr;
             element = element->NextSiblingElement(ELEMENT_OBJECT))
        {
            Attributes attributes(element);
            const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
            // A missing name also leaves sheet null, so the single test below covers both
            // attributes and name is not null after it.
            const char* sheet = name != nullptr ? required_text(attributes, ATTRIBUTE_SHEET, reading_path) : nullptr;
            if (sheet == nullptr)
                continue;
            ObjectDefinition* object = new ObjectDefinition();
            object->name = name;
            const char* label = attributes.text(ATTRIBUTE_LABEL_NAME);
            object->label = label != nullptr ? label : "Unknown Object";
            object->description = element_text(element->FirstChildElement(ELEMENT_DESCRIPTION));
            int flag = 0;
            attributes.query_int(ELEMENT_ANIM, &flag);
            // Only 1 counts for anim, whereas walkable below accepts any number but 0: a 2 gives
            // false here and true there.
            object->anim = flag == 1;
            object->sheet = sheet;
            attributes.query_int("sx", &object->tile_size.x);
            attributes.query_int("sy", &object->tile_size.y);
            attributes.query_float(ATTRIBUTE_PROB, &object->prob);
            // The variable is reused, so without this reset an object with anim 1 and no walkable
            // attribute would become walkable.
            flag = 0;
            attributes.query_int("walkable", &flag);
            object->walkable = flag != 0;
            attributes.read_text("img", object->image);
            if (const char* type = attributes.text(ATTRIBUTE_TYPE))
                object->type = object_type_from_name(type);
            parse_props(element, "prop", *object);
            add_object(object, group_name);
        }
    }
    return true;
}

// Runs one loop over two groups, weapons first and then armour, so the combined list holds them in
// that order.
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
    // One row per group: the tag of the group, the tag of its entries and the kind given to each
    // definition.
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
        // Unlike a missing root, a missing group is only logged: the other group still loads and
        // the result is true.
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
            // The same pointer goes into the combined list and into the list of its kind, so the
            // definitions may be deleted through only one of them.
            equipment.push_back(definition);
            (pass.kind == EquipmentKind_Weapon ? weapons : armors).push_back(definition);
        }
    }
    return true;
}

// Returns a new definition that the caller must store, or null when the name is missing. The type
// attribute picks the armour or weapon type here, as the constructor has already set the item
// type.
EquipmentDefinition* Database::parse_equipment(const tinyxml2::XMLElement* element, int kind)
{
    Attributes attributes(element);
    const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
    if (name == nullptr)
        return nullptr;
    EquipmentDefinition* definition = new EquipmentDefinition();
    definition->kind = kind;
    definition->name = name;
    attributes.query_int("item_lvl", &definition->item_lvl);
    attributes.read_text(ATTRIBUTE_SHEET, definition->sheet);
    attributes.read_text(ATTRIBUTE_IMAGE, definition->image);
    attributes.read_text(ATTRIBUTE_LABEL_NAME, definition->label);
    int stackable = 0;
    attributes.query_int("stackable", &stackable);
    definition->stackable = stackable == 1;
    int cost = 15;
    attributes.query_int("cost", &cost);
    definition->cost = Gold(cost);
    const char* type = attributes.text(ATTRIBUTE_TYPE);
    if (kind == EquipmentKind_Armor)
    {
        // Armour without a type becomes body armour. The weapon fields are left at their initial
        // 0.
        definition->armor_type = type != nullptr ? armor_type_from_name(type) : ArmorType_BodyArmor;
    }
    else
    {
        definition->weapon_type = type != nullptr ? weapon_type_from_name(type) : WeaponType_Sword;
        const char* category = attributes.text("category");
        // Needs weapon_type set above. A throwing weapon is ranged whatever its category says;
        // other weapons use the category, and without one the field stays 0.
        if (definition->weapon_type == WeaponType_Throw)
            definition->weapon_category = WeaponCategory_Ranged;
        else if (category != nullptr)
            definition->weapon_category = weapon_category_from_name(category);
    }
    definition->description = element_text(element->FirstChildElement(ELEMENT_DESCRIPTION));
    parse_operations(element, definition->operations);
    // The definition can be passed as an ObjectDefinition because its item base leads to that
    // type.
    parse_props(element, "prop", *definition);
    return definition;
}

// Appends to two parallel lists in which the same index holds a name and its value. Both are found
// before either is added, so the lists grow together: of three entries whose second has no value,
// two pairs are added. A repeated name is added again, not replaced.
void Database::parse_props(const tinyxml2::XMLElement* element, const char* child_name, ObjectDefinition& out)
{
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(child_name); child != nullptr;
         child = child->NextSiblingElement(child_name))
    {
        Attributes attributes(child);
        const char* key = required_text(attributes, ATTRIBUTE_NAME, reading_path);
        const char* value = key != nullptr ? required_text(attributes, ATTRIBUTE_VALUE, reading_path) : nullptr;
        if (value == nullptr)
            continue;
        out.prop_names.push_back(key);
        out.prop_values.push_back(value);
    }
}
} // namespace Murkhollow
