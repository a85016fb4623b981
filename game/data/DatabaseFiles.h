#pragma once
#include <string>

#include <tinyxml2.h>

// The element and attribute names that the Database's readers share, and the small reader they all use. Only the
// Database's own sources include it: Database.cpp and the readers of each group of tables (Database*.cpp).
namespace Murkhollow::DatabaseFiles
{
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

// Copies the attribute's text into out when the element has the attribute; out keeps its value otherwise.
inline void read_text(const tinyxml2::XMLElement* element, const char* attribute, std::string& out)
{
    if (const char* text = element->Attribute(attribute))
        out = text;
}
} // namespace Murkhollow::DatabaseFiles
