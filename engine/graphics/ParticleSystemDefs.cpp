/*
 * Turns an XML particle file into a ParticleSystemDefs resource. load_particle_system_defs parses
 * the document, and read_emitter fills one ParticleEmitterDef at a time, handing the nested blocks
 * to read_curves and read_modifiers. Reading works by overwriting defaults: a numeric field keeps
 * the value its definition was constructed with unless the attribute is present and converts.
 * Modifiers are made here with new and held as plain pointers until the destructor of
 * ParticleSystemDefs releases them.
 */
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/ParticleLinearGravityModifier.h"
#include "engine/graphics/ParticleModifier.h"
#include "engine/graphics/ParticleRadialGravityModifier.h"

#include <tinyxml2.h>

#include <cstring>

namespace Orvane
{
namespace
{
// Missing text attributes read as empty: a particle without an image simply draws nothing.
std::string text_attribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// tinyxml2's queries leave the value untouched when the attribute is absent or does not convert.
void read_float(const tinyxml2::XMLElement* element, const char* name, float& value)
{
    element->QueryFloatAttribute(name, &value);
}

void read_int(const tinyxml2::XMLElement* element, const char* name, int32_t& value)
{
    // tinyxml2 writes through an int pointer, a type int32_t need not be, so the number passes
    // through a local int and is copied back only on success.
    int read = value;
    if (element->QueryIntAttribute(name, &read) == tinyxml2::XML_SUCCESS)
        value = read;
}

int curve_index(const char* element_name)
{
    // The position in this table is the index into def.curves, so the names must stay in the order
    // of the ParticleCurve values: "scale" is found at i = 3 and its steps go to curves[3].
    static const char* const NAMES[ParticleCurve_Count] = {"r", "g", "b", "scale", "alpha"};
    for (int i = 0; i < ParticleCurve_Count; ++i)
    {
        if (std::strcmp(element_name, NAMES[i]) == 0)
            return i;
    }
    return ParticleCurve_Red;
}

void read_curves(const tinyxml2::XMLElement* interpolations, ParticleEmitterDef& def)
{
    for (const tinyxml2::XMLElement* curve = interpolations->FirstChildElement(); curve;
         curve = curve->NextSiblingElement())
    {
        // A reference, so the steps land in the definition itself. They are appended in file order
        // without sorting by time, and two elements of the same name add to one curve.
        std::vector<ParticleCurveStep>& steps = def.curves[curve_index(curve->Name())];
        for (const tinyxml2::XMLElement* step = curve->FirstChildElement("step"); step;
             step = step->NextSiblingElement("step"))
        {
            // Reset for each step, so a missing attribute reads as 0 and not as the previous
            // step's number: a step with only value="2" becomes (0, 2).
            float time = 0.0f;
            float value = 0.0f;
            read_float(step, "time", time);
            read_float(step, "value", value);
            steps.emplace_back(time, value);
        }
    }
}

// Makes the modifier named by the type attribute, or null for an unknown type, which
// read_modifiers then leaves out. An element without a type counts as linear gravity, so the null
// test has to come before strcmp.
ParticleModifier* read_modifier(const tinyxml2::XMLElement* element)
{
    const char* type = element->Attribute("type");
    if (type == nullptr || std::strcmp(type, "linear_gravity") == 0)
    {
        // Starting values for whatever the file leaves out. With only dir_x="1" the direction
        // becomes (1, 1), because dir_y keeps its 1; nothing is normalised here.
        float force = 9.8f;
        Vector2<float> direction(0.0f, 1.0f);
        read_float(element, "force", force);
        read_float(element, "dir_x", direction.x);
        read_float(element, "dir_y", direction.y);
        return new ParticleLinearGravityModifier(direction, force);
    }
    if (std::strcmp(type, "radial_grav") == 0)
    {
        Vector2<float> centre;
        float strength = 10.0f;
        // Unlike a modifier made in code, one from a file without a radius reaches nothing.
        float radius = 0.0f;
        read_float(element, "x", centre.x);
        read_float(element, "y", centre.y);
        read_float(element, "strength", strength);
        read_float(element, "radius", radius);
        return new ParticleRadialGravityModifier(centre, strength, radius);
    }
    return nullptr;
}

void read_modifiers(const tinyxml2::XMLElement* modifiers, ParticleEmitterDef& def)
{
    for (const tinyxml2::XMLElement* element = modifiers->FirstChildElement("modifier"); element;
         element = element->NextSiblingElement("modifier"))
    {
        if (ParticleModifier* modifier = read_modifier(element))
            def.modifiers.push_back(modifier);
    }
}

ParticleEmitterDef read_emitter(const tinyxml2::XMLElement* element)
{
    ParticleEmitterDef def;
    def.name = text_attribute(element, "name");
    def.image = text_attribute(element, "image");
    def.sheet = text_attribute(element, "sheet");
    read_float(element, "x", def.position.x);
    // The format has always spelled this one with a capital letter.
    read_float(element, "Y", def.position.y);
    // Only a present "1" or an absent attribute repeats; anything else written there, "true" included, does not.
    if (element->Attribute("repeat") != nullptr)
    {
        int repeat = 0;
        def.repeat = element->QueryIntAttribute("repeat", &repeat) == tinyxml2::XML_SUCCESS && repeat == 1;
    }
    read_float(element, "emitter_life", def.emitter_life);
    read_float(element, "trigger_frequency", def.trigger_frequency);
    read_int(element, "release_quantity", def.release_quantity);
    read_int(element, "color_r", def.color.r);
    read_int(element, "color_g", def.color.g);
    read_int(element, "color_b", def.color.b);
    read_int(element, "color_a", def.color.a);
    read_float(element, "released_alpha", def.released_alpha);
    read_float(element, "released_alpha_variation", def.released_alpha_variation);
    read_float(element, "released_rotation", def.released_rotation);
    read_float(element, "released_rotation_variation", def.released_rotation_variation);
    read_float(element, "released_scale", def.released_scale);
    read_float(element, "released_scale_variation", def.released_scale_variation);
    read_float(element, "released_speed", def.released_speed);
    read_float(element, "released_speed_variation", def.released_speed_variation);
    read_float(element, "released_life", def.released_life);
    read_float(element, "released_life_variation", def.released_life_variation);
    read_int(element, "max_particles", def.max_particles);
    const char* blend = element->Attribute("blend_mode");
    // Additive is chosen by a missing attribute or the exact word "additive"; another value,
    // "Additive" with a capital included, selects alpha blending.
    def.blend_mode = (blend == nullptr || std::strcmp(blend, "additive") == 0) ? BlendMode_Additive : BlendMode_Alpha;

    // Both blocks are optional, and only the first one of each name is read.
    if (const tinyxml2::XMLElement* interpolations = element->FirstChildElement("interpolations"))
        read_curves(interpolations, def);
    if (const tinyxml2::XMLElement* modifiers = element->FirstChildElement("modifiers"))
        read_modifiers(modifiers, def);
    return def;
}
} // namespace

ParticleSystemDefs::ParticleSystemDefs() : Resource(ResourceType_ParticleSystemDefs)
{
}

ParticleSystemDefs::~ParticleSystemDefs()
{
    // The lists hold plain pointers, so clearing them would free no modifier: each must be
    // released first.
    for (ParticleEmitterDef& def : definitions)
    {
        for (ParticleModifier* modifier : def.modifiers)
            modifier->release();
        def.modifiers.clear();
    }
    definitions.clear();
}

ParticleSystemDefs* load_particle_system_defs(const std::string& path)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // Nothing has been allocated for the result yet, so a failed load can simply answer null.
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
    {
        log_message(LogLevel_Error, format_string("Error parsing XML file %s: %s", path.c_str(), document.ErrorName()));
        return nullptr;
    }
    // From here on the answer is not null. A file that parses but has no particle_system root
    // gives a named resource without definitions, so callers must be ready for an empty list.
    ParticleSystemDefs* defs = new ParticleSystemDefs();
    defs->name = file_base_name(path);
    const tinyxml2::XMLElement* root = document.FirstChildElement("particle_system");
    if (root == nullptr)
        return defs;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("emitter"); element;
         element = element->NextSiblingElement())
        defs->definitions.push_back(read_emitter(element));
    return defs;
}

// The name and size arguments are ignored: the resource is named from its path alone.
Resource* load_particle_system_defs_resource(const std::string& path, const std::string&, int)
{
    return load_particle_system_defs(path);
}
} // namespace Orvane
