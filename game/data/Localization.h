#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Murkhollow
{
// Turns the program's texts (English phrases and upper-case keys) into the active language's texts. One object
// exists, created by the start-up hook before the Database and deleted at shut-down; reached through
// Localization::instance. Until a translation file has loaded it is inactive and every text passes through as
// written; once one has loaded it stays active, and a text without a line translates to "".
// A change of language reloads the content database, whose loaders translate labels and descriptions as they read
// them; it is therefore refused while a run is on screen, whose creatures and items point into the database.
class Localization
{
public:
    static Localization* instance;

    // What the interface has to do about a change of language: it keeps texts and glyphs of the old fonts in its
    // widgets and has the run on screen. Registered by the interface; while none is, nothing is refused and no
    // widget is told.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A run is on screen: the change is refused.
        virtual bool run_on_screen() const = 0;
        // The old fonts were freed: widgets holding texts or glyphs of them let go of them.
        virtual void fonts_released() = 0;
        // The interface font's name and size follow the new language: the overlays made with it are made again.
        virtual void fonts_changed() = 0;
    };
    // Not owned; nullptr for none.
    static void set_listener(Listener* listener);

    // Becomes the instance and switches to the configured language ("english" without settings).
    Localization();
    virtual ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The text to show: the text itself while inactive or when empty, else its line's translation or "".
    std::string translate(std::string_view text) const;
    // True, with the translation, when the active dictionary has a line for the text. Lets a caller tell a missing
    // line from a text that translates to itself.
    bool find_translation(std::string_view text, std::string& translation) const;

    // The name is taken in lower case; nothing when it is already the language. A name that is not letters, digits
    // and "_", or that has no translation file, and any change while a run is on screen, are refused with a log
    // line; while no language is loaded yet a refused name loads "english" instead, so that no text shows its key.
    // Otherwise rebuilds the fonts when "japanese" is left or entered, logs the switch, loads the language's file
    // and reloads the Database when it exists. The settings' language follows the one loaded, so that config.ini
    // is written with a name that loads.
    void set_language(const std::string& requested);
    // The names set_language accepts the form of: lower-case letters, digits and "_". The name becomes part of
    // file paths, so nothing that could climb out of the language folder gets through.
    static bool is_language_name(const std::string& name);
    std::string current_language() const { return language; }
    bool is_active() const { return active; }

    // Reads "database/lang/<name>.lang" under the resource root. False (logged, table left empty) when the file
    // does not parse or has no <lines> root.
    bool load_language_file(const std::string& name);
    // The same for a file at an explicit path.
    bool load_translation_file(const std::string& path);

private:
    // A language name with a translation file under the resource root.
    static bool has_language_file(const std::string& name);
    // Writes the loaded language into the settings, when both exist.
    void remember_in_settings() const;
    // Takes every loaded font out of the resource manager and frees it with its glyph texture, so that fonts are
    // built anew with the new size offset.
    void rebuild_fonts();

    // Hashes a key and the upper-cased text asked for alike, so a lookup needs no string of its own.
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
    };

    // The line of the text, null when there is none; the table is searched with the text upper-cased.
    const std::string* find_line(std::string_view text) const;

    std::string language;
    // Upper-cased original -> translation. A content load asks it for every label and description.
    std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> translations;
    bool active = false;
};

// The text in the current language, or the text as written while no Localization exists (tools, tests, the first
// steps of start-up). The one way to translate that copes with its absence.
std::string translated(const std::string& text);
// The same for a text the caller holds as characters (a file's attribute), without a string made for the asking.
std::string translated(const char* text);

// Copy with the bytes "a" to "z" turned into "A" to "Z"; every other byte (UTF-8 sequences included) kept.
std::string to_upper(const std::string& text);
} // namespace Murkhollow
