#include "Comparison.h"
#include "ContentGenerator.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Gfx.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/ItemDefinition.h"
#include "game/data/Localization.h"
#include "game/menus/Menu_Inventory.h"
#include "game/play/Profile.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/QuestManager.h"
#include "game/world/Dungeon.h"
#include "game/world/FloorGenParams.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// Profile::save_game and Profile::load_game on a ten-floor dungeon generated at 110 x 110 with the values of a new
// game (its objects and items, an equipped hero, a filled inventory and quests), on a generated content set of a
// finished game's size (bench/ContentGenerator.cpp); before each of our saves the floor the hero is on changes by a
// cell, as a turn of play changes it. Neither side writes a preview: a graphics device left by a drawing benchmark
// run before would otherwise have our save grab the screen and write one. Beside each, in the same run, a raw peer
// on the same bytes: the save beside one write of the file to a temporary file, synced and renamed over the target
// as SafeFileWriter does it; the load beside one read of the whole file. The side going first alternates
// (bench/Comparison.h).
//   BM_Save_Game: each iteration times both sides twice. Without fsync (every fsync of the process skipped, see
//     below), by the thread's CPU time, the kernel's part included: "ratio" is our serializer and the game's file
//     writing against the raw write (goal: at most 2). With fsync, by the wall clock, as the disk makes both wait:
//     "ratio_fsync".
//   BM_Load_Game: each iteration times both sides by the thread's CPU time: "ratio" (goal: at most 10).
namespace
{
constexpr int FLOORS = 10;
constexpr int SIDE = 110;
constexpr const char* DUNGEON = "dungeon_0";

bool files_synced = true;

// Held while a side is timed without fsync.
class UnsyncedFiles
{
public:
    UnsyncedFiles() { files_synced = false; }
    ~UnsyncedFiles() { files_synced = true; }
    UnsyncedFiles(const UnsyncedFiles&) = delete;
    UnsyncedFiles& operator=(const UnsyncedFiles&) = delete;
};

// Held for a whole benchmark: no graphics device, so no preview.
class NoPreview
{
public:
    NoPreview() : device(Orvane::Gfx::instance) { Orvane::Gfx::instance = nullptr; }
    ~NoPreview() { Orvane::Gfx::instance = device; }
    NoPreview(const NoPreview&) = delete;
    NoPreview& operator=(const NoPreview&) = delete;

private:
    Orvane::Gfx* device;
};
} // namespace

