#include "game/data/Localization.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"

#include <tinyxml2.h>

namespace Murkhollow
{
namespace
{
// Names of the translation file's elements and attribute.
constexpr const char* ELEMENT_LINES = "lines";
constexpr const char* ELEMENT_LINE = "line";
constexpr const char* ATTRIBUTE_ORIGINAL = "original";
constexpr const char* LANGUAGE_FOLDER = "database/lang/";
constexpr const char* LANGUAGE_EXTENSION = ".lang";
} // namespace

Localization* Localization::instance = nullptr;

Localization::Localization()
{
    instance = this;
}

Localization::~Localization()
{
    if (instance == this)
        instance = nullptr;
}

std::string Localization::translate(const std::string& text) const
{
    if (!active || text.empty())
        return text;
    std::string translation;
    find_translation(text, translation);
    return translation;
}

bool Localization::find_translation(const std::string& text, std::string& translation) const
{
    if (!active || text.empty())
        return false;
    const auto found = translations.find(to_upper(text));
    if (found == translations.end())
        return false;
    translation = found->second;
    return true;
}

void Localization::set_language(const std::string& name)
{
    if (name == language)
        return;
    language = name;
    Orvane::log_message(Orvane::LogLevel_Info, Orvane::format_string("Setting localization to %s", name.c_str()));
    load_language_file(name);
}

bool Localization::load_language_file(const std::string& name)
{
    const std::string root =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_root_folder() : "GameResources";
    return load_translation_file(
        Orvane::format_string("%s/%s%s%s", root.c_str(), LANGUAGE_FOLDER, name.c_str(), LANGUAGE_EXTENSION));
}

bool Localization::load_translation_file(const std::string& path)
{
    translations.clear();
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Error parsing XML file %s: %s", path.c_str(), document.ErrorName()));
        return false;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement(ELEMENT_LINES);
    if (root == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Missing <lines> tag on localization file %s", path.c_str()));
        return false;
    }
    for (const tinyxml2::XMLElement* line = root->FirstChildElement(ELEMENT_LINE); line != nullptr;
         line = line->NextSiblingElement(ELEMENT_LINE))
    {
        const char* original = line->Attribute(ATTRIBUTE_ORIGINAL);
        const tinyxml2::XMLNode* first = line->FirstChild();
        if (original == nullptr)
        {
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("Translation line without original in %s", path.c_str()));
            continue;
        }
        if (first == nullptr || first->ToText() == nullptr)
            continue;
        // emplace keeps an existing key: the first line of a key wins.
        translations.emplace(to_upper(original), first->Value());
    }
    active = true;
    return true;
}

std::string to_upper(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}
} // namespace Murkhollow
