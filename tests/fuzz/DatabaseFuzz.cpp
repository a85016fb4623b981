// The content database's files: the input is written as each database file in turn under a temporary resource root
// and read by that file's loader (the translation file and the dialogue dictionary of a language among them); then
// the shared readers run on every element of it, and an enemy is made of every enemy entity read. Whatever the file
// holds, loading, making, listing and clearing return safely and leave nothing behind.
#include "FuzzSupport.h"
#include "engine/core/ResourceManager.h"
#include "game/data/Database.h"
#include "game/data/EntityDefinition.h"
#include "game/data/Localization.h"
#include "game/rules/Enemy.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusOperations.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A resource root of the process's own, removed when the process ends. Kept on the heap for the whole run: the
// exit handler that removes it runs after static strings have gone.
const std::string& resource_root()
{
    static const std::string* root = []
    {
        char pattern[] = "/tmp/murkhollow-fuzz-db-XXXXXX";
        const std::string* made = new std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp/murkhollow-fuzz-db");
        std::filesystem::create_directories(*made + "/database/lang");
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all(resource_root(), ignored);
            });
        return made;
    }();
    return *root;
}

void write_file(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

// The readers of operations, status-effect references and entities, on every element of the input.
void run_readers(Murkhollow::Database& database, const uint8_t* data, size_t size)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS)
        return;
    std::vector<const tinyxml2::XMLElement*> pending;
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
        pending.push_back(element);
    while (!pending.empty())
    {
        const tinyxml2::XMLElement* element = pending.back();
        pending.pop_back();
        Murkhollow::StatusOperations operations;
        database.parse_operations(element, operations);
        std::vector<Murkhollow::StatusEffectRef> refs;
        database.parse_status_effect_refs(element, refs);
        delete database.parse_entity(element);
        Murkhollow::xml_element_text(element);
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
            pending.push_back(child);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    static Orvane::ResourceManager resources;
    resources.set_root_folder(resource_root());

    // The language the dictionary is named after: it needs a translation file to be chosen.
    static Murkhollow::Localization* localization = []
    {
        const std::string lang = resource_root() + "/database/lang/fuzz.lang";
        const char lines[] = "<lines/>";
        write_file(lang, reinterpret_cast<const uint8_t*>(lines), sizeof(lines) - 1);
        auto* made = new Murkhollow::Localization();
        made->set_language("fuzz");
        return made;
    }();

    Murkhollow::Database database(Murkhollow::Database::EMPTY);
    Murkhollow::StatusEffect* poison = new Murkhollow::StatusEffect();
    poison->name = "poison";
    database.status_effects["poison"] = poison;

    struct Loader
    {
        const char* file;
        bool (Murkhollow::Database::*load)();
    };
    const Loader LOADERS[] = {
        {"database/entities_stats.entity", &Murkhollow::Database::load_entity_stats},
        {"database/enemies.entity", &Murkhollow::Database::load_enemies},
        {"database/npc.entity", &Murkhollow::Database::load_npcs},
        {"database/hero.entity", &Murkhollow::Database::load_heroes},
        {"database/dungeon_floors.xml", &Murkhollow::Database::load_floors},
        {"database/dungeon_rooms_db.xml", &Murkhollow::Database::load_rooms},
        {"database/status_effects_db.xml", &Murkhollow::Database::load_status_effects},
        {"database/abilities_db.xml", &Murkhollow::Database::load_abilities},
        {"database/skills_db.xml", &Murkhollow::Database::load_skills},
        {"database/items_db.xml", &Murkhollow::Database::load_items},
        {"database/objects_db.xml", &Murkhollow::Database::load_objects},
        {"database/equipment_db.xml", &Murkhollow::Database::load_equipment},
        {"database/lang/fuzz_dictionary_db.xml", &Murkhollow::Database::load_dictionary},
    };
    const std::string config_path = resource_root() + "/database/database.xml";
    write_file(config_path, data, size);
    for (int difficulty = 0; difficulty < 4; ++difficulty)
        database.load_config(difficulty);
    std::remove(config_path.c_str());
    for (const Loader& loader : LOADERS)
    {
        const std::string path = resource_root() + "/" + loader.file;
        write_file(path, data, size);
        (database.*loader.load)();
        std::remove(path.c_str());
    }

    // The translation file last: the tables above were read with the empty one.
    const std::string lang_path = resource_root() + "/database/lang/fuzz.lang";
    write_file(lang_path, data, size);
    localization->load_language_file("fuzz");
    localization->translate(std::string(reinterpret_cast<const char*>(data), size));
    localization->translate("Load");

    run_readers(database, data, size);
    // The factories turn what was read into numbers: an enemy of every enemy entity, its hit points scaled by the
    // difficulty setting the input gave, whatever its size.
    Murkhollow::EntityStats* stats = database.entity_stats.empty() ? nullptr : database.entity_stats.front();
    for (Murkhollow::EntityDefinition* entity : std::vector<Murkhollow::EntityDefinition*>(database.entities))
    {
        if (entity->kind != 1)
            continue;
        if (Murkhollow::Enemy* enemy = database.create_enemy(entity, stats, nullptr, 3))
            enemy->release();
    }
    std::vector<std::string> words = {"list"};
    database.on_console_command(words);
    for (int i = -1; i <= database.boss_count(); ++i)
        database.boss_name(i);
    for (const auto& entry : database.dictionary)
        database.random_sentence(entry.first);
    database.clear_all();
    return 0;
}
