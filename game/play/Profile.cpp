// The profile's life, new games, the save-slot list and the scores. The save file itself is in
// ProfileSaveGame.cpp, the ghosts in ProfileGhosts.cpp.
#include "game/play/Profile.h"

#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/Player.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "engine/core/UserServicesManager.h"
#include "engine/core/ovFileBrowser.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameStatistics.h"
#include "game/data/SaveFolder.h"
#include "game/play/Achievements.h"
#include "game/play/CloudAPI.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/rules/Hero.h"
#include "game/rules/QuestManager.h"
#include "game/world/Dungeon.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
Profile* Profile::instance = nullptr;

namespace
{
constexpr const char* SAVE_EXTENSION = "save";
constexpr const char* DEFAULT_SLOT_BASE = "hero";

// The statistics and achievements that say a game was won on easy, normal, hard and hell.
const char* const FINISH_STATISTICS[] = {"FinishEasy", "FinishNormal", "FinishHard", "FinishHell"};
const AchievementId BEAT_GAME_ACHIEVEMENTS[] = {Achievement_BeatGameEasy, Achievement_BeatGameNormal,
                                                Achievement_BeatGameHard, Achievement_BeatGameHell};

float points_factor(int difficulty)
{
    // Whatever is not normal, hard or hell, easy included, gets the default of 0.4.
    switch (difficulty)
    {
    case Difficulty_Normal:
        return 0.6f;
    case Difficulty_Hard:
        return 0.8f;
    case Difficulty_Hell:
        return 0.85f;
    default:
        return 0.4f;
    }
}
} // namespace

void PendingRestore::reset()
{
    // The same values as the field initialisers in the header; a field added there needs its line
    // here, or a new game would take over the setting of the last loaded one.
    minimap_zoom = 1.0f;
    compact_rows = 0;
    inventory.clear();
    selected_ability.clear();
    selected_item.clear();
    equipment.clear();
    inventory_open = false;
}

void Profile::count_in_run(int counter)
{
    // A counter out of range is dropped, so the index stays inside the array.
    if (instance != nullptr && instance->statistics != nullptr && counter >= 0 && counter < GAME_COUNTER_COUNT)
        instance->statistics->counters[counter] += 1.0f;
}

Profile::Profile()
{
    instance = this;
    statistics = new GameStatistics();
    // The folder has to be known before the scan and the cloud listing, which read from it and
    // download into it.
    save_folder = get_save_folder();
    Orvane::log_message(Orvane::LogLevel_Info, "Using " + save_folder + " as SaveGame path");
    scan_save_slots();
    pending_restore.reset();
    list_cloud_files();
    // Made before the Database, so this reads nothing; the start-up reads the ghosts again once it exists.
    read_ghosts();
}

Profile::~Profile()
{
    // The listed ghosts move to the pool first, so the one loop frees listed and spare records
    // alike; the slot records below follow the same pattern.
    clear_ghosts();
    for (GhostData* ghost : ghost_pool)
        delete ghost;
    ghost_pool.clear();
    pending_restore.reset();
    // A running game screen lets its hero go itself.
    drop_hero(GameScreen::instance == nullptr);
    if (user != nullptr)
        user->remove_listener(this);
    user = nullptr;
    release_slot_infos();
    for (SaveSlotInfo* slot : slot_pool)
        delete slot;
    slot_pool.clear();
    delete statistics;
    statistics = nullptr;
    // Only the profile that instance points to clears it.
    if (instance == this)
        instance = nullptr;
}

void Profile::unlink(Orvane::Reference* other)
{
    // The hero is compared as its Reference base, since that is the type of pointer handed in
    // here.
    if (hero != nullptr && other == static_cast<Orvane::Reference*>(hero))
        hero = nullptr;
    if (other != nullptr && other == user)
    {
        user = nullptr;
        // The statistics store keeps the user without listening to it.
        if (LeaderboardsAPI::instance != nullptr && LeaderboardsAPI::instance->user == other)
            LeaderboardsAPI::instance->clear_user();
        // Nor does the cloud.
        if (CloudAPI::instance != nullptr && CloudAPI::instance->user == other)
            CloudAPI::instance->set_user(nullptr);
    }
    Orvane::Reference::unlink(other);
}

void Profile::drop_hero(bool release)
{
    Hero* leaving = hero;
    if (leaving == nullptr)
        return;
    // Cleared first, so that an unlink arriving while the hero is released finds nothing left to
    // do here. Both listening directions are then undone before the release.
    hero = nullptr;
    leaving->remove_listener(this);
    remove_listener(leaving);
    if (release)
        leaving->release();
}

std::string Profile::slot_base_name(const std::string& hero_name)
{
    std::string base;
    for (char c : Orvane::to_lower(hero_name))
    {
        // Works byte by byte: every kept character is one ASCII byte, so the cut at 24 never
        // splits a character. "Dark Elf!" gives "darkelf"; a name of only spaces gives "hero".
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (kept && base.size() < SLOT_NAME_LIMIT)
            base += c;
    }
    return base.empty() ? DEFAULT_SLOT_BASE : base;
}

