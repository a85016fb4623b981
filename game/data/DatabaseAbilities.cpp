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
} // namespace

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
} // namespace Murkhollow
