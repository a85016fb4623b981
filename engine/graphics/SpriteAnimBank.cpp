/*
 * Turns an animation bank XML file into a bank of animation definitions and finds them by name.
 * load_anim_bank walks the anim elements, and read_frame builds each frame from the definition's
 * speed and the sprite sheet, so both must be read before the frames. Area names are resolved to
 * indices while loading, which spares playback the text search. register_anim_bank_loader hands
 * the loader to the resource manager, through which banks are then requested.
 */
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/XmlAttributes.h"

#include <tinyxml2.h>

#include <cstring>

namespace Orvane
{
// Animation bank file vocabulary.
constexpr const char* ANIM_ROOT = "anims";
constexpr const char* ANIM_ELEMENT = "anim";
constexpr const char* ANIM_FRAME = "frame";
constexpr const char* ANIM_NAME = "name";
constexpr const char* ANIM_SHEET = "sprite_sheet";
constexpr const char* ANIM_SPEED = "speed";
constexpr const char* ANIM_PLAY_MODE = "play_mode";
constexpr const char* ANIM_LOOP = "loop";
constexpr const char* FRAME_DURATION = "duration";
constexpr const char* FRAME_TRIGGER = "trigger";
constexpr const char* FRAME_TRIGGER_DATA = "trigger_data";
constexpr const char* TRIGGER_FX = "fx";
constexpr const char* TRUE_TEXT = "true";

SpriteAnimBank::SpriteAnimBank() : Resource(ResourceType_AnimBank)
{
}

SpriteAnimBank::~SpriteAnimBank()
{
    // auto_delete is set before release, so that letting go of a definition here is meant to end
    // its life. Pointers obtained from find must not be used after the bank is gone.
    for (SpriteAnimDefinition* definition : definitions)
    {
        definition->auto_delete = true;
        definition->release();
    }
    definitions.clear();
}

// Searches in file order, so of two animations with the same name the later one cannot be reached
// by name.
SpriteAnimDefinition* SpriteAnimBank::find(const std::string& definition_name) const
{
    for (SpriteAnimDefinition* definition : definitions)
        if (definition->name == definition_name)
            return definition;
    return nullptr;
}

// The format requires these; a missing one is logged and read as empty text, which gives the safe defaults
// (play once, no loop) below.
static std::string required_attribute(const tinyxml2::XMLElement* element, const char* attribute,
                                      const std::string& path)
{
    const char* text = element->Attribute(attribute);
    if (text)
        return text;
    log_message(LogLevel_Warning, format_string("Animation in %s lacks attribute %s", path.c_str(), attribute));
    return "";
}

// Unknown or empty text falls through to playing once, so a misspelled mode is accepted without a
// message.
static int32_t play_mode_from_text(const std::string& text)
{
    if (text == "play_once_reverse")
        return AnimPlayMode_PlayOnceReverse;
    if (text == "ping_pong")
        return AnimPlayMode_PingPong;
    return AnimPlayMode_PlayOnce;
}

static SpriteAnimFrame read_frame(const tinyxml2::XMLElement* element, const SpriteAnimDefinition* definition,
                                  const SpriteSheet* sheet)
{
    SpriteAnimFrame frame;
    // The animation's speed is put in first and serves as the frame's duration unless its own
    // attribute replaces it: with speed 80, a frame without a duration lasts 80 and one with
    // duration 200 lasts 200.
    frame.duration = definition->speed;
    read_float_attribute(element, FRAME_DURATION, frame.duration);
    // The element's text is the area name. GetText gives null for an empty element, which must not
    // reach the string. Whitespace is preserved by the parser, so spaces around the name become
    // part of it.
    const char* text = element->GetText();
    frame.area_name = text ? text : "";
    // Without its sheet no frame can name an area: each keeps the sprite's image but still takes its time.
    frame.area_index = sheet ? sheet->find_area_index(frame.area_name.c_str()) : -1;
    const char* trigger = element->Attribute(FRAME_TRIGGER);
    // Only the exact text "fx" counts as a trigger; with other text the frame has none and its
    // trigger data is not read.
    frame.trigger = trigger && std::strcmp(trigger, TRIGGER_FX) == 0 ? FrameTrigger_Fx : FrameTrigger_None;
    if (frame.trigger == FrameTrigger_Fx)
    {
        if (const char* data = element->Attribute(FRAME_TRIGGER_DATA))
            frame.trigger_data = data;
    }
    return frame;
}

SpriteAnimBank* load_anim_bank(const std::string& path)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
    {
        log_message(LogLevel_Error, format_string("Error parsing XML file %s: %s", path.c_str(), document.ErrorName()));
        return nullptr;
    }
    auto* bank = new SpriteAnimBank();
    bank->name = file_base_name(path);
    const tinyxml2::XMLElement* root = document.FirstChildElement(ANIM_ROOT);
    // A well-formed file with another root element gives an empty bank, not null, so callers
    // cannot take a non-null result as proof of animations.
    if (!root)
        return bank;
    for (const tinyxml2::XMLElement* anim = root->FirstChildElement(ANIM_ELEMENT); anim;
         anim = anim->NextSiblingElement())
    {
        auto* definition = new SpriteAnimDefinition();
        definition->name = required_attribute(anim, ANIM_NAME, path);
        definition->sprite_sheet = required_attribute(anim, ANIM_SHEET, path);
        // Stays null without a resource manager; the frames are then still read, with area index
        // -1.
        SpriteSheet* sheet = nullptr;
        if (ResourceManager::instance)
            sheet = ResourceManager::instance->get_sprite_sheet(definition->sprite_sheet);
        read_float_attribute(anim, ANIM_SPEED, definition->speed);
        definition->play_mode = play_mode_from_text(required_attribute(anim, ANIM_PLAY_MODE, path));
        // Only the exact text "true" loops. "True" or "1" reads as false, and so does a missing
        // attribute, although the definition's own default is true.
        definition->loop = required_attribute(anim, ANIM_LOOP, path) == TRUE_TEXT;
        for (const tinyxml2::XMLElement* frame = anim->FirstChildElement(ANIM_FRAME); frame;
             frame = frame->NextSiblingElement())
            definition->frames.push_back(read_frame(frame, definition, sheet));
        bank->definitions.push_back(definition);
    }
    return bank;
}

Resource* load_anim_bank_resource(const std::string& path, const std::string&, int)
{
    return load_anim_bank(path);
}

void register_anim_bank_loader()
{
    // Without a manager nothing is registered, so this has to be called again once there is one.
    if (ResourceManager::instance)
        ResourceManager::instance->set_loader(ResourceType_AnimBank, load_anim_bank_resource);
}
} // namespace Orvane