void Profile::new_game(int hero_class, const std::string& dungeon, int game_difficulty, const std::string& hero_name,
                       const std::string& slot)
{
    Hero* new_hero = Database::instance != nullptr ? Database::instance->create_hero(hero_class) : nullptr;
    // A failed creation is logged but does not stop the start: start_game takes a null hero and
    // leaves the profile without one.
    if (new_hero == nullptr)
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Unable to create a hero of class %i", hero_class));
    start_game(new_hero, dungeon, game_difficulty, hero_name, slot);
}

void Profile::start_game(Hero* new_hero, const std::string& dungeon, int game_difficulty, const std::string& hero_name,
                         const std::string& slot)
{
    // Everything here returns to the values of a fresh run, so a load has to put its own values in
    // after this call. The old hero stays until floors and quests are gone.
    dead = false;
    current_floor = -1;
    difficulty = static_cast<Difficulty>(game_difficulty);
    dungeon_size = DungeonSize_80;
    named_by_player = false;
    gold.set_amount(0);
    pending_restore.reset();

    if (Dungeon::instance != nullptr)
        Dungeon::instance->clear_floors();
    if (QuestManager::instance != nullptr)
        QuestManager::instance->release_all_quests();
    statistics->reset();
    dungeon_name = dungeon;

    drop_hero(true);
    hero = new_hero;
    if (hero != nullptr)
    {
        hero->set_label(hero_name);
        hero->add_listener(this);
        add_listener(hero);
        hero->set_enabled(false);
        hero->tile = Orvane::Vector2<int>(-1, -1);
    }
    play_time = 0.0f;
    loaded = false;

    slot_name = slot.empty() ? free_slot_name(hero_name) : slot;
}

std::string Profile::free_slot_name(const std::string& hero_name) const
{
    // One more candidate than there are slots is always free.
    const std::string base = slot_base_name(hero_name);
    // Only listed slots are compared, so the list has to match the folder. With "darkelf00" listed
    // the first pass fails and the second gives "darkelf01".
    for (size_t i = 0; i <= save_slots.size(); ++i)
    {
        const std::string candidate = Orvane::format_string("%s0%zu", base.c_str(), i);
        const auto taken = [&candidate](const SaveSlotInfo* info) { return info->slot_name == candidate; };
        if (std::none_of(save_slots.begin(), save_slots.end(), taken))
            return candidate;
    }
    return base;
}

SaveSlotInfo* Profile::take_slot_info()
{
    // A recycled record is overwritten with a new one below, so no field of an earlier file
    // survives. The caller holds it until it is pushed to save_slots.
    if (slot_pool.empty())
        return new SaveSlotInfo();
    SaveSlotInfo* info = slot_pool.back();
    slot_pool.pop_back();
    *info = SaveSlotInfo();
    return info;
}

void Profile::release_slot_infos()
{
    // The records are kept in memory but will be refilled by take_slot_info, so a pointer held
    // across this call may soon describe another file.
    slot_pool.insert(slot_pool.end(), save_slots.begin(), save_slots.end());
    save_slots.clear();
}

void Profile::delete_save()
{
    if (slot_name.empty())
        return;
    if (Orvane::OperativeSystem* system = Orvane::OperativeSystem::instance)
    {
        const std::string base = save_folder + "/" + slot_name;
        for (const char* extension : {".save", ".thumb"})
        {
            if (system->file_exists(base + extension))
                system->delete_file(base + extension);
        }
    }
    if (CloudAPI* cloud = CloudAPI::available_instance())
    {
        cloud->remove(slot_name + ".save");
        cloud->remove(slot_name + ".thumb");
    }
    // The name is needed until both copies are gone; the rescan then lists what is left and also
    // rereads the ghosts.
    slot_name.clear();
    scan_save_slots();
}

void Profile::scan_save_slots()
{
    rescan_save_slots(nullptr);
}

void Profile::rescan_save_slots(const SaveSlotInfo* written)
{
    // The written record must not come from save_slots or slot_pool: those are recycled here, and
    // take_slot_info may clear it before the copy is made.
    read_ghosts();
    release_slot_infos();
    Orvane::OperativeSystem* system = Orvane::OperativeSystem::instance;
    // The old list is already released, so without an OperativeSystem the result is an empty list.
    if (system == nullptr)
        return;
    Orvane::ovFileBrowser* browser = system->get_file_browser();
    // The names are gathered first and the browser is given back before any header is opened.
    std::vector<std::string> names;
    if (browser->find_first(save_folder + "/*." + SAVE_EXTENSION))
    {
        std::string name = browser->get_name();
        do
        {
            if (!name.empty() && Orvane::file_extension(name) == SAVE_EXTENSION)
                names.push_back(name);
        } while (browser->find_next(name));
    }
    browser->return_to_pool();

    for (const std::string& name : names)
    {
        SaveSlotInfo* info = take_slot_info();
        info->path = save_folder + "/" + name;
        if (written != nullptr && info->path == written->path)
        {
            *info = *written;
        }
        else
        {
            info->slot_name = Orvane::file_base_name(name);
            info->thumb_path = save_folder + "/" + info->slot_name + ".thumb";
            read_slot_header(*info);
        }
        save_slots.push_back(info);
    }
    // Stable, so files with the same time, such as those whose header gave 0, stay in the order
    // the browser found them.
    std::stable_sort(save_slots.begin(), save_slots.end(),
                     [](const SaveSlotInfo* a, const SaveSlotInfo* b) { return a->time > b->time; });
}

