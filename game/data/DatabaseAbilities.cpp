/*
 * Fills the tables of status effects, abilities and per-class skills from three XML files. Each
 * loader opens its document with open_file, walks the elements and stores heap-allocated records
 * under their names, where the first record of a name wins. The ability and skill loaders hand one
 * element at a time to a parse method, which returns null when a required attribute is missing,
 * and the loader then moves on to the next element. A false result means that the file did not
 * open or that a root element the loader needs is absent; a bad entry costs only itself.
 */
#include "game/data/Database.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/DamageType.h"
#include "game/data/DatabaseFiles.h"
#include "game/data/Localization.h"
#include "game/rules/Ability.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <sstream>

// The readers of the status effects, abilities and skills files.

namespace Murkhollow
{
using namespace DatabaseFiles;

namespace
{
// Files under the resource root.
constexpr const char* STATUS_EFFECTS_FILE = "database/status_effects_db.xml";
constexpr const char* ABILITIES_FILE = "database/abilities_db.xml";
constexpr const char* SKILLS_FILE = "database/skills_db.xml";

// The leading number of the text as a stream reads it; false when it starts with none or is out of range.
bool stream_int(const char* text, int& value)
{
    // Extraction stops at the first character that cannot continue the number, so "3 turns" gives
    // 3. A failed read can still overwrite value, so callers use it only when the result is true.
    std::istringstream stream(text);
    return static_cast<bool>(stream >> value);
}
} // namespace

// ---- Status effects, abilities and skills

bool Database::load_status_effects()
{
    tinyxml2::XMLDocument document;
    if (!open_file(document, STATUS_EFFECTS_FILE))
        return false;
    // Effects sit at the top level of the document with no root element around them, so a file
    // that holds none still loads successfully and adds nothing.
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(ELEMENT_EFFECT); element != nullptr;
         element = element->NextSiblingElement(ELEMENT_EFFECT))
    {
        Attributes attributes(element);
        const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
        // A missing name also leaves turns null, so the one test below covers both attributes and
        // name is known to be set after it.
        const char* turns = name != nullptr ? required_text(attributes, ATTRIBUTE_TURNS, reading_path) : nullptr;
        if (turns == nullptr)
            continue;
        // Tested before anything is allocated, so a duplicate needs no clean-up and the emplace at
        // the end of the loop finds the name free.
        if (status_effects.count(name) != 0)
            continue; // the first effect of a name stays
        StatusEffect* effect = new StatusEffect();
        effect->name = name;
        const char* label = attributes.text(ATTRIBUTE_LABEL);
        effect->label = translated(label != nullptr ? label : "");
        attributes.read_text(ATTRIBUTE_IMAGE, effect->image);
        attributes.read_text(ATTRIBUTE_SHEET, effect->sheet);
        attributes.query_int("max_stacked", &effect->max_stacked);
        // A permanent effect skips the number and its range check, and its turns field keeps the
        // initial value.
        if (std::strcmp(turns, "permanent") == 0)
        {
            effect->permanent = true;
        }
        else
        {
            // The leading number; a text without one keeps a single turn.
            int count = 0;
            // count is copied only after a successful read, because a failed stream read may leave
            // 0 or a limit value in it.
            if (plain_int(turns, &count) || stream_int(turns, count))
                effect->turns = count;
            if (effect->turns < 1 || effect->turns > StatusEffect::MAX_TURNS)
            {
                // Logged before the clamp so that the message shows the value from the file: a
                // count of 0 is reported as 0 and then stored as 1.
                Orvane::log_message(Orvane::LogLevel_Warning,
                                    Orvane::format_string("Status effect %s lasts %i turns: kept to 1..%i", name,
                                                          effect->turns, StatusEffect::MAX_TURNS));
                effect->turns = std::clamp(effect->turns, 1, StatusEffect::MAX_TURNS);
            }
        }
        attributes.query_int("cooldown", &effect->cooldown);
        attributes.query_bool("restrict_movement", &effect->restrict_movement);
        attributes.query_bool("restrict_combat", &effect->restrict_combat);
        effect->description = translated(element_text(element->FirstChildElement(ELEMENT_DESCRIPTION)));
        parse_operations(element, *effect);
        // Set for every effect that comes from the file; no attribute controls it.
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
    // The abilities are children of a single root element, and a document without that root fails
    // the whole load.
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
        // When the name is taken, emplace leaves the table as it was and reports false. The new
        // record is then held by nobody else, so it is deleted here.
        if (!abilities.emplace(ability->name, ability).second)
            delete ability; // the first ability of a name stays
    }
    return true;
}

