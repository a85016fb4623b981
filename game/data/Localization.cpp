/*
 * Looks texts up in a table of upper-cased originals and their translations, and switches that
 * table from one language to another. Construction publishes the object and then calls
 * set_language, which checks the name, frees the old fonts when the glyph set changes, sets the
 * font size offset, loads the new table and last reloads the content database. The reload has to
 * come last because its loaders translate through the new table. Loader and look-up upper-case
 * keys with the same byte rule, so "Potion" and "POTION" meet at one entry. The registered
 * listener can veto a switch and hears of font changes.
 */
#include "game/data/Localization.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/SpriteFont.h"
#include "engine/graphics/Texture.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"

#include <filesystem>
#include <utility>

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
constexpr const char* DEFAULT_LANGUAGE = "english";
// The language whose glyphs need the larger font sizes.
constexpr const char* LARGE_GLYPH_LANGUAGE = "japanese";
constexpr float LARGE_GLYPH_FONT_OFFSET = 2.0f;
constexpr size_t MAX_LANGUAGE_NAME = 64;

// A linear scan that compares addresses only, so it may be asked about a pointer whose object has
// already been deleted.
bool holds_resource(const Orvane::ResourceManager& resources, int type, const Orvane::Resource* resource)
{
    for (int index = 0; index < resources.get_resource_count(type); ++index)
    {
        if (resources.get_resource(type, index) == resource)
            return true;
    }
    return false;
}

char upper_byte(char c)
{
    // Independent of the locale: 'b' becomes 'B', while the bytes of a UTF-8 sequence fall outside
    // 'a' to 'z' whether char is signed or not. The length stays the same, which lets find_line
    // fill a buffer of the text's own size.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void upper_in_place(std::string& text)
{
    for (char& c : text)
        c = upper_byte(c);
}

std::string language_file_path(const std::string& name)
{
    // Without a resource manager the folder is relative to the working directory: "english" gives
    // "GameResources/database/lang/english.lang".
    const std::string root =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_root_folder() : "GameResources";
    return Orvane::format_string("%s/%s%s%s", root.c_str(), LANGUAGE_FOLDER, name.c_str(), LANGUAGE_EXTENSION);
}

// Kept outside the class, so a listener registered before the Localization exists already takes
// part in the constructor's set_language. It must be unregistered with nullptr before it is
// destroyed.
Localization::Listener* listener = nullptr;
} // namespace

Localization* Localization::instance = nullptr;

void Localization::set_listener(Listener* new_listener)
{
    listener = new_listener;
}

Localization::Localization()
{
    // Set before set_language, since a database reload in there reaches the translations through
    // instance.
    instance = this;
    set_language(ConfigManager::instance != nullptr ? ConfigManager::instance->language : DEFAULT_LANGUAGE);
}

Localization::~Localization()
{
    // A newer object may have taken the place meanwhile; its pointer is left alone.
    if (instance == this)
        instance = nullptr;
}

std::string Localization::translate(std::string_view text) const
{
    if (!active || text.empty())
        return std::string(text);
    const std::string* line = find_line(text);
    // A text without a line comes back empty, not as itself; callers that must tell the two apart
    // use find_translation.
    return line != nullptr ? *line : std::string();
}

bool Localization::find_translation(std::string_view text, std::string& translation) const
{
    if (!active || text.empty())
        return false;
    const std::string* line = find_line(text);
    if (line == nullptr)
        return false;
    // Written only on success, so the caller's string survives a miss.
    translation = *line;
    return true;
}

// The pointer returned leads into the table and is good only until the next load clears it; both
// callers copy the string at once.
const std::string* Localization::find_line(std::string_view text) const
{
    // Labels and descriptions fit the buffer; a longer text pays for a string of its own.
    constexpr size_t BUFFER_SIZE = 256;
    char buffer[BUFFER_SIZE];
    std::string long_key;
    std::string_view key;
    // A text of exactly 256 bytes still fits, as the view carries its length and needs no
    // terminator.
    if (text.size() <= BUFFER_SIZE)
    {
        for (size_t i = 0; i < text.size(); ++i)
            buffer[i] = upper_byte(text[i]);
        key = std::string_view(buffer, text.size());
    }
    else
    {
        long_key = text;
        upper_in_place(long_key);
        // The view borrows from long_key, which is therefore declared outside this block to
        // outlive the search.
        key = long_key;
    }
    const auto found = translations.find(key);
    return found != translations.end() ? &found->second : nullptr;
}

