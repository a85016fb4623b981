/*
 * Walks a game's resource folder, loads its art, sound, fonts, layouts, database and translations
 * through the game's own loaders, and gathers each problem as a Fault naming file, entry and
 * message. ContentChecker::run builds one Impl, whose run() calls the checks in a fixed order. The
 * early checks fill sets of sheets, sounds, animation banks, particle files and fonts, and the
 * later ones look names up there, so moving a check can turn good content into faults. Texts and
 * sentence ids are queued along the way and compared with each language last. Problems logged by
 * the loaders reach the same fault list through FaultLogger.
 */
#include "tools/contentcheck/ContentChecker.h"

#include "engine/core/INI_Reader.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/iLogger.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteFont.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/ovImage.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundBank.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/Difficulty.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/FloorTheme.h"
#include "game/data/ItemDefinition.h"
#include "game/data/Localization.h"
#include "game/data/ObjectDefinition.h"
#include "game/data/TextFormatter.h"
#include "game/data/TranslatedTexts.h"
#include "game/play/GameHooks.h"
#include "game/rules/Ability.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item.h"
#include "game/rules/Skill.h"
#include "game/rules/StatIndex.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorReachability.h"
#include "game/world/ObjectType.h"
#include "tools/contentcheck/NameTables.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace ContentCheck
{
namespace
{
namespace fs = std::filesystem;
using Orvane::format_string;

// The result refers into the list that game_resource_folders() hands out, so that list has to
// outlive the use of the folders. Only the first entry of a type counts; a second entry of the
// same type would not be reached.
const std::vector<const char*>& folders_of(int type)
{
    for (const Murkhollow::ResourceFolders& list : Murkhollow::game_resource_folders())
    {
        if (list.type == type)
            return list.folders;
    }
    // A type without an entry gets an empty list. It is static because the function returns a
    // reference, which a plain local would leave dangling.
    static const std::vector<const char*> none;
    return none;
}

// The thirteen database files, in the order the database reads them.
const char* const DATABASE_FILES[] = {
    "database/database.xml",         "database/entities_stats.entity", "database/dungeon_floors.xml",
    "database/dungeon_rooms_db.xml", "database/status_effects_db.xml", "database/abilities_db.xml",
    "database/skills_db.xml",        "database/items_db.xml",          "database/objects_db.xml",
    "database/equipment_db.xml",     "database/enemies.entity",        "database/npc.entity",
    "database/hero.entity",
};

// Creature actions whose end the turn waits for: an animation that loops never ends.
const char* const WAITED_ACTIONS[] = {"attack",       "attack_sword", "attack_bow", "attack_magic", "attack_mace",
                                      "attack_staff", "throw",        "die",        "eat",          "drink"};

// Files that document the content rather than being content; they keep their conventional names.
bool is_documentation(const std::string& file_name)
{
    // The match is exact: "README.md" may keep its capitals, while "Readme.md" is reported like
    // any other file by check_file_names.
    return file_name == "README.md" || file_name == "THIRD-PARTY.md";
}

// Collects the errors and warnings logged while a file is read, with the file they belong to.
class FaultLogger : public Orvane::iLogger
{
public:
    // Impl holds the logger in a unique_ptr, so it is marked as not owned by the manager; two
    // owners would delete it twice. The logger keeps a reference to the fault list, which
    // therefore has to outlive it.
    explicit FaultLogger(std::vector<Fault>& out) : faults(out) { owned_by_manager = false; }
    void write(int level, const std::string& text) override
    {
        // Other levels are dropped. The entry stays empty because a log line does not say which
        // entry it is about. This appends straight to the list, without the filter for missing
        // files that Impl::fault applies.
        if (level == Orvane::LogLevel_Error || level == Orvane::LogLevel_Warning)
            faults.push_back({file, "",
                              (level == Orvane::LogLevel_Error ? "error while loading: "
                                                               : "warning while "
                                                                 "loading: ") +
                                  text});
    }
    // Set by each check just before it loads something. A load without a new value here would have
    // its messages listed under the file read before it.
    std::string file;

private:
    std::vector<Fault>& faults;
};

// The code points of a UTF-8 text; a malformed sequence gives 0xFFFD for its first byte.
std::vector<uint32_t> code_points(const std::string& text)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence: 0xC3 shifted right by 5
        // is 0x6, so two bytes. Length 0 marks a byte that cannot start a sequence, such as a lone
        // continuation byte 0xA9.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        // Also catches a sequence cut off by the end of the text, so the inner loop below never
        // reads past it. Advancing by one byte guarantees that the loop ends.
        if (length == 0 || i + length > text.size())
        {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte, then each continuation byte adds six more. For
        // C3 A9, the start is 0x03, and 0x03 << 6 | 0x29 gives 0xE9.
        uint32_t code = length == 1 ? byte : length == 2 ? (byte & 0x1F) : length == 3 ? (byte & 0x0F) : (byte & 0x07);
        bool valid = true;
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : 0xFFFD);
        // After a malformed sequence only the first byte is passed, so the bytes behind it are
        // read afresh: C3 41 gives 0xFFFD and then the letter A, which would be lost if the whole
        // length were skipped.
        i += valid ? length : 1;
    }
    return out;
}

