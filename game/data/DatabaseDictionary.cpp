/*
 * Fills the dialogue table for the current language: each sentence id maps to the list of its
 * variants, in file order. The loader opens the language's XML file, walks the sentences under the
 * root, leaves out those meant for other platforms or without text, and appends the rest under
 * their id. Each load empties the table first, so it replaces what an earlier one left.
 */
#include "game/data/Database.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/StringUtils.h"
#include "game/data/DatabaseFiles.h"
#include "game/data/Localization.h"

#include <tinyxml2.h>

#include <string_view>

// The reader of the dialogue dictionary.

namespace Murkhollow
{
using namespace DatabaseFiles;

namespace
{
// The dictionary of each language, under the resource root.
constexpr const char* LANGUAGE_FOLDER = "database/lang/";
constexpr const char* DICTIONARY_FILE_PATTERN = "%s_dictionary_db.xml";

// Whether a ";" list of platform tokens names the platform: "ps4" and "vita" name theirs; other tokens nothing.
bool names_platform(const char* list, int platform)
{
    std::string_view rest(list);
    while (!rest.empty())
    {
        const size_t end = rest.find(';');
        const std::string_view token = rest.substr(0, end);
        if ((token == "ps4" && platform == Orvane::PlatformType_PS4) ||
            (token == "vita" && platform == Orvane::PlatformType_PSVita))
            return true;
        // The last token needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text and the loop would never end. With "vita;ps4", rest goes from the whole list to
        // "ps4" to empty.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return false;
}
} // namespace

// ---- Dialogue dictionary

bool Database::load_dictionary()
{
    // Cleared before the file is opened, so a failed load leaves no sentences of the former
    // language.
    dictionary.clear();
    const std::string language = Localization::instance != nullptr ? Localization::instance->current_language() : "";
    const std::string relative_path =
        std::string(LANGUAGE_FOLDER) + Orvane::format_string(DICTIONARY_FILE_PATTERN, language.c_str());
    tinyxml2::XMLDocument document;
    if (!open_file(document, relative_path.c_str()))
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("dialogs");
    if (root == nullptr)
        return true;
    const int platform =
        Orvane::OperativeSystem::instance != nullptr ? Orvane::OperativeSystem::instance->get_type() : 0;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("sentence"); element != nullptr;
         element = element->NextSiblingElement("sentence"))
    {
        Attributes attributes(element);
        const char* id = required_text(attributes, "id", reading_path);
        if (id == nullptr)
            continue;
        bool keep = true;
        if (const char* exception = attributes.text("exception"))
            keep = !names_platform(exception, platform);
        // Read second, so when a sentence has both attributes this one alone decides.
        if (const char* only = attributes.text("only"))
            keep = names_platform(only, platform);
        const tinyxml2::XMLNode* first = element->FirstChild();
        if (!keep || first == nullptr || first->ToText() == nullptr)
            continue;
        const char* text = first->Value();
        if (text[0] == '\0')
        {
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("Empty sentence found at idx:'%s'", id));
            continue;
        }
        // The id's string is made only for the first variant of an id.
        auto entry = dictionary.lower_bound(std::string_view(id));
        // lower_bound gives either the id's entry or the place where it belongs, which then serves
        // as the hint for the insertion.
        if (entry == dictionary.end() || entry->first != id)
            entry = dictionary.emplace_hint(entry, id, std::vector<std::string>());
        entry->second.emplace_back(text);
    }
    return true;
}
} // namespace Murkhollow