// Returns a new ability that the caller must store or delete, or null when the name or type is
// missing. The fields common to all kinds are read first; a passive returns after those, and the
// rest applies to attacks and spells only.
Ability* Database::parse_ability(const tinyxml2::XMLElement* element)
{
    Attributes attributes(element);
    const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
    const char* type = name != nullptr ? required_text(attributes, ATTRIBUTE_TYPE, reading_path) : nullptr;
    if (type == nullptr)
        return nullptr;
    Ability* ability = nullptr;
    // Points to the same object as ability when the type is attack or spell and stays null
    // otherwise, which makes it the test for reading the active-only fields further down.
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
        // Only spells read this attribute; on an attack it has no effect.
        attributes.query_float("power", &active->power);
    }
    else
    {
        Orvane::log_message(Orvane::LogLevel_Error, Orvane::format_string("Unknown ability type \"%s\"", type));
        // An unknown type is logged but not dropped: the entry stays available under its name as a
        // passive, and its active-only attributes are not read.
        ability = new Ability_Passive();
    }
    ability->name = name;
    attributes.read_text(ATTRIBUTE_SHEET, ability->sheet);
    attributes.read_text(ATTRIBUTE_IMAGE, ability->image);
    const char* label = attributes.text(ATTRIBUTE_LABEL);
    ability->label = translated(label != nullptr ? label : "");
    int avoid_caster = 0;
    attributes.query_int("avoid_caster", &avoid_caster);
    // Only the number 1 turns the flag on; 0, 2 or a missing attribute leave it off.
    ability->avoid_caster = avoid_caster == 1;
    attributes.query_int("cooldown", &ability->cooldown);
    ability->description = translated(element_text(element->FirstChildElement(ELEMENT_DESCRIPTION)));
    // tinyxml2 leaves the target untouched when the attribute is missing or is not a number, so
    // the multiplier then keeps its initial value.
    if (const tinyxml2::XMLElement* multiplier = element->FirstChildElement("damage_multiplier"))
        multiplier->QueryFloatAttribute(ATTRIBUTE_VALUE, &ability->damage_multiplier);
    if (const tinyxml2::XMLElement* on_use = element->FirstChildElement("on_use"))
    {
        if (const char* damage_type = on_use->Attribute("damage_type"))
            ability->damage_type = damage_type_from_name(damage_type);
    }
    parse_operations(element, *ability);
    parse_status_effect_refs(element, ability->status_effects);
    // Everything below writes through active, so a passive has to leave here.
    if (active == nullptr)
        return ability;

    attributes.query_int("radius_x", &active->area.x);
    attributes.query_int("radius_y", &active->area.y);
    bool flag = false;
    // The rule changes only when the attribute is present and readable. An explicit false is not
    // the same as leaving it out: it selects CastRule_Target, while an absent attribute keeps the
    // initial rule.
    if (attributes.query_bool("cast_ground", &flag) == tinyxml2::XML_SUCCESS)
        active->cast_rule = flag ? CastRule_Ground : CastRule_Target;
    attributes.query_bool("cast_distant", &active->cast_distant);
    // Read after cast_ground, so it has the last word.
    if (attributes.query_bool("cast_self", &flag) == tinyxml2::XML_SUCCESS)
        active->cast_rule = flag ? CastRule_Self : CastRule_Target;
    attributes.query_int("mana_cost", &active->mana_cost);
    const tinyxml2::XMLElement* visual = element->FirstChildElement(ELEMENT_VISUAL);
    // The visual is optional, and so is its type as far as the result goes: without either, the
    // ability is returned with its initial visual fields.
    if (visual == nullptr)
        return ability;
    Attributes visual_attributes(visual);
    const char* visual_type = required_text(visual_attributes, ATTRIBUTE_TYPE, reading_path);
    if (visual_type == nullptr)
        return ability;
    if (std::strcmp(visual_type, "ps") == 0)
    {
        // visual_name is shared by the three kinds: it takes the anim attribute for particles and
        // sprite animations and the image attribute for plain sprites, so it has to be read
        // together with visual_kind.
        active->visual_kind = AbilityVisual_Particles;
        visual_attributes.read_text(ELEMENT_ANIM, active->visual_name);
    }
    else if (std::strcmp(visual_type, "sprite_anim") == 0)
    {
        active->visual_kind = AbilityVisual_SpriteAnim;
        visual_attributes.read_text(ELEMENT_ANIM, active->visual_name);
        visual_attributes.read_text(ATTRIBUTE_BANK, active->visual_bank);
    }
    else if (std::strcmp(visual_type, "sprite") == 0)
    {
        active->visual_kind = AbilityVisual_Sprite;
        visual_attributes.read_text(ATTRIBUTE_IMAGE, active->visual_name);
        visual_attributes.read_text(ATTRIBUTE_BANK, active->visual_bank);
    }
    const char* type_cast = visual_attributes.text("type_cast");
    // Assigned in every case, so any text other than "throw", or none, gives false. These last
    // attributes are read even when the visual type matched none of the three above.
    active->thrown = type_cast != nullptr && std::strcmp(type_cast, "throw") == 0;
    visual_attributes.read_text("fx", active->fx);
    visual_attributes.query_float("scale", &active->scale);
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
    // Driven by the class list rather than by the file: a group named after no class is never
    // visited, only the first group of a class is read, and a class without a group is passed
    // over.
    for (int hero_class = 0; hero_class < HERO_CLASS_COUNT; ++hero_class)
    {
        const tinyxml2::XMLElement* group = root->FirstChildElement(hero_class_name(hero_class).c_str());
        if (group == nullptr)
            continue;
        for (const tinyxml2::XMLElement* element = group->FirstChildElement(ELEMENT_SKILL); element != nullptr;
             element = element->NextSiblingElement(ELEMENT_SKILL))
        {
            Skill* skill = parse_skill(element, hero_class);
            // Each class has its own table, so two classes may both have a skill of the same name.
            // The null test comes first because emplace reads skill->name.
            if (skill != nullptr && !class_skills[static_cast<size_t>(hero_class)].emplace(skill->name, skill).second)
                delete skill; // the first skill of a name within the class stays
        }
    }
    return true;
}