void Localization::set_language(const std::string& requested)
{
    std::string name = Orvane::to_lower(requested);
    if (name == language)
    {
        // The settings may hold another spelling: "English" is put back as "english" even though
        // nothing is reloaded.
        remember_in_settings();
        return;
    }
    // The reload below deletes every definition that live creatures and items point at.
    if (listener != nullptr && listener->run_on_screen())
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Not changing the language to %s while a game is running, keeping %s",
                                                  name.c_str(), language.c_str()));
        return;
    }
    if (!has_language_file(name))
    {
        // With no language loaded yet the texts would show their keys ("ITEM_HP_TUBE"): the default one stands in.
        const bool fall_back = !active && name != DEFAULT_LANGUAGE && has_language_file(DEFAULT_LANGUAGE);
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Unknown language '%s' (a name of a-z, 0-9 and _ with a file in %s), "
                                                  "keeping '%s'",
                                                  requested.c_str(), LANGUAGE_FOLDER,
                                                  fall_back ? DEFAULT_LANGUAGE : language.c_str()));
        if (!fall_back)
        {
            // Puts the loaded name back over the refused one in the settings; with no language
            // recorded it changes nothing.
            remember_in_settings();
            return;
        }
        name = DEFAULT_LANGUAGE;
        // True when the default file exists but failed to parse earlier: the name was recorded
        // though nothing became active, and it is not read again here.
        if (name == language)
        {
            remember_in_settings();
            return;
        }
    }
    const bool large_glyphs = name == LARGE_GLYPH_LANGUAGE;
    // Language still holds the old name here. English to japanese and japanese to english both
    // count, english to another small-glyph language does not.
    const bool glyphs_change = large_glyphs || language == LARGE_GLYPH_LANGUAGE;
    if (glyphs_change)
        rebuild_fonts();
    // Set after the old fonts are gone and before fonts_changed, so overlays made there are built
    // at the new size.
    Orvane::set_font_size_offset(large_glyphs ? LARGE_GLYPH_FONT_OFFSET : 0.0f);
    language = name;
    // Only now do the interface font's name and size follow the new language, so the overlays are made here.
    if (glyphs_change && listener != nullptr)
        listener->fonts_changed();
    Orvane::log_message(Orvane::LogLevel_Info, Orvane::format_string("Setting localization to %s", name.c_str()));
    load_language_file(name);
    remember_in_settings();
    // At start-up the Database does not exist yet and reads its texts later, through the table
    // already loaded.
    if (Database::instance != nullptr)
        Database::instance->load_all();
}

bool Localization::has_language_file(const std::string& name)
{
    std::error_code ignored;
    // The form is checked first, so no path is built from a refused name. The error_code overload
    // makes a failed file query count as "no file" instead of throwing.
    return is_language_name(name) && std::filesystem::is_regular_file(language_file_path(name), ignored);
}

void Localization::remember_in_settings() const
{
    if (ConfigManager::instance != nullptr && !language.empty())
        ConfigManager::instance->language = language;
}

bool Localization::is_language_name(const std::string& name)
{
    if (name.empty() || name.size() > MAX_LANGUAGE_NAME)
        return false;
    for (char c : name)
    {
        // Capitals are refused too: set_language lowers the name beforehand, a direct caller has
        // to do so itself. Dots and slashes fail here.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// Must run before the new size offset is set. The listener is told even when there is no resource
// manager.
void Localization::rebuild_fonts()
{
    Orvane::ResourceManager* resources = Orvane::ResourceManager::instance;
    if (resources != nullptr)
    {
        // Last loaded first, as they were built on one another's textures.
        for (int index = resources->get_resource_count(Orvane::ResourceType_Font) - 1; index >= 0; --index)
        {
            Orvane::Resource* font = resources->get_resource(Orvane::ResourceType_Font, index);
            if (font == nullptr)
                continue;
            // Taken out of the manager before it is deleted, so the manager keeps no pointer to
            // freed memory.
            resources->remove_resource(Orvane::ResourceType_Font, font);
            // The glyph texture is freed only when the manager held it: an image font may share its picture.
            auto* sprite_font = dynamic_cast<Orvane::SpriteFont*>(font);
            Orvane::Texture* texture = sprite_font != nullptr ? sprite_font->get_texture() : nullptr;
            // Also guards against a double delete: when two fonts share a texture, the first one
            // removes it from the manager, and for the second the search no longer finds it.
            if (texture != nullptr && holds_resource(*resources, Orvane::ResourceType_Texture, texture))
            {
                resources->remove_resource(Orvane::ResourceType_Texture, texture);
                texture->auto_delete = false;
                texture->release();
                delete texture;
            }
            font->auto_delete = false;
            font->release();
            delete font;
        }
    }
    // Widgets that keep texts or glyphs of the old fonts let go of them now; the overlays made with the interface
    // font are made again once the new language is set.
    if (listener != nullptr)
        listener->fonts_released();
}

bool Localization::load_language_file(const std::string& name)
{
    return load_translation_file(language_file_path(name));
}

bool Localization::load_translation_file(const std::string& path)
{
    // Cleared before parsing, so a file that fails leaves no lines of the previous language
    // behind.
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
    // The table is made at its size once rather than grown by rehashing: at most one entry per element.
    size_t elements = 0;
    for (const tinyxml2::XMLElement* line = root->FirstChildElement(); line != nullptr;
         line = line->NextSiblingElement())
        ++elements;
    translations.reserve(elements);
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
        // Only the first child counts, and it must be text. An empty element, or one that opens
        // with a comment, gets no entry, so find_translation reports it as missing.
        if (first == nullptr || first->ToText() == nullptr)
            continue;
        // try_emplace keeps an existing key: the first line of a key wins.
        std::string key = original;
        // Originals that differ only in the case of a-z fall together here: after "Sword", a line
        // for "SWORD" is a duplicate and is dropped.
        upper_in_place(key);
        // The translation is copied into the table, as the text belongs to document and goes away
        // with it.
        translations.try_emplace(std::move(key), first->Value());
    }
    // Reached only after a whole file was read, even one without usable lines. Nothing sets it
    // back to false.
    active = true;
    return true;
}

std::string translated(const std::string& text)
{
    return Localization::instance != nullptr ? Localization::instance->translate(text) : text;
}

std::string translated(const char* text)
{
    // Checked first because neither a string nor a string_view may be built from a null pointer.
    if (text == nullptr)
        return std::string();
    return Localization::instance != nullptr ? Localization::instance->translate(text) : std::string(text);
}

std::string to_upper(const std::string& text)
{
    std::string result = text;
    upper_in_place(result);
    return result;
}
} // namespace Murkhollow
