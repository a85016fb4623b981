/*
 * Turns a sound bank's XML into Sound objects and plays them by name. Loading creates one Sound
 * per usable entry, through the sound device when there is one, and makes its category known to
 * the manager; the bank then owns the sounds and releases them when destroyed. Nothing here reads
 * audio data, since an entry only yields a path.
 */
#include "engine/sound/SoundBank.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundManager.h"

#include <tinyxml2.h>

#include <cstring>

namespace Orvane
{
// Sound bank file vocabulary.
constexpr const char* BANK_ROOT = "sounds";
constexpr const char* BANK_SOUND = "sound";
constexpr const char* BANK_NAME = "name";
constexpr const char* BANK_FILENAME = "filename";
constexpr const char* BANK_LOOP = "loop";
constexpr const char* BANK_STREAM = "stream";
constexpr const char* BANK_CATEGORY = "category";
constexpr const char* BANK_TRUE = "true";

SoundBank::SoundBank() : Resource(ResourceType_SoundBank)
{
}

SoundBank::~SoundBank()
{
    for (Sound* sound : sounds)
    {
        sound->auto_delete = true;
        sound->release();
    }
    sounds.clear();
}

Sound* SoundBank::find_sound(const std::string& sound_name) const
{
    for (Sound* sound : sounds)
        if (sound->name == sound_name)
            return sound;
    return nullptr;
}

SoundInstance* SoundBank::play_sound(const std::string& sound_name)
{
    Sound* sound = find_sound(sound_name);
    // Null can mean an unknown name or a sound that got no instance.
    return sound ? sound->play() : nullptr;
}

static bool attribute_is_true(const tinyxml2::XMLElement* element, const char* attribute)
{
    const char* text = element->Attribute(attribute);
    // Only the exact text counts: "True", "1" or a missing attribute all read as false.
    return text && std::strcmp(text, BANK_TRUE) == 0;
}

bool load_sound_bank(SoundBank* bank, const std::string& file_path, const std::string& folder)
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(file_path.c_str()) != tinyxml2::XML_SUCCESS)
    {
        log_message(LogLevel_Error,
                    format_string("Error parsing XML file %s: %s", file_path.c_str(), document.ErrorName()));
        return false;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement(BANK_ROOT);
    // Only a failed parse is an error; well-formed XML with another root is an empty bank.
    if (!root)
        return true;
    SoundManager* manager = SoundManager::instance;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(BANK_SOUND); element;
         element = element->NextSiblingElement())
    {
        const char* sound_name = element->Attribute(BANK_NAME);
        const char* file_name = element->Attribute(BANK_FILENAME);
        // Nothing could ever play or find a sound without a name or a file: skip it, and say which.
        if (!sound_name || !file_name)
        {
            log_message(LogLevel_Warning,
                        format_string("Sound without name or filename skipped in %s", file_path.c_str()));
            continue;
        }
        // Folder "audio" and filename "hit.ogg" give "audio/hit.ogg".
        std::string path = format_string("%s/%s", folder.c_str(), file_name);
        // Going through the device lets it supply its own kind of Sound; the plain one lets banks
        // load without audio.
        Sound* sound = manager && manager->get_device() ? manager->get_device()->create_sound(sound_name, path)
                                                        : new Sound(sound_name, path);
        sound->loop = attribute_is_true(element, BANK_LOOP);
        sound->stream = attribute_is_true(element, BANK_STREAM);
        // Without the attribute the sound keeps the "default" category it was built with.
        if (const char* category = element->Attribute(BANK_CATEGORY))
            sound->category_name = category;
        // The result is not kept, because Sound::play looks the category up by name each time.
        if (manager)
            manager->get_category(sound->category_name);
        bank->sounds.push_back(sound);
    }
    return true;
}

SoundBank* load_sound_bank_file(const std::string& name, const std::string& path)
{
    SoundBank* bank = new SoundBank();
    bank->name = name;
    // A failed parse has logged why and left the bank empty; it stays a bank all the same.
    (void)load_sound_bank(bank, path, path_directory(path));
    return bank;
}

Resource* load_sound_bank_resource(const std::string& path, const std::string& name, int)
{
    // The loader shape has path before name, the reverse of the call below; both are strings, so
    // the compiler would not notice a swap.
    return load_sound_bank_file(name, path);
}
} // namespace Orvane