// The reverse of code_points for one character, used to show the character itself in a fault line.
// The ranges pick one to four bytes: U+20AC falls below 0x10000 and becomes E2 82 AC. The 0xFFFD
// of a malformed text becomes EF BF BD, so the fault line stays valid UTF-8.
std::string encode(uint32_t code)
{
    std::string out;
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// Looks at the ASCII letters A to Z only, byte by byte. The bytes of a multi-byte character are
// all above 0x7F, so an accented capital does not count.
bool has_capital(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The "%word%" placeholders of a sentence.
std::set<std::string> placeholders(const std::string& text)
{
    std::set<std::string> out;
    size_t at = 0;
    while ((at = text.find('%', at)) != std::string::npos)
    {
        // Takes the text between two neighbouring percent signs as a candidate. A last sign
        // without a partner ends the search.
        const size_t end = text.find('%', at + 1);
        if (end == std::string::npos)
            break;
        const std::string word = text.substr(at, end - at + 1);
        // The size test refuses "%%", which has nothing between its signs. Only lower-case letters
        // and underscores count, so "%Name%" or "%1%" is plain text here.
        const bool is_word = word.size() > 2 && std::all_of(word.begin() + 1, word.end() - 1,
                                                            [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
        if (is_word)
        {
            out.insert(word);
            // After a placeholder the search goes on behind its closing sign, but after a failed
            // candidate that sign may open the next one. In "50% of %name%" the candidate "% of %"
            // fails on its blanks, the search resumes at its second sign, and "%name%" is found.
            at = end + 1;
        }
        else
            at = end;
    }
    return out;
}

// A text the code translates and, for printf and numbered texts, the values it fills in.
struct WantedText
{
    std::string key;
    std::string style; // "plain", "printf", "numbered"
    std::string arguments;
    std::string source_file; // where the key comes from, for the fault line
};

// The label key of an item or a piece of equipment, with the names the files know it by.
struct ItemName
{
    std::string key;
    std::string id;
    std::string picture;
};

} // namespace

// Gives "file [entry]: message", or "file: message" for a fault that concerns the whole file and
// has no entry.
std::string describe(const Fault& fault)
{
    std::string line = fault.file;
    if (!fault.entry.empty())
        line += " [" + fault.entry + "]";
    return line + ": " + fault.message;
}

// Holds the state of a single run. The sets that remember what was seen, wanted or missing are
// never cleared, so a second run on the same object would skip texts and repeat faults;
// ContentChecker::run makes a new one each time.
struct ContentChecker::Impl
{
    Impl(const std::string& resource_root, const std::string& names_folder) : root(resource_root), names(names_folder)
    {
    }

    std::string root;
    std::string names;
    NameTables tables;
    std::vector<Fault> faults;
    // Declared after faults, so it is destroyed before the vector it refers to.
    std::unique_ptr<FaultLogger> logger;
    // Borrowed from a unique_ptr local to run(), so it is usable only between the creation of that
    // manager and its reset at the end of run().
    Orvane::ResourceManager* resources = nullptr;

    // Holds the file stems of the sheets that did load; check_sheets fills it. Until then
    // area_exists answers false for every area.
    std::set<std::string> sheet_names;
    std::set<std::string> bank_names;
    std::set<std::string> particle_names;
    std::map<std::string, std::set<std::string>> sounds_by_bank;
    // Keyed by the stem of the font's XML file. The presence of a key tells that the font is
    // there; the set behind it holds the code points it can draw.
    std::map<std::string, std::set<uint32_t>> font_characters;
    std::vector<WantedText> wanted_texts;
    std::vector<ItemName> item_names;
    std::set<std::string> wanted_keys; // upper-cased, to add each key once

    std::set<std::string> missing_files; // database files reported absent: their entries are not listed again
    std::vector<std::pair<std::string, float>> hit_point_scales; // per difficulty section, as the file gives it

    // Every check reports through here, so that an absent database file gives one line. Without
    // items_db.xml, each row of the items table would otherwise add its own "item is missing" for
    // a name that cannot be found anyway.
    void fault(const std::string& file, const std::string& entry, const std::string& message)
    {
        if (missing_files.count(file) == 0)
            faults.push_back({file, entry, message});
    }

    // Gives the path below the root with forward slashes, the form used in fault lines. The
    // error_code overload returns an empty path on failure where the other one throws.
    std::string relative(const fs::path& path) const
    {
        std::error_code ignored;
        return fs::relative(path, root, ignored).generic_string();
    }

    // Queues a text for check_translations. Keys are compared in upper case, so "Bread" and
    // "BREAD" are one request, and the first request fixes style, arguments and source. That is
    // why run() collects the code's texts before the database's: a label sharing the key of a
    // printf text cannot turn it into a plain one, whose values would go unchecked. An empty key
    // is ignored and leaves no trace in the set.
    void want_text(const std::string& key, const std::string& style, const std::string& arguments,
                   const std::string& source_file)
    {
        if (key.empty() || !wanted_keys.insert(Murkhollow::to_upper(key)).second)
            return;
        wanted_texts.push_back({key, style, arguments, source_file});
    }

    // ---- Files

    void check_file_names()
    {
        std::error_code code;
        // The walk uses error codes instead of exceptions: a root that cannot be opened gives the
        // end iterator at once, and a failing step ends the loop through code.
        for (auto it = fs::recursive_directory_iterator(root, code); !code && it != fs::recursive_directory_iterator();
             it.increment(code))
        {
            // Folders are visited as well as files, but only the last part of the path is tested.
            // A folder with a capital is therefore reported once, not again for each file inside
            // it.
            const std::string name = it->path().filename().string();
            if (has_capital(name) && !is_documentation(name))
                fault(relative(it->path()), "", "file name with capitals; every content file name is lower case");
        }
    }

    // Names (without extension) of the files of one extension in the folders registered for a type.
    std::vector<std::pair<std::string, std::string>> files_of(int type, const std::string& extension) const
    {
        std::vector<std::pair<std::string, std::string>> out; // name, relative path
        for (const char* folder : folders_of(type))
        {
            std::error_code code;
            std::vector<std::pair<std::string, std::string>> here;
            // Looks at the folder itself and not at its subfolders. A registered folder that does
            // not exist sets the error code and simply adds no files.
            for (auto it = fs::directory_iterator(fs::path(root) / folder, code);
                 !code && it != fs::directory_iterator(); it.increment(code))
            {
                if (it->is_regular_file() && it->path().extension() == extension)
                    here.emplace_back(it->path().stem().string(), relative(it->path()));
            }
            // The file system lists a folder in no fixed order, so sorting makes the fault list
            // the same from run to run. Each folder is sorted on its own, which keeps the folders
            // in their registered order.
            std::sort(here.begin(), here.end());
            out.insert(out.end(), here.begin(), here.end());
        }
        return out;
    }

    // A name with an extension is looked up as it stands; one without is tried as .png and then as
    // .jpg, so "hero" matches "hero.png" or "hero.jpg". Everything after the last dot counts as an
    // extension. The path found is not used, only whether there is one.
    bool texture_exists(const std::string& name)
    {
        std::string path;
        if (fs::path(name).has_extension())
            return resources->find_file(name, Orvane::ResourceType_Texture, path);
        return resources->find_file(name + ".png", Orvane::ResourceType_Texture, path) ||
               resources->find_file(name + ".jpg", Orvane::ResourceType_Texture, path);
    }

    // ---- Art, sound, fonts and layouts

    void check_sheets()
    {
        for (const auto& [name, path] : files_of(Orvane::ResourceType_SpriteSheet, ".sheet"))
        {
            // Set before the load, so that whatever the sheet loader logs is listed under this
            // sheet.
            logger->file = path;
            Orvane::SpriteSheet* sheet = resources->get_sprite_sheet(name);
            if (sheet == nullptr)
            {
                fault(path, "", "the sheet does not load");
                continue;
            }
            // Only a sheet that loaded is recorded. One that failed has its own fault above, and
            // everything that draws from it will be reported too, since area_exists then answers
            // false.
            sheet_names.insert(name);
            for (const Orvane::SpriteSheetArea* area : sheet->areas)
            {
                if (!texture_exists(area->texture_name))
                    fault(path, area->name, "texture \"" + area->texture_name + "\" not found");
                if (area->source.width <= 0.0f || area->source.height <= 0.0f)
                    fault(path, area->name, "area without a size");
            }
        }
    }

    void check_sound_banks()
    {
        for (const auto& [name, path] : files_of(Orvane::ResourceType_SoundBank, ".soundbank"))
        {
            logger->file = path;
            auto* bank = static_cast<Orvane::SoundBank*>(resources->get_sound_bank(name));
            // A bank that does not load leaves no entry in sounds_by_bank, so sound_exists answers
            // false for whatever is asked of it.
            if (bank == nullptr)
                continue;
            // The bank's entry is made here even if it holds no sounds. The sounds are recorded
            // before their files are checked, so a sound whose file is missing gives a fault here
            // but still counts as known to the animations and abilities that play it.
            std::set<std::string>& known = sounds_by_bank[name];
            for (const Orvane::Sound* sound : bank->sounds)
            {
                known.insert(sound->get_name());
                const std::string extension = fs::path(sound->file_path).extension().string();
                if (extension != ".wav" && extension != ".ogg")
                    fault(path, sound->get_name(), "sound file must end in .wav or .ogg: " + sound->file_path);
                std::error_code ignored;
                if (!fs::is_regular_file(sound->file_path, ignored))
                    fault(path, sound->get_name(), "sound file not found: " + relative(sound->file_path));
                // Only the banks fx and music must use their own name as the category of their
                // sounds; other banks may name any category.
                if (sound->category_name != name && (name == "fx" || name == "music"))
                    fault(path, sound->get_name(),
                          "category \"" + sound->category_name + "\" instead of \"" + name + "\"");
            }
        }
    }

    // Answers false for an unknown bank as well as for an unknown sound. Correct only after
    // check_sound_banks has run. Names are compared exactly, capitals included.
    bool sound_exists(const std::string& bank, const std::string& sound) const
    {
        const auto found = sounds_by_bank.find(bank);
        return found != sounds_by_bank.end() && found->second.count(sound) > 0;
    }

    void check_anim_banks()
    {
        for (const auto& [name, path] : files_of(Orvane::ResourceType_AnimBank, ".anim"))
        {
            logger->file = path;
            auto* bank = static_cast<Orvane::SpriteAnimBank*>(resources->get_anim_bank(name));
            if (bank == nullptr)
            {
                fault(path, "", "the animation bank does not load");
                continue;
            }
            // Recorded before its animations are checked: a bank with a faulty animation still
            // counts as present, so find_animation can go on to look inside it.
            bank_names.insert(name);
            for (const Orvane::SpriteAnimDefinition* anim : bank->definitions)
            {
                if (resources->get_sprite_sheet(anim->sprite_sheet) == nullptr)
                    fault(path, anim->get_name(), "sprite sheet \"" + anim->sprite_sheet + "\" not found");
                if (anim->frames.empty())
                    fault(path, anim->get_name(), "animation without frames");
                for (const Orvane::SpriteAnimFrame& frame : anim->frames)
                {
                    // A negative index marks a frame whose area name was not matched to an area of
                    // the sheet, so the name is shown to help find it.
                    if (frame.area_index < 0)
                        fault(path, anim->get_name(),
                              "frame \"" + frame.area_name + "\" is not an area of sheet \"" + anim->sprite_sheet +
                                  "\"");
                    // Only frames with an fx trigger carry a sound name in trigger_data. The
                    // lookup needs the sound banks to have been read, which is why run() calls
                    // check_sound_banks first.
                    if (frame.trigger == Orvane::FrameTrigger_Fx && !sound_exists("fx", frame.trigger_data))
                        fault(path, anim->get_name(), "frame sound \"" + frame.trigger_data + "\" is not in bank fx");
                }
            }
        }
    }

    void check_particles()
    {
        for (const auto& [name, path] : files_of(Orvane::ResourceType_ParticleSystemDefs, ".particle"))
        {
            logger->file = path;
            auto* defs = static_cast<Orvane::ParticleSystemDefs*>(resources->get_particle_defs(name));
            // A file without emitters counts as a failure and stays out of particle_names, so
            // names that refer to it are reported as missing later.
            if (defs == nullptr || defs->definitions.empty())
            {
                fault(path, "", "the particle file yields no emitter");
                continue;
            }
            particle_names.insert(name);
            for (const Orvane::ParticleEmitterDef& emitter : defs->definitions)
            {
                // The image field has two meanings: without a sheet it names a texture of its own,
                // with a sheet it names an area of that sheet. The second case needs check_sheets
                // to have run.
                if (emitter.sheet.empty())
                {
                    if (!texture_exists(emitter.image))
                        fault(path, emitter.name, "texture \"" + emitter.image + "\" not found");
                }
                else if (!area_exists(emitter.sheet, emitter.image))
                    fault(path, emitter.name, "no area \"" + emitter.image + "\" in sheet \"" + emitter.sheet + "\"");
            }
        }
    }

    // True when every emitter of the particle file ends by itself, which the effects that wait for it need.
    bool particles_end(const std::string& name)
    {
        auto* defs = static_cast<Orvane::ParticleSystemDefs*>(resources->get_particle_defs(name));
        // The callers ask particle_names first, so a file that failed to load normally does not
        // get this far; if it does, it counts as one that never ends.
        if (defs == nullptr)
            return false;
        for (const Orvane::ParticleEmitterDef& emitter : defs->definitions)
        {
            // The life is tested as "not above 0" rather than "0 or below" so that a NaN is
            // refused too: every comparison with NaN is false, and the negation makes it true. An
            // infinite life is above 0 and needs the separate test.
            if (emitter.repeat || !(emitter.emitter_life > 0.0f) || !std::isfinite(emitter.emitter_life))
                return false;
        }
        return true;
    }

    // The common test for a picture cut from a sheet. The sheet name is lowered before the lookup,
    // so the data may write it with capitals; the area name is passed on as given. Asking
    // sheet_names first keeps the resource manager from being asked for a sheet that failed or
    // does not exist. An empty sheet name is simply not found.
    bool area_exists(const std::string& sheet_name, const std::string& area)
    {
        if (sheet_name.empty() || sheet_names.count(Orvane::to_lower(sheet_name)) == 0)
            return false;
        Orvane::SpriteSheet* sheet = resources->get_sprite_sheet(sheet_name);
        return sheet != nullptr && sheet->find_area(area) != nullptr;
    }

    // Null when the bank or the animation does not exist.
    Orvane::SpriteAnimDefinition* find_animation(const std::string& bank_name, const std::string& anim)
    {
        // Needs check_anim_banks to have run. Unlike area_exists, this compares the bank name
        // exactly, so a bank written with a capital in the data is not found under its lower-case
        // file name.
        if (bank_names.count(bank_name) == 0)
            return nullptr;
        auto* bank = static_cast<Orvane::SpriteAnimBank*>(resources->get_anim_bank(bank_name));
        return bank != nullptr ? bank->find(anim) : nullptr;
    }

    void check_fonts()
    {
        std::error_code code;
        for (auto it = fs::directory_iterator(fs::path(root) / "fonts", code); !code && it != fs::directory_iterator();
             it.increment(code))
        {
            if (!it->is_regular_file() || it->path().extension() != ".xml")
                continue;
            const std::string path = relative(it->path());
            logger->file = path;
            tinyxml2::XMLDocument document;
            if (document.LoadFile(it->path().c_str()) != tinyxml2::XML_SUCCESS)
            {
                fault(path, "", std::string("font description does not parse: ") + document.ErrorName());
                continue;
            }
            // The reference creates the font's entry at once, so a description that parses counts
            // as a font that is present, and the branches below only add characters to it. One
            // that does not parse has no entry, and check_languages reports the font as not found.
            std::set<uint32_t>& characters = font_characters[it->path().stem().string()];
            if (const tinyxml2::XMLElement* freetype = document.FirstChildElement("freetype"))
            {
                // The face is rasterised only to learn which code points it yields; the glyph
                // images are thrown away with the raster. The folder of the description is passed
                // along for the font face.
                Orvane::FontRaster raster;
                if (!Orvane::rasterize_freetype_font(freetype, 12, Orvane::path_directory(it->path().string()), raster))
                {
                    fault(path, "", "the font face does not load");
                    continue;
                }
                for (const Orvane::Glyph& glyph : raster.glyphs)
                    characters.insert(glyph.code_point);
            }
            else if (const tinyxml2::XMLElement* image_font = document.FirstChildElement("spritefont"))
            {
                const char* texture = image_font->Attribute("texture");
                if (texture == nullptr || !texture_exists(texture))
                    fault(path, "", "image font texture not found");
                const tinyxml2::XMLElement* list = image_font->FirstChildElement("characters");
                for (const tinyxml2::XMLElement* c = list != nullptr ? list->FirstChildElement("rectangle") : nullptr;
                     c != nullptr; c = c->NextSiblingElement())
                {
                    // A rectangle's char attribute is decoded as UTF-8, so a letter of several
                    // bytes is recorded as one code point, the form in which check_characters
                    // looks it up. Each code point of a longer attribute is added.
                    if (const char* text = c->Attribute("char"))
                        for (uint32_t point : code_points(text))
                            characters.insert(point);
                }
            }
            else
                fault(path, "", "neither a freetype nor a spritefont element");
        }
    }

    // "x,y": two numbers and a comma between them, as the menus read their positions.
    static bool is_position(const std::string& value)
    {
        // The final %c is a trap for leftovers: it matches only when something other than blanks
        // follows the second number. "12, 40" gives 2 and passes, "12,40px" gives 3 and "12 40"
        // gives 1, and both are refused.
        float x = 0.0f;
        float y = 0.0f;
        char rest = 0;
        return std::sscanf(value.c_str(), " %f , %f %c", &x, &y, &rest) == 2;
    }

    void check_layouts()
    {
        for (const char* file : {"gui/menu_positions.gui", "gui/menu_positions_compact.gui"})
        {
            logger->file = file;
            Orvane::INI_Reader layout;
            if (!layout.load(root + "/" + file))
            {
                fault(file, "", "layout file missing or unreadable");
                continue;
            }
            // The compact file is held only to its compact_vector rows; the continue below skips
            // the bar, text and area checks, which are for the main layout.
            if (std::string(file) != "gui/menu_positions.gui")
            {
                // The keys that only the compact file must hold.
                for (const auto& row : tables.rows("layout"))
                {
                    if (row.size() < 2 || row[0] != "compact_vector")
                        continue;
                    // An empty string is taken to mean that the key is missing, so a key written
                    // without a value is reported in the same way.
                    const std::string value = layout.get_string(row[1]);
                    if (value.empty())
                        fault(file, row[1], "layout key missing");
                    else if (!is_position(value))
                        fault(file, row[1], "not two numbers: \"" + value + "\"");
                }
                continue;
            }
            // If Main_Bar:sheet is missing, the name is empty and area_exists refuses it, so each
            // of the five bar pictures is reported.
            const std::string sheet = layout.get_string("Main_Bar:sheet");
            for (const char* key : {"Main_Bar:HP_Bkg", "Main_Bar:HP_Foreground", "Main_Bar:Mana_Bkg",
                                    "Main_Bar:Mana_Foreground", "Main_Bar:ActionBkgUnselected"})
            {
                if (!area_exists(sheet, layout.get_string(key)))
                    fault(file, key, "no area \"" + layout.get_string(key) + "\" in sheet \"" + sheet + "\"");
            }
            // The first cell of a row says how the keys after it are checked. A row too short for
            // its kind, or of a kind not named here, such as compact_vector, is passed over.
            for (const auto& row : tables.rows("layout"))
            {
                if (row.size() >= 2 && row[0] == "text")
                {
                    const std::string text = layout.get_string(row[1]);
                    // The value of a text key is itself a key for the translations, so it is
                    // queued and each language is checked for it later. This is why the layouts
                    // must be read before check_languages.
                    if (text.empty())
                        fault(file, row[1], "layout key missing");
                    else
                        want_text(text, "plain", "", file);
                }
                else if (row.size() >= 3 && row[0] == "area")
                {
                    const std::string area_sheet = layout.get_string(row[1]);
                    const std::string area = layout.get_string(row[2]);
                    if (!area_exists(area_sheet, area))
                        fault(file, row[2], "no area \"" + area + "\" in sheet \"" + area_sheet + "\"");
                }
                else if (row.size() >= 2 && row[0] == "vector")
                {
                    const std::string value = layout.get_string(row[1]);
                    if (value.empty())
                        fault(file, row[1], "layout key missing");
                    else if (!is_position(value))
                        fault(file, row[1], "not two numbers: \"" + value + "\"");
                }
                else if (row.size() >= 2 && row[0] == "number")
                {
                    // Only the presence of a value is tested; whether it reads as a number is not.
                    if (layout.get_string(row[1]).empty())
                        fault(file, row[1], "layout key missing");
                }
            }
        }
    }

    // ---- Fixed names of art and sound

    void check_fixed_art_names()
    {
        // Each row is a sheet followed by the areas the code draws from it. This loop and those
        // below read row[0] without testing for it, so they rely on NameTables giving no empty
        // rows.
        for (const auto& row : tables.rows("sheets"))
        {
            // A missing sheet gives one fault and the continue skips its areas, which would
            // otherwise each be reported as missing too.
            if (sheet_names.count(row[0]) == 0)
            {
                fault("sheets.names", row[0], "sprite sheet \"" + row[0] + "\" not found");
                continue;
            }
            for (size_t i = 1; i < row.size(); ++i)
            {
                if (!area_exists(row[0], row[i]))
                    fault(row[0] + ".sheet", row[i], "area the code asks for is missing");
            }
        }
        for (const auto& row : tables.rows("animations"))
        {
            if (row.size() < 3)
                continue;
            // A row holds bank, animation and the way it must play: "loop" in the third cell asks
            // for a looping animation, any other word for one that ends. An animation the code
            // waits for would hold it forever if it looped.
            const Orvane::SpriteAnimDefinition* anim = find_animation(row[0], row[1]);
            if (anim == nullptr)
                fault(row[0] + ".anim", row[1], "animation the code asks for is missing");
            else if (anim->loop != (row[2] == "loop"))
                fault(row[0] + ".anim", row[1],
                      row[2] == "loop" ? "must loop" : "must not loop: the code waits for it");
        }
        for (const auto& row : tables.rows("particles"))
        {
            // The two tests are in this order because particles_end loads the file by name, which
            // makes sense only for one that check_particles has accepted.
            if (particle_names.count(row[0]) == 0)
                fault("effects/" + row[0] + ".particle", "", "particle file the code asks for is missing");
            else if (!particles_end(row[0]))
                fault("effects/" + row[0] + ".particle", "", "every emitter needs repeat=\"0\" and a finite life");
        }
        for (const auto& row : tables.rows("fonts"))
            if (font_characters.count(row[0]) == 0)
                fault("fonts/" + row[0] + ".xml", "", "font the code asks for is missing");
        for (const auto& row : tables.rows("textures"))
            if (!texture_exists(row[0]))
                fault(row[0], "", "texture the code asks for is missing");
        for (const auto& row : tables.rows("files"))
        {
            std::error_code ignored;
            if (!fs::is_regular_file(fs::path(root) / row[0], ignored))
                fault(row[0], "", "file the code reads is missing");
        }
        // The first cell names the sound bank, the cells after it the sounds. A bank that is
        // missing altogether has each of its sounds reported.
        for (const auto& row : tables.rows("sounds"))
        {
            for (size_t i = 1; i < row.size(); ++i)
            {
                if (!sound_exists(row[0], row[i]))
                    fault("sound/" + row[0] + ".soundbank", row[i], "sound the code plays is missing");
            }
        }
    }

    // ---- Database

    std::string database_file_of(const char* loader) const { return std::string("database/") + loader; }

    bool database_file_present(const char* relative_path)
    {
        std::error_code ignored;
        if (fs::is_regular_file(fs::path(root) / relative_path, ignored))
            return true;
        // Reported before the file joins missing_files. The other way round, fault() would take
        // this very line for one of those to be left out, and the missing file would never be
        // mentioned.
        fault(relative_path, "", "database file is missing");
        missing_files.insert(relative_path);
        return false;
    }

    void load_database(Murkhollow::Database& db)
    {
        using Loader = bool (Murkhollow::Database::*)();
        struct Step
        {
            const char* file;
            Loader loader;
        };
        // Pairs each file with the Database method that reads it, so that a missing file skips its
        // own step only and the logger can name the file being read. The steps run from top to
        // bottom, stat blocks first and heroes last.
        const Step steps[] = {
            {"database/entities_stats.entity", &Murkhollow::Database::load_entity_stats},
            {"database/dungeon_floors.xml", &Murkhollow::Database::load_floors},
            {"database/dungeon_rooms_db.xml", &Murkhollow::Database::load_rooms},
            {"database/status_effects_db.xml", &Murkhollow::Database::load_status_effects},
            {"database/abilities_db.xml", &Murkhollow::Database::load_abilities},
            {"database/skills_db.xml", &Murkhollow::Database::load_skills},
            {"database/items_db.xml", &Murkhollow::Database::load_items},
            {"database/objects_db.xml", &Murkhollow::Database::load_objects},
            {"database/equipment_db.xml", &Murkhollow::Database::load_equipment},
            {"database/enemies.entity", &Murkhollow::Database::load_enemies},
            {"database/npc.entity", &Murkhollow::Database::load_npcs},
            {"database/hero.entity", &Murkhollow::Database::load_heroes},
        };
        // Handled apart from the table because its settings are read once for each difficulty and
        // not once for the whole file.
        if (database_file_present("database/database.xml"))
            check_difficulties(db);
        for (const Step& step : steps)
        {
            if (!database_file_present(step.file))
                continue;
            logger->file = step.file;
            (db.*step.loader)();
        }
    }

    void check_difficulties(Murkhollow::Database& db)
    {
        logger->file = "database/database.xml";
        // These names and the fields below are paired by position, and the loop that reports a
        // missing setting takes its count from the fields. A setting has to be added to both lists
        // at the same place, or a fault would name the wrong one.
        const char* const settings[] = {"experience_to_level_up",
                                        "exp_required_percentage_increment_per_level",
                                        "max_levels",
                                        "enemies_hp_global_scale",
                                        "enemies_extra_hp_percentage_per_level",
                                        "enemies_extra_hp_per_level",
                                        "items_sell_value_mult",
                                        "items_buy_value_mult",
                                        "hp_restored_per_turns",
                                        "mana_restored_per_turns",
                                        "gold_per_floor",
                                        "booby_trapped_chance"};
        for (int difficulty = Murkhollow::Difficulty_Easy; difficulty <= Murkhollow::Difficulty_Hell; ++difficulty)
        {
            // Every field starts as "not a number"; one the file does not set stays so.
            Murkhollow::DatabaseConfig& config = db.config;
            float* fields[] = {&config.experience_to_level_up,
                               &config.exp_required_percentage_increment_per_level,
                               &config.max_levels,
                               &config.enemies_hp_global_scale,
                               &config.enemies_extra_hp_percentage_per_level,
                               &config.enemies_extra_hp_per_level,
                               &config.items_sell_value_mult,
                               &config.items_buy_value_mult,
                               &config.hp_restored_per_turns,
                               &config.mana_restored_per_turns,
                               &config.gold_per_floor,
                               &config.booby_trapped_chance};
            for (float* field : fields)
                *field = std::numeric_limits<float>::quiet_NaN();
            if (!db.load_config(difficulty))
                return;
            const std::string section = Murkhollow::difficulty_name(difficulty);
            for (size_t i = 0; i < std::size(fields); ++i)
            {
                if (std::isnan(*fields[i]))
                    fault("database/database.xml", section, std::string("setting \"") + settings[i] + "\" is missing");
            }
            // The NaN test keeps a missing setting out of this check, as the loop above has
            // already reported it.
            if (!std::isnan(config.experience_to_level_up) && config.experience_to_level_up <= 0.0f)
                fault("database/database.xml", section, "experience_to_level_up must be above 0");
            // Only stored for now: the scale is judged against the stat blocks, which
            // load_database reads after this method returns. A missing scale is left out.
            if (!std::isnan(config.enemies_hp_global_scale))
                hit_point_scales.push_back({section, config.enemies_hp_global_scale});
        }
        // After the loop the config still holds the values of the last difficulty, with NaN for
        // each setting it lacks. The defaults replace them before the rest of the database is
        // read.
        db.config.set_defaults();
    }

    // A difficulty's hit-point scale times the largest stat block's hit points must fit an int: the factory holds
    // it there, but such enemies cannot be beaten. Checked once the stat blocks are read.
    void check_hit_point_scales(Murkhollow::Database& db)
    {
        for (const auto& [section, scale] : hit_point_scales)
        {
            for (const Murkhollow::EntityStats* stats : db.entity_stats)
            {
                // Multiplied as double, so the product can exceed the int range without
                // overflowing and be compared with it. A block of 300 hit points at a scale of
                // 10000000 gives 3000000000, above the 2147483647 an int holds, and is reported.
                const double hit_points = static_cast<double>(stats->stats[Murkhollow::Stat_Hp]) * scale;
                if (std::isfinite(hit_points) && std::fabs(hit_points) < static_cast<double>(INT_MAX))
                    continue;
                fault("database/database.xml", section,
                      format_string("enemies_hp_global_scale %g gives stat block \"%s\" hit points beyond the "
                                    "int range",
                                    static_cast<double>(scale), stats->name.c_str()));
                // One line per difficulty is enough. The block named is the first in list order
                // that goes beyond the range, which need not be the one with the most hit points.
                break;
            }
        }
    }

    // Shared by the checks of creatures, abilities, items, objects and rooms. The caller passes
    // the file and the entry to blame; the sheet itself is not cited as the place of the fault,
    // because it is the reference that has to be put right.
    void check_icon(const std::string& file, const std::string& entry, const std::string& sheet,
                    const std::string& image)
    {
        if (!area_exists(sheet, image))
            fault(file, entry, "picture \"" + image + "\" is not an area of sheet \"" + sheet + "\"");
    }

    // Goes through the tables of names that the code uses and looks each one up in the loaded
    // database. Faults are filed under the database file that should hold the name, so fault()
    // drops them all when that file is absent.
    void check_database_names(Murkhollow::Database& db)
    {
        for (const auto& row : tables.rows("stats"))
            if (db.find_entity_stats(row[0]) == nullptr)
                fault("database/entities_stats.entity", row[0], "stat block the code asks for is missing");
        // The optional second cell is the file to cite and does not narrow the search. It should
        // be the right one: it also decides whether the line is dropped because that file is
        // missing.
        for (const auto& row : tables.rows("entities"))
            if (db.find_entity(row[0]) == nullptr)
                fault("database/" + (row.size() > 1 ? row[1] : std::string("enemies.entity")), row[0],
                      "creature the code asks for is missing");
        for (const auto& row : tables.rows("status_effects"))
            if (db.find_status_effect(row[0]) == nullptr)
                fault("database/status_effects_db.xml", row[0], "status effect the code asks for is missing");
        for (const auto& row : tables.rows("abilities"))
            if (db.find_ability(row[0]) == nullptr)
                fault("database/abilities_db.xml", row[0], "ability the code asks for is missing");
        for (const auto& row : tables.rows("skills"))
            if (db.find_skill(row[0]) == nullptr)
                fault("database/skills_db.xml", row[0], "skill the code asks for is missing");
        // The optional second cell is the type the item must have. It is turned into a number by
        // Item::type_from_name, so it must be spelled as that method expects.
        for (const auto& row : tables.rows("items"))
        {
            const Murkhollow::ItemDefinition* item = db.find_item_def(row[0]);
            if (item == nullptr)
                fault("database/items_db.xml", row[0], "item the code asks for is missing");
            else if (row.size() > 1 && item->item_type != Murkhollow::Item::type_from_name(row[1]))
                fault("database/items_db.xml", row[0], "must be of type " + row[1]);
        }
        for (const auto& row : tables.rows("equipment"))
        {
            const Murkhollow::EquipmentDefinition* piece = db.find_equipment_def(row[0]);
            if (piece == nullptr)
            {
                fault("database/equipment_db.xml", row[0], "equipment the code asks for is missing");
                continue;
            }
            if (row.size() < 2)
                continue;
            // Kind 0 is a weapon, and anything else is treated as armour. The kind selects which
            // of the two type fields is turned into a name to compare with the row's second cell.
            const bool is_weapon = piece->kind == 0;
            const std::string kind = is_weapon ? Murkhollow::weapon_type_name(piece->weapon_type)
                                               : Murkhollow::armor_type_name(piece->armor_type);
            if (kind != row[1])
                fault("database/equipment_db.xml", row[0], "must be a " + row[1] + ", is a " + kind);
        }
        for (const auto& row : tables.rows("objects"))
            if (db.find_object_def(row[0]) == nullptr)
                fault("database/objects_db.xml", row[0], "map object the code places is missing");
        for (const auto& row : tables.rows("dungeons"))
            if (db.find_dungeon(row[0]) == nullptr)
                fault("database/dungeon_floors.xml", row[0], "dungeon the code asks for is missing");
        for (const auto& row : tables.rows("rooms"))
        {
            // Templates are looked up by type and name together, so a room of the right name under
            // another type still counts as missing. A row without a second cell asks for a regular
            // room.
            const int type = row.size() > 1 ? room_type_of(row[1]) : Murkhollow::Room_Regular;
            if (db.find_room(type, row[0]) == nullptr)
                fault("database/dungeon_rooms_db.xml", row[0],
                      "room template the code asks for is missing (type " + (row.size() > 1 ? row[1] : "regular") +
                          ")");
        }
        for (const auto& row : tables.rows("room_types"))
        {
            const int type = room_type_of(row[0]);
            const auto found = db.rooms_by_type.find(type);
            // A type can have an entry in the map with no rooms behind it, so both cases count as
            // having none.
            if (found == db.rooms_by_type.end() || found->second.empty())
                fault("database/dungeon_rooms_db.xml", row[0], "no room template of this type");
        }
    }

    // Turns a type name into its number by letting a throwaway descriptor read it. The names in
    // the tables thus follow the descriptor's own rules, with no second list of names to keep in
    // step.
    static int room_type_of(const std::string& name)
    {
        Murkhollow::FloorRoomDescriptor probe;
        probe.set_room_type(name);
        return probe.room_type;
    }

    void check_creatures(Murkhollow::Database& db)
    {
        for (const Murkhollow::EntityDefinition* entity : db.entities)
        {
            if (entity->kind == 3) // pets are copies of the enemies
                continue;
            // The kind tells which file to blame: 0 for heroes, 2 for NPCs and the enemies' file
            // for the rest. Kind 3 has been skipped above, so a picture missing from an enemy is
            // not reported a second time for its pet.
            const std::string file = entity->kind == 0   ? "database/hero.entity"
                                     : entity->kind == 2 ? "database/npc.entity"
                                                         : "database/enemies.entity";
            for (const Murkhollow::EntityAnim* anim : entity->anims)
            {
                const std::string entry = entity->name + " " + anim->action;
                // When the visual is not an animation, the field bank holds the name of a sprite
                // sheet and image one of its areas, so the two are checked as a picture.
                if (!anim->is_animation)
                {
                    check_icon(file, entry, anim->bank, anim->image);
                    continue;
                }
                const Orvane::SpriteAnimDefinition* definition = find_animation(anim->bank, anim->image);
                if (definition == nullptr)
                {
                    fault(file, entry, "no animation \"" + anim->image + "\" in bank \"" + anim->bank + "\"");
                    continue;
                }
                const bool waited = std::find(std::begin(WAITED_ACTIONS), std::end(WAITED_ACTIONS), anim->action) !=
                                    std::end(WAITED_ACTIONS);
                // Only the actions in WAITED_ACTIONS are held to this. A looping walk or idle
                // animation is fine, since nothing waits for its end.
                if (waited && definition->loop)
                    fault(file, entry, "animation \"" + anim->image + "\" loops, but the turn waits for its end");
            }
            for (const char* action : {"idle", "walk"})
            {
                // Either kind of visual will do here, a still picture or an animation; what counts
                // is that the action is listed at all. Whether the visual exists was checked in
                // the loop above.
                const bool has = std::any_of(entity->anims.begin(), entity->anims.end(),
                                             [&](const Murkhollow::EntityAnim* a) { return a->action == action; });
                if (!has)
                    fault(file, entity->name, std::string("no visual for the action ") + action);
            }
        }
    }

    void check_equipment_sets(Murkhollow::Database& db)
    {
        for (const Murkhollow::EntityEquipment* set : db.entity_equipment)
        {
            for (const Murkhollow::EntityWeapon& weapon : set->weapons)
            {
                const Murkhollow::EquipmentDefinition* piece = db.find_equipment_def(weapon.name);
                // A name that belongs to a piece of armour is refused as well, because the list is
                // of weapons and kind 0 is the weapon.
                if (piece == nullptr || piece->kind != 0)
                    fault("database/entities_stats.entity", set->name, "weapon \"" + weapon.name + "\" not found");
            }
            for (const Murkhollow::EntityAbility& ability : set->abilities)
            {
                if (db.find_ability(ability.name) == nullptr)
                    fault("database/entities_stats.entity", set->name, "ability \"" + ability.name + "\" not found");
            }
        }
    }

    void check_rules_content(Murkhollow::Database& db)
    {
        for (const auto& [name, effect] : db.status_effects)
            check_icon("database/status_effects_db.xml", name, effect->sheet, effect->image);
        for (const auto& [name, ability] : db.abilities)
        {
            const std::string file = "database/abilities_db.xml";
            check_icon(file, name, ability->sheet, ability->image);
            // Only active abilities have a sound and a visual to check. For any other kind the
            // cast gives null, and the picture checked above is all there is.
            const auto* active = dynamic_cast<const Murkhollow::Ability_Active*>(ability);
            if (active == nullptr)
                continue;
            // An empty name means that the ability has no sound, which is allowed.
            if (!active->fx.empty() && !sound_exists("fx", active->fx))
                fault(file, name, "sound \"" + active->fx + "\" is not in bank fx");
            // The turn waits for an ability's visual, so each kind must have a way to end:
            // particles by a finite life without repeat, an animation by not looping, a still
            // picture by landing. A visual that never ended would hold the turn for good.
            switch (active->visual_kind)
            {
            case Murkhollow::AbilityVisual_Particles:
                if (particle_names.count(active->visual_name) == 0)
                    fault(file, name, "particle file \"" + active->visual_name + "\" not found");
                else if (!particles_end(active->visual_name))
                    fault(file, name, "particle file \"" + active->visual_name + "\" never ends");
                break;
            case Murkhollow::AbilityVisual_SpriteAnim:
            {
                const Orvane::SpriteAnimDefinition* anim = find_animation(active->visual_bank, active->visual_name);
                if (anim == nullptr)
                    fault(file, name,
                          "no animation \"" + active->visual_name + "\" in bank \"" + active->visual_bank + "\"");
                else if (anim->loop)
                    fault(file, name,
                          "animation \"" + active->visual_name + "\" loops, but the turn waits for its end");
                break;
            }
            case Murkhollow::AbilityVisual_Sprite:
                check_icon(file, name, active->visual_bank, active->visual_name);
                // Reported apart from the picture check above, so an ability with a wrong picture
                // that is also not thrown gives two faults.
                if (!active->thrown)
                    fault(file, name, "a still visual ends only by landing: give it type_cast=\"throw\"");
                break;
            default:
                break;
            }
        }
        // Each hero class has its own map of skills, so a skill of the same name in two classes is
        // checked once for each.
        for (const auto& skills : db.class_skills)
            for (const auto& [name, skill] : skills)
            {
                check_icon("database/skills_db.xml", name, skill->sheet, skill->image);
                for (const std::string& ability : skill->granted_abilities)
                    if (db.find_ability(ability) == nullptr)
                        fault("database/skills_db.xml", name, "granted ability \"" + ability + "\" not found");
            }
        for (const Murkhollow::ItemDefinition* item : db.items)
        {
            if (item->name == "gold") // piles are drawn by amount from fixed areas
                continue;
            check_icon("database/items_db.xml", item->name, item->sheet, item->image);
        }
        for (const Murkhollow::EquipmentDefinition* piece : db.equipment)
            check_icon("database/equipment_db.xml", piece->name, piece->sheet, piece->image);
    }

    // What the generator, the loot and the shop need to ever finish, and what every class needs to buy.
    void check_playability(Murkhollow::Database& db)
    {
        // Covers the hero classes 0 to 4. A sixth class would need this bound raised to be checked
        // at all.
        for (int hero_class = 0; hero_class < 5; ++hero_class)
            if (db.weapon_defs_for_class(hero_class).empty())
                fault("database/equipment_db.xml", Murkhollow::hero_class_name(hero_class),
                      "no weapon this class may use, for the shop to offer");
        if (db.armors.empty())
            fault("database/equipment_db.xml", "", "no armour: loot falls back to armour");
        // Each of these types needs at least one item that can come up at the lowest level. An
        // item with prob 0 or with an item_lvl of 2 or more does not help: a draw that repeats
        // until it meets a fitting item would go on forever on the first floor.
        for (const char* type : {"regular", "eat", "drink", "treasure"})
        {
            const int wanted = Murkhollow::Item::type_from_name(type);
            const bool has =
                std::any_of(db.items.begin(), db.items.end(),
                            [&](const Murkhollow::ItemDefinition* item)
                            { return item->item_type == wanted && item->prob > 0.0f && item->item_lvl <= 1; });
            if (!has)
                fault("database/items_db.xml", type,
                      "no item of this type with prob above 0 at item_lvl 1: loot and shop draws would not end");
        }
        // The random object draw repeats until it meets a placeable object.
        for (const Murkhollow::FloorTheme* theme : db.floor_themes)
        {
            // The objects offered for a theme are asked for by the theme's name. The types ruled
            // out below are those the random draw may not place, so a group made only of, say,
            // shrines and hazards counts as having nothing to offer.
            const std::vector<Murkhollow::ObjectDefinition*> offered = db.object_defs_for_group(theme->name);
            const bool placeable = std::any_of(offered.begin(), offered.end(),
                                               [](const Murkhollow::ObjectDefinition* object)
                                               {
                                                   const int type = object->type;
                                                   return object->prob > 0.0f && type != Murkhollow::Object_LooseTile &&
                                                          type != Murkhollow::Object_TeleportPad &&
                                                          type != Murkhollow::Object_QuestStone &&
                                                          type != Murkhollow::Object_Shrine &&
                                                          type != Murkhollow::Object_Hazard;
                                               });
            if (!placeable)
                fault("database/objects_db.xml", theme->name,
                      "neither \"common\" nor this theme's group has an object the random draw may place");
        }
        std::set<std::string> seen;
        for (const Murkhollow::ObjectDefinition* object : db.objects)
            if (!seen.insert(object->name).second)
                fault("database/objects_db.xml", object->name, "two objects of one name: the first always wins");
        // Emptied for the decorations, as an object and a decoration may share a name.
        seen.clear();
        for (const Murkhollow::FloorDecoration* decoration : db.decorations)
        {
            if (!seen.insert(decoration->name).second)
                fault("database/dungeon_floors.xml", "decoration " + decoration->name,
                      "two decorations of one image: the first always wins");
            if (decoration->prob <= 0)
                fault("database/dungeon_floors.xml", "decoration " + decoration->name, "chance must be above 0");
        }
        const auto shops = db.rooms_by_type.find(Murkhollow::Room_Shop);
        // A database without any shop room passes here; the room_types table is what asks for
        // types that must exist. Each shop that does exist needs a keeper.
        if (shops != db.rooms_by_type.end())
            for (const Murkhollow::FloorRoomDescriptor* room : shops->second)
            {
                const bool keeper =
                    std::any_of(room->props.begin(), room->props.end(),
                                [&](const Murkhollow::DungeonProp* p)
                                {
                                    // Only entity props are looked up as creatures, so an item or
                                    // object that happens to share an NPC's name does not count as
                                    // the keeper. Kind 2 is the NPC.
                                    const Murkhollow::EntityDefinition* entity =
                                        p->type == Murkhollow::Object_Entity ? db.find_entity(p->name) : nullptr;
                                    return entity != nullptr && entity->kind == 2;
                                });
                if (!keeper)
                    fault("database/dungeon_rooms_db.xml", room->name, "a shop without a shopkeeper (an NPC entity)");
            }
    }

    void check_objects(Murkhollow::Database& db)
    {
        const std::string file = "database/objects_db.xml";
        for (const Murkhollow::ObjectDefinition* object : db.objects)
        {
            const std::string& name = object->name;
            std::string value;
            // Checks the picture a property names, or the fallback when the object lacks that
            // property. This relies on get_string leaving area as it was when it finds nothing.
            auto property_area = [&](const char* key, const std::string& fallback)
            {
                std::string area = fallback;
                object->get_string(key, &area);
                check_icon(file, name, object->sheet, area);
            };
            switch (object->type)
            {
            case Murkhollow::Object_TreasureChest:
                // The open picture is not named in the data but derived from the closed one:
                // closed_image "chest" needs both the areas "chest" and "chest_open" in the
                // object's sheet.
                if (!object->get_string("closed_image", &value))
                    fault(file, name, "a chest without the property closed_image is never made");
                else
                {
                    check_icon(file, name, object->sheet, value);
                    check_icon(file, name, object->sheet, value + "_open");
                }
                break;
            case Murkhollow::Object_Fountain:
            case Murkhollow::Object_QuestStone:
                // For these two types the sheet field serves twice: as an animation bank for the
                // running object and as a sprite sheet for the used-up one. Both files must exist
                // under that name.
                if (find_animation(object->sheet, object->image) == nullptr)
                    fault(file, name, "no animation \"" + object->image + "\" in bank \"" + object->sheet + "\"");
                property_area(object->type == Murkhollow::Object_Fountain ? "depleted_img" : "disabled", object->image);
                break;
            case Murkhollow::Object_Shrine:
                check_icon(file, name, object->sheet, object->image);
                // A used shrine shows the same picture name with "_disabled" added, so the sheet
                // must hold both areas.
                check_icon(file, name, object->sheet, object->image + "_disabled");
                break;
            case Murkhollow::Object_ItemContainer:
                check_icon(file, name, object->sheet, object->image);
                property_area("broken_img", object->image);
                break;
            default:
                // For all other types the anim flag decides how sheet and image are read: as a
                // bank and an animation, or as a sprite sheet and an area.
                if (object->anim)
                {
                    if (find_animation(object->sheet, object->image) == nullptr)
                        fault(file, name, "no animation \"" + object->image + "\" in bank \"" + object->sheet + "\"");
                }
                else
                    check_icon(file, name, object->sheet, object->image);
                break;
            }
            for (const char* key : {"break_sound", "sound_use"})
            {
                // Both sounds are optional, and an empty value counts as none. The tests run from
                // left to right, so value is read only after get_string has filled it for this
                // key, never with what the switch above left in it.
                if (object->get_string(key, &value) && !value.empty() && !sound_exists("fx", value))
                    fault(file, name, std::string(key) + " \"" + value + "\" is not in bank fx");
            }
        }
    }

    void check_floors(Murkhollow::Database& db)
    {
        const std::string file = "database/dungeon_floors.xml";
        for (const Murkhollow::FloorTheme* theme : db.floor_themes)
        {
            if (!theme->held_numbers.empty())
                fault(file, theme->name, "tile numbers beyond what a floor build affords: " + theme->held_numbers);
            if (sheet_names.count(Orvane::to_lower(theme->sheet)) == 0)
                fault(file, theme->name, "tile sheet \"" + theme->sheet + "\" not found");
            else
            {
                // The areas every theme must have whatever its tile counts; the numbered ones are
                // added below. A missing sheet is reported once instead of once per area.
                std::vector<std::string> areas = {"top_empty",
                                                  "top_top_left_corner",
                                                  "top_top_right_corner",
                                                  "top_bottom_left_corner",
                                                  "top_bottom_right_corner",
                                                  "top_single",
                                                  "stairs_down",
                                                  "stairs_up",
                                                  "door",
                                                  "door_open"};
                // Floor tiles are numbered from 0 but wall tiles from 1: three floor tiles need
                // floor_0 to floor_2, while two side walls need wall_side_1 and wall_side_2.
                // Mixing up the two would ask for an area that is not there and miss one that
                // should be.
                for (int i = 0; i < theme->n_floor_tiles; ++i)
                    areas.push_back(format_string("floor_%i", i));
                for (int i = 1; i <= theme->n_wall_side; ++i)
                    areas.push_back(format_string("wall_side_%i", i));
                for (int i = 1; i <= theme->n_wall_top; ++i)
                    areas.push_back(format_string("top_top_%i", i));
                for (const std::string& area : areas)
                    if (!area_exists(theme->sheet, area))
                        fault(file, theme->name, "tile sheet \"" + theme->sheet + "\" has no area \"" + area + "\"");
            }
            if (theme->monsters.empty())
                fault(file, theme->name, "theme without monsters");
            for (const Murkhollow::FloorMonster& monster : theme->monsters)
            {
                const Murkhollow::EntityDefinition* entity = db.find_entity(monster.name);
                // Kind 1 is the enemy. A name that belongs to a hero or an NPC is refused, not
                // only an unknown one.
                if (entity == nullptr || entity->kind != 1)
                    fault(file, theme->name, "monster \"" + monster.name + "\" names no enemy entity");
                if (monster.stats == nullptr)
                    fault(file, theme->name, "monster \"" + monster.name + "\" has no stat block");
                if (monster.prob <= 0)
                    fault(file, theme->name, "monster \"" + monster.name + "\" has no weight");
            }
        }
        for (const Murkhollow::FloorDecoration* decoration : db.decorations)
            check_icon(file, "decoration " + decoration->name, decoration->sheet, decoration->image);

        for (const Murkhollow::DungeonDefinition* dungeon : db.dungeons)
        {
            std::vector<int> numbers;
            for (const Murkhollow::DungeonFloor* floor : dungeon->floors)
            {
                numbers.push_back(floor->floor);
                if (floor->theme == nullptr)
                    fault(file, dungeon->name, format_string("floor %i names no floor theme", floor->floor));
            }
            // Once sorted, the floors of a complete dungeon equal their own positions 0, 1, 2 and
            // so on, so the order in the file does not matter and the first mismatch shows what is
            // wrong.
            std::sort(numbers.begin(), numbers.end());
            // The dungeon named "custom" is the one that may have no floors; its final room is
            // still checked below.
            if (numbers.empty() && dungeon->name != "custom")
                fault(file, dungeon->name, "dungeon without floors");
            for (size_t i = 0; i < numbers.size(); ++i)
            {
                // A number below its position was already used, a number above it leaves a gap.
                // Floors 0, 1, 1, 3 report floor 1 as listed twice; floors 0, 1, 3 report that
                // number 2 is skipped.
                if (numbers[i] != static_cast<int>(i))
                {
                    fault(file, dungeon->name,
                          numbers[i] < static_cast<int>(i)
                              ? format_string("floor %i is listed twice", numbers[i])
                              : format_string("the floors skip number %i", static_cast<int>(i)));
                    // After the first mismatch the later positions are shifted as well, so going
                    // on would only repeat the same mistake in other words.
                    break;
                }
            }
            // Boss pictures are taken from the sheet "enemies"; a dungeon without one is allowed.
            if (!dungeon->final_boss_img.empty())
                check_icon(file, dungeon->name, "enemies", dungeon->final_boss_img);
            check_final_room(db, dungeon->name, dungeon->final_room);
        }
    }

    // A dungeon is won with the lantern, so its final room must offer it in one of two ways: lying
    // there as an item, or as custom loot in a treasure chest. The method returns at the first one
    // found, and reaching the end of the props means that there is none.
    void check_final_room(Murkhollow::Database& db, const std::string& dungeon, const std::string& room_name)
    {
        const std::string file = "database/dungeon_floors.xml";
        Murkhollow::FloorRoomDescriptor* room = db.find_room(Murkhollow::Room_FinalBoss, room_name);
        if (room == nullptr)
        {
            fault(file, dungeon, "final room \"" + room_name + "\" is not a room template of type final_boss");
            return;
        }
        for (const Murkhollow::DungeonProp* prop : room->props)
        {
            std::string value;
            if (prop->type == Murkhollow::Object_Item && prop->name == "lantern_of_all_light")
                return;
            // A chest counts only if its property custom_loot is exactly "1"; loot items listed
            // without it do not make the room winnable.
            if (prop->type != Murkhollow::Object_TreasureChest || !prop->get_string("custom_loot", value) ||
                value != "1")
                continue;
            // Finding the prefix at position 0 is a "starts with" test, so the key
            // "custom_loot_item" matches with or without a number behind it. Keys and values are
            // two lists paired by position.
            for (size_t i = 0; i < prop->keys.size(); ++i)
                if (prop->keys[i].rfind("custom_loot_item", 0) == 0 && prop->values[i] == "lantern_of_all_light")
                    return;
        }
        fault("database/dungeon_rooms_db.xml", room_name, "final room without the lantern_of_all_light that wins");
    }

    void check_room_objects(Murkhollow::Database& db)
    {
        const std::string file = "database/dungeon_rooms_db.xml";
        for (const auto& [type, rooms] : db.rooms_by_type)
        {
            for (const Murkhollow::FloorRoomDescriptor* room : rooms)
            {
                for (const Murkhollow::DungeonProp* prop : room->props)
                {
                    const std::string entry = room->name + " " + prop->name;
                    std::string value;
                    switch (prop->type)
                    {
                    case Murkhollow::Object_Entity:
                        // These three names stand for a role and not for a creature. The look must
                        // come from enemy_custom_visual, which is required, while stats_name and
                        // stats_equipment are optional and only checked when given. Any other name
                        // has to be a creature's own.
                        if (prop->name == "boss" || prop->name == "enemy" || prop->name == "hero_ghost")
                        {
                            if (!prop->get_string("enemy_custom_visual", value) || db.find_entity(value) == nullptr)
                                fault(file, entry, "needs enemy_custom_visual naming a creature");
                            if (prop->get_string("stats_name", value) && db.find_entity_stats(value) == nullptr)
                                fault(file, entry, "stats_name \"" + value + "\" not found");
                            if (prop->get_string("stats_equipment", value) &&
                                db.find_entity_equipment(value) == nullptr)
                                fault(file, entry, "stats_equipment \"" + value + "\" not found");
                        }
                        else if (db.find_entity(prop->name) == nullptr)
                            fault(file, entry, "names no creature");
                        break;
                    case Murkhollow::Object_Item:
                        // Items and equipment are kept apart in the database, but a room may place
                        // either under the same prop type, so a name is wrong only if both lookups
                        // fail.
                        if (db.find_item_def(prop->name) == nullptr && db.find_equipment_def(prop->name) == nullptr)
                            fault(file, entry, "names no item");
                        break;
                    case Murkhollow::Object_Custom:
                    {
                        std::string sheet;
                        std::string image;
                        // A custom object has no definition to take its picture from, so the prop
                        // itself must bring both the sheet and the image.
                        if (!prop->get_string("sheet", sheet) || !prop->get_string("image", image))
                            fault(file, entry, "a custom object needs the properties sheet and image");
                        else
                            check_icon(file, entry, sheet, image);
                        break;
                    }
                    case Murkhollow::Object_Door: // doors have no definitions: the generator draws them
                    case Murkhollow::Object_LooseTile:
                        break;
                    default:
                        if (db.find_object_def(prop->name) == nullptr)
                            fault(file, entry, "names no map object");
                        break;
                    }
                    for (size_t i = 0; i < prop->keys.size(); ++i)
                    {
                        // Tested for every prop, whatever its type. Each loot key is judged on its
                        // own, so two wrong names give two faults.
                        if (prop->keys[i].rfind("custom_loot_item", 0) == 0 &&
                            db.find_item_def(prop->values[i]) == nullptr &&
                            db.find_equipment_def(prop->values[i]) == nullptr)
                            fault(file, entry, "custom loot \"" + prop->values[i] + "\" names no item");
                        // The talk's value is a sentence id. It is queued here and looked up in
                        // each language's dictionary later, so this method must run before
                        // check_languages.
                        if (prop->keys[i] == "introduction_talk")
                            want_sentence(prop->values[i]);
                    }
                }
            }
        }
    }

    // Each template as the generator attaches it: through a doorway onto open floor, and every open floor cell and
    // object of it reachable from there.
    void check_room_passages(Murkhollow::Database& db)
    {
        Murkhollow::FloorReachability reach;
        for (const auto& [type, rooms] : db.rooms_by_type)
        {
            for (const Murkhollow::FloorRoomDescriptor* room : rooms)
            {
                for (const std::string& message : reach.template_faults(*room))
                    fault("database/dungeon_rooms_db.xml", room->name, message);
            }
        }
    }

    // Rows and objects against the size as written: the reader cuts what overflows, so only the file shows it.
    void check_room_shapes()
    {
        const std::string file = "database/dungeon_rooms_db.xml";
        tinyxml2::XMLDocument document;
        // A file that is absent has already been reported by database_file_present, so nothing is
        // added here.
        if (document.LoadFile((root + "/" + file).c_str()) != tinyxml2::XML_SUCCESS)
            return;
        const tinyxml2::XMLElement* rooms = document.FirstChildElement("rooms");
        if (rooms == nullptr)
        {
            fault(file, "", "no <rooms> root: no room template loads");
            return;
        }
        for (const tinyxml2::XMLElement* room = rooms->FirstChildElement("room"); room != nullptr;
             room = room->NextSiblingElement())
        {
            const char* name_text = room->Attribute("name");
            const std::string name = name_text != nullptr ? name_text : "?";
            // Both stay 0 when the attribute is missing or is not a number. Every row and every
            // object of such a room then lies outside it and is reported.
            int width = 0;
            int height = 0;
            room->QueryIntAttribute("size_x", &width);
            room->QueryIntAttribute("size_y", &height);
            std::vector<std::string> rows;
            for (const tinyxml2::XMLElement* data = room->FirstChildElement("data"); data != nullptr;
                 data = data->NextSiblingElement("data"))
            {
                const char* value = data->Attribute("value");
                // A data element without a value still counts as an empty row. Dropping it would
                // shift the rows after it, and the row numbers in the faults with them.
                rows.emplace_back(value != nullptr ? value : "");
            }
            // Cells no row reaches are walls, so shorter rows and fewer rows are fine; longer ones are cut.
            if (static_cast<int>(rows.size()) > height)
                fault(file, name, format_string("%i rows for a height of %i", static_cast<int>(rows.size()), height));
            for (size_t row = 0; row < rows.size(); ++row)
            {
                // Rows are numbered from 0 in the message, and the length is that of the text as
                // written, one character per cell.
                if (static_cast<int>(rows[row].size()) > width)
                    fault(file, name,
                          format_string("row %i is %i long for a width of %i", static_cast<int>(row),
                                        static_cast<int>(rows[row].size()), width));
            }
            for (const tinyxml2::XMLElement* object = room->FirstChildElement("object"); object != nullptr;
                 object = object->NextSiblingElement("object"))
            {
                int x = 0;
                int y = 0;
                object->QueryIntAttribute("tx", &x);
                object->QueryIntAttribute("ty", &y);
                // Cells count from 0, so in a room 10 wide the last valid x is 9.
                if (x < 0 || y < 0 || x >= width || y >= height)
                {
                    const char* object_name = object->Attribute("name");
                    fault(file, name,
                          format_string("object %s at %i,%i lies outside the room", object_name ? object_name : "?", x,
                                        y));
                }
            }
            const char* type = room->Attribute("type");
            const std::string kind = type != nullptr ? type : "regular";
            // A 'd' anywhere in the first or last row written in the file counts as a doorway
            // there. In a room of a single row that row is both top and bottom.
            const bool top = !rows.empty() && rows.front().find('d') != std::string::npos;
            const bool bottom = !rows.empty() && rows.back().find('d') != std::string::npos;
            // Entrance, final boss and arena rooms need their doorway at the top; a doorway at the
            // bottom does not help them. The other types may have it at either end. A room without
            // a type counts as regular.
            if ((kind == "dungeon_entrance" || kind == "final_boss" || kind == "arena") && !top)
                fault(file, name, "needs a doorway (d) in its top row or it is never placed");
            else if (!top && !bottom)
                fault(file, name, "needs a doorway (d) in its top or bottom row or it is never attached");
        }
    }

    // ---- Texts

    void want_sentence(const std::string& id)
    {
        // Adds an id once, with no placeholders allowed; collect_code_texts widens that set for
        // the ids in its table. An id that only a room's introduction_talk asks for keeps the
        // empty set, so any placeholder in its sentences is reported.
        if (std::none_of(wanted_sentences.begin(), wanted_sentences.end(),
                         [&](const auto& entry) { return entry.first == id; }))
            wanted_sentences.emplace_back(id, std::set<std::string>{});
    }
    std::vector<std::pair<std::string, std::set<std::string>>> wanted_sentences; // id, allowed placeholders

    void collect_content_texts(Murkhollow::Database& db)
    {
        for (const auto& [name, effect] : db.status_effects)
        {
            want_text(effect->label, "plain", "", "database/status_effects_db.xml");
            want_text(effect->description, "plain", "", "database/status_effects_db.xml");
        }
        for (const auto& [name, ability] : db.abilities)
        {
            want_text(ability->label, "plain", "", "database/abilities_db.xml");
            want_text(ability->description, "plain", "", "database/abilities_db.xml");
        }
        for (const auto& skills : db.class_skills)
            for (const auto& [name, skill] : skills)
            {
                want_text(skill->label, "plain", "", "database/skills_db.xml");
                want_text(skill->description, "plain", "", "database/skills_db.xml");
            }
        // Pets are left out since their labels are those of the enemies they copy. The source is
        // given as "database/creatures" for heroes, NPCs and enemies alike, so the entry is what
        // leads to the right file.
        for (const Murkhollow::EntityDefinition* entity : db.entities)
            if (entity->kind != 3)
                want_text(entity->label, "plain", "", "database/creatures");
        for (const Murkhollow::ItemDefinition* item : db.items)
        {
            // Kept besides the wanted text because the later test of the shown name compares it
            // with the id and the picture, which a WantedText does not hold.
            item_names.push_back({item->label, item->name, item->image});
            want_text(item->label, "plain", "", "database/items_db.xml");
            // A book's description is not asked for as a translation, though its label is.
            if (item->item_type != Murkhollow::ItemType_Book)
                want_text(item->description, "plain", "", "database/items_db.xml");
        }
        for (const Murkhollow::EquipmentDefinition* piece : db.equipment)
        {
            item_names.push_back({piece->label, piece->name, piece->image});
            want_text(piece->label, "plain", "", "database/equipment_db.xml");
            want_text(piece->description, "plain", "", "database/equipment_db.xml");
        }
        for (const Murkhollow::ObjectDefinition* object : db.objects)
            want_text(object->label, "plain", "", "database/objects_db.xml");
        for (const Murkhollow::DungeonDefinition* dungeon : db.dungeons)
        {
            want_text(dungeon->label, "plain", "", "database/dungeon_floors.xml");
            want_text(dungeon->story, "plain", "", "database/dungeon_floors.xml");
        }
    }

    void collect_code_texts()
    {
        for (const Murkhollow::TranslatedText& text : Murkhollow::translated_texts())
            want_text(text.source, text.style == Murkhollow::TextStyle_Numbered ? "numbered" : "printf", text.arguments,
                      "the code's table of filled texts");
        for (const auto& row : tables.rows("texts"))
        {
            if (row.size() < 3)
                continue;
            // The cells of a row are style, arguments and key in that order, while want_text takes
            // the key first.
            want_text(row[2], row[0], row[1], "texts.names");
        }
        for (const auto& row : tables.rows("sentences"))
        {
            want_sentence(row[0]);
            // want_sentence has just made sure that the id is in the list, so the search cannot
            // come back empty and its result can be used without a test.
            auto& allowed = std::find_if(wanted_sentences.begin(), wanted_sentences.end(),
                                         [&](const auto& entry) { return entry.first == row[0]; })
                                ->second;
            // Merged into the set, so several rows for one id add up to all the placeholders they
            // name.
            allowed.insert(row.begin() + 1, row.end());
        }
    }

    // The font each language draws with: the languages table, else the default interface font.
    std::string font_of(const std::string& language) const
    {
        // A language found on disk but not listed, or listed without a font, gets the default.
        for (const auto& row : tables.rows("languages"))
            if (row.size() > 1 && row[0] == language)
                return row[1];
        return "visitor1";
    }

    void check_characters(const std::string& file, const std::string& entry, const std::string& text,
                          const std::string& font)
    {
        const auto found = font_characters.find(font);
        if (found == font_characters.end())
            return; // reported once per language
        for (uint32_t code : code_points(text))
        {
            // Line breaks, tabs and carriage returns steer the layout and have no glyph, so a font
            // need not hold them.
            if (code == '\n' || code == '\t' || code == '\r' || found->second.count(code) > 0)
                continue;
            // One fault for each place where the character stands, so a letter the font lacks
            // shows up as often as the text uses it. Code 0xE9 is printed as U+00E9; a malformed
            // byte appears as U+FFFD.
            fault(file, entry,
                  format_string("character U+%04X \"%s\" is outside the ranges of font %s", code, encode(code).c_str(),
                                font.c_str()));
        }
    }

    void check_languages()
    {
        // First the languages the game offers, then those that only have a file. The offered ones
        // must have a file, and the extra files are still checked, so a translation in progress is
        // read before it is offered.
        std::vector<std::string> languages;
        for (const auto& row : tables.rows("languages"))
            languages.push_back(row[0]);
        std::error_code code;
        std::vector<std::string> found;
        for (auto it = fs::directory_iterator(fs::path(root) / "database/lang", code);
             !code && it != fs::directory_iterator(); it.increment(code))
        {
            if (it->is_regular_file() && it->path().extension() == ".lang")
                found.push_back(it->path().stem().string());
        }
        std::sort(found.begin(), found.end());
        for (const std::string& name : found)
            if (std::find(languages.begin(), languages.end(), name) == languages.end())
                languages.push_back(name);

        // The localisation object starts in English, as the game does without settings; no database exists now,
        // so switching languages reloads nothing.
        logger->file = "database/lang/english.lang";
        auto localization = std::make_unique<Murkhollow::Localization>();
        for (const std::string& language : languages)
        {
            const std::string file = "database/lang/" + language + ".lang";
            std::error_code ignored;
            if (!fs::is_regular_file(fs::path(root) / file, ignored))
            {
                fault(file, "", "translation file of a language the game offers is missing");
                continue;
            }
            const std::string font = font_of(language);
            // Reported here and not for each text: check_characters returns silently for a font it
            // does not know.
            if (font_characters.count(font) == 0)
                fault(file, "", "font \"" + font + "\" of the language not found in fonts/");
            logger->file = file;
            localization->set_language(language);
            // If the switch did not take hold, the object still has the lines of the language
            // before. Going on would check those and file the faults under this language's name.
            if (localization->current_language() != language)
                continue;
            check_translations(*localization, file, font);
            check_dictionary(language, font);
        }
    }

    // Lower case, with the blanks, underscores and dashes between words made one blank.
    static std::string as_words(const std::string& text)
    {
        std::string words;
        for (char c : text)
        {
            const bool gap = c == ' ' || c == '_' || c == '-';
            // Drops a gap at the start or after another gap. "Chicken__Leg-" becomes "chicken leg
            // ": the second underscore is dropped, and the blank left by the dash is removed after
            // the loop.
            if (gap && (words.empty() || words.back() == ' '))
                continue;
            words += gap ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (!words.empty() && words.back() == ' ')
            words.pop_back();
        return words;
    }

    // A shown name that has an underscore, ends in a bare number ("Sword 1"), is its key, or is its id's or its
    // picture's words in lower case ("chicken leg") was written for the files, not for the player. "Bread" for the
    // id "bread" is a name.
    static bool reads_like_a_name_of_the_files(const std::string& shown, const ItemName& item)
    {
        if (shown.find('_') != std::string::npos || shown == item.key)
            return true;
        const std::string words = as_words(shown);
        // The tail is the last word, and only if there is more than one. "Sword 1" gives the tail
        // "1" and is refused, while a name that is a single number has no tail and passes this
        // test.
        const size_t last = words.rfind(' ');
        const std::string tail = last == std::string::npos ? std::string() : words.substr(last + 1);
        if (!tail.empty() && std::all_of(tail.begin(), tail.end(),
                                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
            return true;
        // A capital anywhere marks a name written for the player, so the comparison with id and
        // picture applies only without one: "chicken leg" for the id "chicken_leg" is refused,
        // "Chicken Leg" is not.
        const bool lower_case = std::none_of(shown.begin(), shown.end(),
                                             [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; });
        return lower_case && (words == as_words(item.id) || words == as_words(item.picture));
    }

    // Crafted weapon and armour names are made of list words shown through the dictionary: a word without its line
    // shows as the list has it ("beamer", "neer"), which reads like a file's name, not like a name. Each word has a
    // line of real words, and each template places every part once.
    void check_crafted_name_words(const Murkhollow::Localization& localization, const std::string& file)
    {
        for (const std::string& key : Murkhollow::AssetsCrafter::crafted_name_keys())
        {
            std::string translation;
            // An empty translation is treated like a missing one, since neither gives the crafted
            // name a word to show.
            if (!localization.find_translation(key, translation) || translation.empty())
            {
                fault(file, key, "no translation: crafted weapon and armour names would show the list's own word");
                continue;
            }
            const bool pattern = key == "CRAFTED_WEAPON_NAME" || key == "CRAFTED_ARMOR_NAME";
            if (!pattern)
            {
                // Underscores and braces belong to keys and templates and not to a word, and a
                // translation equal to its key has not been translated.
                if (translation.find_first_of("_{}") != std::string::npos || translation == key)
                    fault(file, key, "crafted-name word \"" + translation + "\" reads like a file's name");
                continue;
            }
            // A weapon name is put together from four parts, {0} to {3}, and an armour name from
            // two, {0} and {1}. Their order is free, as languages place words differently.
            const int parts = key == "CRAFTED_WEAPON_NAME" ? 4 : 2;
            for (int i = 0; i < parts; ++i)
            {
                const std::string mark = "{" + std::to_string(i) + "}";
                // Looks for the mark once and then again behind the first hit. For armour, "{0}
                // {0}" gives two faults: {0} stands there twice and {1} is missing.
                const size_t first = translation.find(mark);
                if (first == std::string::npos || translation.find(mark, first + 1) != std::string::npos)
                    fault(file, key, "template \"" + translation + "\" must hold " + mark + " once");
            }
        }
    }

    void check_translations(const Murkhollow::Localization& localization, const std::string& file,
                            const std::string& font)
    {
        for (const WantedText& text : wanted_texts)
        {
            std::string translation;
            if (!localization.find_translation(text.key, translation))
            {
                fault(file, text.key, "no translation (the text comes from " + text.source_file + ")");
                continue;
            }
            // A plain text has no values to fill in, so any text that is not empty will do; the
            // other styles go on to the check of their values.
            if (text.style == "plain")
            {
                if (translation.empty())
                    fault(file, text.key, "empty translation");
                continue;
            }
            // Rebuilds the rule that check_translation expects from the queued text. The id is
            // TextId_Count because the text may come from a names table and have no id of its own.
            const Murkhollow::TranslatedText rules{Murkhollow::TextId_Count, text.key.c_str(),
                                                   text.style == "numbered" ? Murkhollow::TextStyle_Numbered
                                                                            : Murkhollow::TextStyle_Printf,
                                                   text.arguments.c_str()};
            const std::string reason = Murkhollow::check_translation(rules, translation);
            if (!reason.empty())
                fault(file, text.key, "translation \"" + translation + "\" does not fit its values: " + reason);
        }
        for (const ItemName& item : item_names)
        {
            std::string translation;
            // A missing or empty translation was reported in the loop above, since each item's
            // label is also a wanted text; only a name that is really shown is judged here.
            if (localization.find_translation(item.key, translation) && !translation.empty() &&
                reads_like_a_name_of_the_files(translation, item))
                fault(file, item.key,
                      "item name \"" + translation + "\" reads like the id \"" + item.id + "\" or picture \"" +
                          item.picture + "\", not like a name a player reads");
        }
        check_crafted_name_words(localization, file);
        // Every line, asked for or not, is drawn with the language's font; but for the lines keyed by a language's
        // name, the language page's rows, which are drawn with the font of the language they name.
        tinyxml2::XMLDocument document;
        // The file is read a second time as plain XML, because find_translation answers only for a
        // key that is asked for. Lines nobody asks for and second lines of one key show up only
        // here.
        if (document.LoadFile((root + "/" + file).c_str()) != tinyxml2::XML_SUCCESS)
            return;
        const tinyxml2::XMLElement* lines = document.FirstChildElement("lines");
        std::set<std::string> keys;
        for (const tinyxml2::XMLElement* line = lines ? lines->FirstChildElement("line") : nullptr; line != nullptr;
             line = line->NextSiblingElement("line"))
        {
            const char* original = line->Attribute("original");
            const char* text = line->GetText();
            if (original == nullptr)
                continue;
            // Keys are compared in upper case, as in want_text. This comes before the test for an
            // empty text, so a repeated key is reported even if its line has no text.
            if (!keys.insert(Murkhollow::to_upper(original)).second)
                fault(file, original, "second line of one key (keys ignore letter case): only the first is used");
            if (text == nullptr)
                continue;
            bool names_a_language = false;
            for (const auto& row : tables.rows("languages"))
                names_a_language = names_a_language || (!row.empty() && row[0] == original);
            check_characters(file, original, text, names_a_language ? font_of(original) : font);
        }
    }

    void check_dictionary(const std::string& language, const std::string& font)
    {
        const std::string file = "database/lang/" + language + "_dictionary_db.xml";
        std::error_code ignored;
        if (!fs::is_regular_file(fs::path(root) / file, ignored))
        {
            fault(file, "", "dialogue dictionary of the language is missing");
            return;
        }
        logger->file = file;
        // A database of its own, holding nothing but the dictionary. load_dictionary is not told
        // which language to read, so check_languages calls this method only after set_language has
        // taken hold.
        Murkhollow::Database dictionary(Murkhollow::Database::EMPTY);
        if (!dictionary.load_dictionary())
            return;
        // An id can have several sentences, and each is tested: a placeholder outside the allowed
        // set has no value to replace it and would be shown to the player as it stands, such as
        // "%name%".
        for (const auto& [id, allowed] : wanted_sentences)
        {
            const auto found = dictionary.dictionary.find(id);
            if (found == dictionary.dictionary.end() || found->second.empty())
            {
                fault(file, id, "no sentence for this id");
                continue;
            }
            for (const std::string& sentence : found->second)
            {
                for (const std::string& placeholder : placeholders(sentence))
                    if (allowed.count(placeholder) == 0)
                        fault(file, id, "placeholder " + placeholder + " is never filled for this id");
            }
        }
        // Goes over every sentence of the file, also under ids that nothing asks for, as
        // check_translations does for the lines.
        for (const auto& [id, sentences] : dictionary.dictionary)
            for (const std::string& sentence : sentences)
                check_characters(file, id, sentence, font);
    }

    std::vector<Fault> run()
    {
        std::string error;
        // The tables come first because most checks take their names from them. Without them, or
        // without the root folder below, the run ends with that single fault and leaves the
        // engine's global objects untouched.
        if (!tables.load(names, error))
        {
            fault(names, "", error);
            return faults;
        }
        std::error_code ignored;
        if (!fs::is_directory(root, ignored))
        {
            fault(root, "", "resource root not found");
            return faults;
        }

        // The engine objects the loaders reach for; those that already exist (a test's) are used as they are.
        std::unique_ptr<Orvane::LogManager> log_manager;
        // Made only if none exists, and then owned by this function, so it lives until run()
        // returns. One that was already there stays in place afterwards.
        if (Orvane::LogManager::instance == nullptr)
            log_manager = std::make_unique<Orvane::LogManager>();
        std::unique_ptr<Orvane::OperativeSystem_Linux> os;
        if (Orvane::OperativeSystem::instance == nullptr)
            os = std::make_unique<Orvane::OperativeSystem_Linux>();
        logger = std::make_unique<FaultLogger>(faults);
        Orvane::LogManager* logs = Orvane::LogManager::instance;

        // The manager made below takes the place of the global instance for the length of the run;
        // the old one is remembered here so that it can be put back at the end.
        Orvane::ResourceManager* previous_resources = Orvane::ResourceManager::instance;
        auto manager = std::make_unique<Orvane::ResourceManager>();
        resources = manager.get();
        resources->set_root_folder(root);
        Murkhollow::add_game_resource_folders(*resources);
        Orvane::register_anim_bank_loader();
        resources->set_loader(Orvane::ResourceType_ParticleSystemDefs, Orvane::load_particle_system_defs_resource);
        resources->set_loader(Orvane::ResourceType_SoundBank, Orvane::load_sound_bank_resource);
        logs->add_logger(logger.get()); // after the folders, which are announced as they are added

        // Sheets and sounds come before animations and particles, which refer to them; the fixed
        // names come after everything they are looked up in. The code's texts are collected before
        // the database's, so that their styles win.
        check_file_names();
        check_sheets();
        check_sound_banks();
        check_anim_banks();
        check_particles();
        check_fonts();
        check_layouts();
        check_fixed_art_names();
        collect_code_texts();

        {
            // Read with no language loaded, so that labels and descriptions keep the keys the files give them.
            Murkhollow::Localization* previous_localization = Murkhollow::Localization::instance;
            Murkhollow::Localization::instance = nullptr;
            Murkhollow::Database db(Murkhollow::Database::EMPTY);
            load_database(db);
            // The checks below do not set the logger's file themselves, so anything logged while
            // they run is listed under "database".
            logger->file = "database";
            check_hit_point_scales(db);
            check_database_names(db);
            check_creatures(db);
            check_equipment_sets(db);
            check_rules_content(db);
            check_objects(db);
            check_playability(db);
            check_floors(db);
            check_room_objects(db);
            check_room_passages(db);
            check_room_shapes();
            // The last use of the database. Keys and names are copied into the wanted lists, so
            // they remain valid after the block ends and the database is destroyed.
            collect_content_texts(db);
            Murkhollow::Localization::instance = previous_localization;
        }
        // Must stay last: only now are all texts and sentence ids collected, from the layouts, the
        // code's tables, the database and the rooms.
        check_languages();

        // The log manager may have existed before this run and live on after it. It must let go of
        // the logger before Impl destroys it, or the next log line would go to a dead object.
        logs->remove_logger(logger.get());
        // The resources are released while their manager still exists, then the manager goes, and
        // only then is the former instance put back, so that nothing the destructor does to the
        // global pointer can undo it.
        resources->clear_resources();
        manager.reset();
        Orvane::ResourceManager::instance = previous_resources;
        return faults;
    }
};

// Only stores the two paths. Nothing is read until run(), which reports a wrong path as a fault.
ContentChecker::ContentChecker(const std::string& resource_root, const std::string& names_folder)
    : root(resource_root), names(names_folder)
{
}

std::vector<Fault> ContentChecker::run()
{
    // A new Impl for each call, so a checker can be run again after the content has changed and
    // starts from empty lists.
    Impl impl(root, names);
    return impl.run();
}
} // namespace ContentCheck