int Profile::compute_adventure_points() const
{
    if (hero == nullptr)
        return 0;
    // The sum is taken in 64 bits, as two values near the int limit would overflow. 1000 gold and
    // 2500 experience on hard: 3500 * 0.8 = 2800, divided by 10 gives 280 points; the last digit
    // is cut, not rounded.
    const int64_t collected = Orvane::saturate_to_int(statistics->counters[GameCounter_GoldCollected]);
    const int64_t sum = collected + hero->total_experience;
    const float points = static_cast<float>(sum) * points_factor(difficulty);
    return Orvane::saturate_to_int(std::trunc(points)) / 10;
}

bool Profile::has_beaten_game()
{
    // One finished difficulty in either source is enough, and the achievements are asked when the
    // store is absent or has no win.
    if (LeaderboardsAPI* store = LeaderboardsAPI::instance)
    {
        for (const char* key : FINISH_STATISTICS)
        {
            int32_t value = 0;
            if (store->get_stat_int(key, &value) && value >= 1)
                return true;
        }
    }
    if (Achievements* achievements = Achievements::instance)
    {
        for (AchievementId id : BEAT_GAME_ACHIEVEMENTS)
        {
            if (achievements->is_unlocked(id))
                return true;
        }
    }
    return false;
}

void Profile::set_user(Orvane::Reference* value)
{
    // The cloud is told first, even while it is unavailable (it may become available for that user), and of an
    // unbinding too: it keeps the user without listening to it.
    if (CloudAPI::instance != nullptr)
        CloudAPI::instance->set_user(value);
    // The old user is left before the new one is stored, so binding the same user twice does not
    // add up registrations.
    if (user != nullptr)
        user->remove_listener(this);
    user = value;
    // Unbinding stops here: save folder, settings and slot list stay as they were.
    if (user == nullptr)
        return;
    user->add_listener(this);
    save_folder = get_save_folder();
    // The engine keeps its players by name; the platform user becomes the current one when it is registered.
    if (Orvane::UserServicesManager* services = Orvane::UserServicesManager::instance)
    {
        if (Orvane::Player* player = services->find_player(user->get_name()))
            services->current_player = player;
    }
    if (LeaderboardsAPI::instance != nullptr)
        LeaderboardsAPI::instance->set_user(user);
    if (ConfigManager::instance != nullptr)
    {
        // Re-reading starts from the defaults: without a file of the user's that would drop the settings in use,
        // the first start's display mode among them.
        Orvane::OperativeSystem* system = Orvane::OperativeSystem::instance;
        if (system != nullptr && system->file_exists(ConfigManager::config_path()))
        {
            if (!ConfigManager::instance->reload_config())
                Orvane::log_message(Orvane::LogLevel_Warning, "Unable to read the new user's settings; using defaults");
        }
        else
        {
            Orvane::log_message(Orvane::LogLevel_Info, "No settings for the new user; keeping the current ones");
        }
    }
    if (Achievements::instance != nullptr)
        Achievements::instance->load();
    // The list described the former user's folder. It stays empty until the next scan, such as the
    // one after the last cloud download.
    release_slot_infos();
    list_cloud_files();
}

void Profile::list_cloud_files()
{
    if (CloudAPI* cloud = CloudAPI::available_instance())
        cloud->list_files(CloudAPI::FilesListed(this, &Profile::on_cloud_files_listed));
}

Orvane::Vector2<int> Profile::thumbnail_size(int width, int height)
{
    // Also keeps both divisions below from a zero divisor.
    if (width <= 0 || height <= 0)
        return Orvane::Vector2<int>(0, 0);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const int thumb_height = Orvane::saturate_to_int(static_cast<float>(THUMBNAIL_WIDTH) / aspect + 0.5f);
    // A screen of 100 x 50 has aspect 2, so a preview 128 wide would be about 64 high, more than
    // the screen's 50, and the screen's own size is returned.
    if (thumb_height > height)
        return Orvane::Vector2<int>(width, height);
    return Orvane::Vector2<int>(THUMBNAIL_WIDTH, thumb_height);
}
} // namespace Murkhollow
