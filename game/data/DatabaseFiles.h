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

// One element's attributes, listed once, for a reader that asks for several of them. Every answer is the one
// tinyxml2's own lookups give (Attribute, QueryIntAttribute, QueryFloatAttribute, QueryBoolAttribute): a document
// holds each attribute name once, so the order of the search changes nothing. It is what makes a content load cheap:
// tinyxml2 walks the whole list for each name and reads numbers with sscanf; here a search starts just after the
// attribute found last (readers ask in roughly the files' order, so most are answered at the first compare) and
// plain numbers are read directly, everything else by tinyxml2 itself.
class Attributes
{
public:
    explicit Attributes(const tinyxml2::XMLElement* element);

    const tinyxml2::XMLElement* element() const { return owner; }
    // The attribute's text; null when the element has none of that name.
    const char* text(const char* name);
    // Copies the attribute's text into out when there is one; out keeps its value otherwise.
    void read_text(const char* name, std::string& out);
    // XML_SUCCESS with out set, XML_NO_ATTRIBUTE or XML_WRONG_ATTRIBUTE_TYPE with out untouched, as tinyxml2.
    tinyxml2::XMLError query_int(const char* name, int* out);
    tinyxml2::XMLError query_float(const char* name, float* out);
    tinyxml2::XMLError query_bool(const char* name, bool* out);

private:
    const tinyxml2::XMLAttribute* find(const char* name);

    // Elements with more attributes than this (none in the game's files) are searched by tinyxml2.
    static constexpr int LISTED = 24;
    const tinyxml2::XMLElement* owner;
    const tinyxml2::XMLAttribute* attributes[LISTED];
    const char* names[LISTED];
    int count = 0;
    int next = 0; // where the next search starts
    bool listed = true;
};

// The text of the element's first child node when that node is text; "" otherwise (or for a null element). What
// xml_element_text copies, for a reader that keeps or translates it without a string of its own in between.
const char* element_text(const tinyxml2::XMLElement* element);

// The attribute's text, or null after one warning naming the file, the element and the attribute.
const char* required_text(Attributes& attributes, const char* name, const std::string& path);

// Texts that every reader of numbers (sscanf, strtof, streams) reads alike, read here without their cost: an
// optional "-" and 1 to 9 digits for an int, or up to 7 digits with at most one "." between two of them for a
// float. False, with out untouched, for any other text, which the caller hands to its own reader.
bool plain_int(const char* text, int* out);
bool plain_float(const char* text, float* out);
} // namespace Murkhollow::DatabaseFiles