// Returns a new skill that the caller must store or delete, or null when it has no name. Stats,
// abilities and damage entries are appended in file order, and repeated ones are all kept.
Skill* Database::parse_skill(const tinyxml2::XMLElement* element, int hero_class)
{
    Attributes attributes(element);
    const char* name = required_text(attributes, ATTRIBUTE_NAME, reading_path);
    if (name == nullptr)
        return nullptr;
    Skill* skill = new Skill(name, hero_class);
    attributes.read_text(ATTRIBUTE_SHEET, skill->sheet);
    attributes.read_text(ATTRIBUTE_IMAGE, skill->image);
    // Without a label attribute the skill keeps the label its constructor left, rather than a
    // translated empty text as effects and abilities do.
    if (const char* label = attributes.text(ATTRIBUTE_LABEL))
        skill->label = translated(label);
    skill->description = translated(element_text(element->FirstChildElement(ELEMENT_DESCRIPTION)));
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(ELEMENT_STAT); child != nullptr;
         child = child->NextSiblingElement(ELEMENT_STAT))
    {
        Attributes stat_attributes(child);
        Skill::Bonus bonus;
        const char* stat = stat_attributes.text(ATTRIBUTE_TYPE);
        // The type of a stat element is a name that is turned into an index, unlike the damage
        // elements below, whose type is already a number.
        bonus.type = stat_index_from_name(stat != nullptr ? stat : "");
        stat_attributes.query_int(ATTRIBUTE_VALUE, &bonus.value);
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
        Attributes damage_attributes(child);
        const char* kind = required_text(damage_attributes, "dm_type", reading_path);
        if (kind == nullptr)
            continue;
        Skill::Bonus bonus; // a bonus without value adds nothing
        // dm_type picks the list and type is the number stored in the bonus: dm_type "damage" goes
        // to damage_bonuses, and any other text goes to other_bonuses.
        damage_attributes.query_int(ATTRIBUTE_TYPE, &bonus.type);
        damage_attributes.query_int(ATTRIBUTE_VALUE, &bonus.value);
        (std::strcmp(kind, "damage") == 0 ? skill->damage_bonuses : skill->other_bonuses).push_back(bonus);
    }
    return skill;
}
} // namespace Murkhollow