// Every fsync of this program comes here, the game's SafeFileWriter's and the raw peer's alike (a definition in the
// program is linked before the C library's): with files_synced off, neither side's is made, so both are measured
// on the same footing without the disk.
extern "C" int fsync(int descriptor)
{
    if (!files_synced)
        return 0;
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

namespace
{
// The peer of the save: the bytes to "<path>.tmp" in one write, synced, renamed over the target.
bool raw_write(const std::string& path, const std::vector<char>& bytes)
{
    const std::string temp = path + ".tmp";
    const int descriptor = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    bool ok = ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(descriptor) == 0 && ok;
    ok = ::close(descriptor) == 0 && ok;
    return ok && std::rename(temp.c_str(), path.c_str()) == 0;
}

// The peer of the load: the whole file in one read.
bool raw_read(const std::string& path, std::vector<char>& bytes)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    bool ok = ::fstat(descriptor, &status) == 0;
    if (ok)
    {
        bytes.resize(static_cast<size_t>(status.st_size));
        ok = ::read(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    ::close(descriptor);
    return ok;
}

// A new game in the generated content with every floor of a ten-floor dungeon, an equipped hero, a full
// inventory and three quests, saved in a temporary user folder.
class SavedGame
{
public:
    SavedGame()
    {
        char pattern[] = "/tmp/murkhollow-bench-save-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        folder = pattern;
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        content = Bench::generate_content(folder + "/content", 2026);
        resources.set_root_folder(content.root);
        localization = std::make_unique<Murkhollow::Localization>();
        database.load_all();
        profile = std::make_unique<Murkhollow::Profile>();
        build();
    }
    ~SavedGame()
    {
        profile.reset();
        journal.release_all_quests();
        inventory.reset();
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    std::string path() const { return profile->save_folder + "/" + profile->slot_name + ".save"; }

    // What a turn of play does to the saved game: the floor the hero is on is stored again, here one of its cells
    // seen anew. The save writes that floor's cells again and copies the others' as it wrote them last.
    void play_a_turn()
    {
        Murkhollow::FloorCell& cell = dungeon.floors[static_cast<size_t>(profile->current_floor)]->grid[5][5];
        cell.explored = cell.explored == 0 ? 1 : 0;
    }

    std::string failure;
    std::unique_ptr<Murkhollow::Profile> profile;

private:
    void build()
    {
        using namespace Murkhollow;
        Murkhollow::DungeonDefinition* definition = database.find_dungeon(DUNGEON);
        if (definition == nullptr || static_cast<int>(definition->floors.size()) < FLOORS)
        {
            failure = "the generated content has no dungeon of ten floors";
            return;
        }
        while (static_cast<int>(definition->floors.size()) > FLOORS)
        {
            delete definition->floors.back();
            definition->floors.pop_back();
        }
        Orvane::random_set_seed(7);
        profile->new_game(HeroClass_Warrior, DUNGEON, Difficulty_Normal, "Bench Hero", "");
        FloorGenParams params = Murkhollow::new_game_params(SIDE, DUNGEON);
        dungeon.generate(params, 0, profile->difficulty);
        if (profile->hero == nullptr || static_cast<int>(dungeon.floors.size()) != FLOORS)
        {
            failure = "no hero or no ten floors were made";
            return;
        }
        profile->current_floor = 3;

        Hero& hero = *profile->hero;
        for (const EquipmentDefinition* piece : database.equipment)
        {
            Item* made = database.create_equipment(piece->name);
            auto* item = static_cast<Equipment_Item*>(made);
            for (int slot = 0; slot < EQUIPMENT_SLOT_COUNT && made != nullptr; ++slot)
            {
                if (hero.equipment->get_slot(slot) == nullptr && Equipment::fits_slot(slot, item) &&
                    hero.equipment->equip(slot, item, false) == nullptr)
                    made = nullptr;
            }
            if (made != nullptr)
                made->release();
        }
        for (size_t i = 0; i < inventory->slots.size() && i < database.items.size(); ++i)
        {
            if (Item* item = database.create_item(database.items[i]->name))
                inventory->add_item(item, 0);
        }
        for (int number = 0; number < 3; ++number)
        {
            auto* quest = new Quest();
            quest->name = "kill_champion_" + std::to_string(number);
            quest->title = "Kill the champion";
            quest->description = "A champion waits somewhere on this floor.";
            auto* objective = new QuestObjective();
            QuestObjectiveEntry target{"monster_name", {}, {}};
            target.a.tag = QuestValue::TAG_TEXT;
            target.a.text = quest->name;
            target.b = target.a;
            objective->entries = {QuestObjectiveEntry{"kill", {}, {}}, target};
            quest->objectives.push_back(objective);
            journal.quests.push_back(quest);
        }
        if (!profile->save_game())
            failure = "the first save failed";
    }

    std::string folder;
    Bench::GeneratedContent content;
    // The platform layer, unless an earlier benchmark made one that lives on.
    std::unique_ptr<Orvane::OperativeSystem_Linux> os =
        Orvane::OperativeSystem::instance != nullptr ? nullptr : std::make_unique<Orvane::OperativeSystem_Linux>();
    Orvane::ResourceManager resources;
    std::unique_ptr<Murkhollow::Localization> localization;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    Murkhollow::Dungeon dungeon;
    Murkhollow::QuestManager journal;
    std::unique_ptr<Murkhollow::Menu_Inventory> inventory = std::make_unique<Murkhollow::Menu_Inventory>();
};

void BM_Save_Game(benchmark::State& state)
{
    NoPreview no_preview;
    SavedGame game;
    std::vector<char> bytes;
    if (!game.failure.empty() || !raw_read(game.path(), bytes))
    {
        state.SkipWithError(game.failure.empty() ? "the save cannot be read" : game.failure.c_str());
        return;
    }
    const std::string peer_path = game.path() + ".peer";
    Bench::Samples unsynced;
    Bench::Samples synced;
    int repetition = 0;
    for (auto _ : state)
    {
        bool saved = true;
        bool written = true;
        const auto save = [&]
        {
            game.play_a_turn();
            saved = game.profile->save_game() && saved;
        };
        const auto write = [&] { written = raw_write(peer_path, bytes) && written; };
        {
            UnsyncedFiles no_fsync;
            unsynced.take(repetition, 1, Bench::Clock::Thread, "Save", save, write);
        }
        synced.take(repetition, 1, Bench::Clock::Wall, "Save/fsync", save, write);
        ++repetition;
        if (!Bench::require(state, saved && written, std::string(saved ? "the raw write" : "our save") + " failed"))
            break;
        state.SetIterationTime(unsynced.ours.back());
    }
    if (state.error_occurred())
        return;
    // Both wrote as much: the raw write the first save's bytes, ours the same game again (only its date may differ).
    std::vector<char> ours;
    std::vector<char> peer;
    if (!Bench::require(
            state, raw_read(game.path(), ours) && raw_read(peer_path, peer) && ours.size() == peer.size(),
            Orvane::format_string("our save holds %zu bytes, the raw write's %zu", ours.size(), peer.size())))
        return;
    unsynced.report(state, "ours_median_ms", "peer_median_ms");
    state.counters["ours_fsync_ms"] = Bench::median(synced.ours) * 1000.0;
    state.counters["peer_fsync_ms"] = Bench::median(synced.peer) * 1000.0;
    state.counters["ratio_fsync"] = synced.ratio();
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Save_Game)->Iterations(30)->Apply(Bench::fixed_iterations)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Load_Game(benchmark::State& state)
{
    NoPreview no_preview;
    SavedGame game;
    const std::string path = game.failure.empty() ? game.path() : "";
    std::vector<char> bytes;
    if (!game.failure.empty() || !raw_read(path, bytes))
    {
        state.SkipWithError(game.failure.empty() ? "the save cannot be read" : game.failure.c_str());
        return;
    }
    const size_t file_bytes = bytes.size();
    Bench::Samples samples;
    int repetition = 0;
    for (auto _ : state)
    {
        bool loaded = false;
        bool read = false;
        samples.take(
            repetition++, 1, Bench::Clock::Thread, "Load", [&] { loaded = game.profile->load_game(path); },
            [&] { read = raw_read(path, bytes); });
        if (!Bench::require(state, loaded && read && bytes.size() == file_bytes,
                            Orvane::format_string("%s failed (%zu of %zu bytes read)",
                                                  loaded ? "the raw read" : "our load", bytes.size(), file_bytes)))
            break;
        state.SetIterationTime(samples.ours.back());
    }
    if (state.error_occurred())
        return;
    samples.report(state, "ours_median_ms", "peer_median_ms");
    state.counters["file_bytes"] = static_cast<double>(file_bytes);
}
BENCHMARK(BM_Load_Game)->Iterations(30)->Apply(Bench::fixed_iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
