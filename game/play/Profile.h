#pragma once
#include "engine/core/Reference.h"
#include "engine/core/StackList.h"
#include "game/data/RunRecord.h"
#include "game/play/DungeonSize.h"
#include "game/world/GhostData.h"
#include "game/world/ItemProp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
class Ability;
struct CloudFile;
class GameStatistics;
class Hero;
class Item;
class LittleEndianWriter;
class SaveFileReader;

// One save file found in the save folder by Profile::scan_save_slots, with what its header says. A file whose
// header cannot be read keeps hero_name "Invalid File" and every number 0.
struct SaveSlotInfo
{
    std::string path;      // the save folder, "/" and the file name
    std::string slot_name; // the file name without ".save"
    std::int64_t time = 0; // seconds since the epoch of the header's local date; 0 when it does not parse
    std::string hero_name = "Invalid File";
    std::string thumb_path; // the save folder, "/", the slot name and ".thumb"
    float play_time = 0.0f; // milliseconds
    bool named_by_player = false;
    std::int32_t level = 0;
    std::int32_t hero_class = 0;
    bool dead = false;
    std::int32_t difficulty = 0;
    std::int32_t game_mode = 0;
    std::int32_t floor = 0;
};

// What a loaded game hands to the in-game screen for its interface: applied when the screen is entered.
struct PendingRestore
{
    void reset();

    float minimap_zoom = 1.0f;
    std::int32_t compact_rows = 0;   // the ability chooser's row mode: 0 detailed, 1 compact
    std::vector<ItemProp> inventory; // one per filled inventory slot, at its (column, row)
    std::string selected_ability;    // the main bar's selection; "" for none
    std::string selected_item;
    std::vector<ItemProp> equipment; // one per filled equipment slot, at (slot, 0)
    bool inventory_open = false;
};

// The state of the game in progress between screens and across runs: the hero, the dungeon's name, difficulty
// and size, the current floor, the player's gold, the play time, the run's statistics and save slot, the folder
// every file is written to, the save files found there and the remembered dead heroes. It creates new games,
// writes and reads save games (ProfileSaveGame.cpp) and keeps the ghosts (ProfileGhosts.cpp).
// One exists from start-up to shut-down, reached through Profile::instance; its fields are public data. What the
// rules, the world and the database read of it (difficulty, mode, dungeon, gold, pad, ghosts) is its RunRecord.
// Owns the hero (a running GameScreen releases it itself), the statistics, the ghosts and the slot records; the
// hero and the profile listen to each other, so a hero released elsewhere leaves `hero` null.
class Profile : public Orvane::Reference, public RunRecord
{
public:
    static Profile* instance;
    // The save file version written; older ones are read through their version gates.
    static constexpr std::int32_t SAVE_VERSION = 109;
    static constexpr int MAX_GHOSTS = 3;
    // The preview's width in pixels; its height follows the screen's proportions.
    static constexpr int THUMBNAIL_WIDTH = 128;

    Profile();
    ~Profile() override;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The hero going away leaves `hero` null; the user going away leaves `user` null.
    void unlink(Orvane::Reference* other) override;

    // A fresh game: no floors, quests or statistics, a new hero of the class labelled hero_name on tile (-1, -1).
    // An empty slot_name makes one from the hero's name that no listed save uses.
    void new_game(int hero_class, const std::string& dungeon, int game_difficulty, const std::string& hero_name,
                  const std::string& slot);

    // Writes the current game to "<slot>.save" and its preview to "<slot>.thumb", each through a temporary file
    // renamed over the old one. False, with the old files kept as they were, without a slot or a hero, or when the
    // save cannot be written (one log line with the reason). The preview is optional: a failed capture skips it, a
    // preview that cannot be written is a log line, and neither changes the answer.
    bool save_game();
    // Reads a save into a fresh game. A file that cannot be read or is damaged is refused with one log line
    // ("Refused save <path>: <reason>") and changes nothing; a dead hero's save sets `dead` and answers false.
    bool load_game(const std::string& path);
    // Rebuilds save_slots from the .save files of the save folder, newest first; reads the ghosts first.
    void scan_save_slots();
    // Deletes the current slot's save and its preview, forgets the slot and rescans; nothing without a slot. A
    // file that is already gone is no fault.
    virtual void delete_save();

    // Remembers the hero as the newest ghost (the oldest goes beyond MAX_GHOSTS) and rewrites "ghosts.sav".
    void record_ghost(Hero* dead_hero);
    // The newest remembered dead hero, or null. With remove the record leaves the list, the caller owns it and
    // "ghosts.sav" is rewritten.
    GhostData* take_ghost(bool remove) override;
    // Reads "ghosts.sav" into the list once the Database exists (the ghosts name its abilities); nothing before.
    // A damaged file is refused with one log line and leaves the list empty.
    void read_ghosts();
    // Writes "ghosts.sav" from the list, or deletes it when the list is empty.
    void write_ghosts();
    // Every ghost back to the pool.
    void clear_ghosts();

    // The score of the game in progress; 0 without a hero.
    int compute_adventure_points() const;
    // Whether any game was ever won, by the statistics store or the achievements.
    static bool has_beaten_game();
    // Binds the platform user (not owned, listened to): the cloud is told first; the save folder, settings,
    // achievements and statistics store follow it, and an available cloud lists its files. Null unbinds.
    void set_user(Orvane::Reference* value);

    // Asks an available cloud for its files; the answer comes to on_cloud_files_listed.
    void list_cloud_files();
    // The cloud listed its files: every save and preview among them is downloaded into the save folder.
    void on_cloud_files_listed(const std::vector<CloudFile>& files);
    // One download ended: after the last the slots are scanned again, and the main menu is told.
    void on_cloud_file_downloaded(bool success, const std::string& remote_name);
    int pending_downloads = 0;

    // A record from the pool, or a new one with every field as constructed.
    SaveSlotInfo* take_slot_info();
    // Every listed record back to the pool.
    void release_slot_infos();

    // Adds 1 to a counter of the game in progress; nothing without a profile.
    static void count_in_run(int counter);
    // The file name a hero's typed name gives: a-z, 0-9, "_" and "-" of the lower-cased name, at most
    // SLOT_NAME_LIMIT bytes, "hero" when nothing is left; save slots then add "0" and a number.
    static std::string slot_base_name(const std::string& hero_name);
    static constexpr size_t SLOT_NAME_LIMIT = 24;
    // The longest slot name whose files can all be written: ".thumb" must still fit the file system's 255 bytes.
    static constexpr size_t MAX_SLOT_NAME_BYTES = 249;
    // slot_base_name of the hero's name, "0" and the first number no listed save uses.
    std::string free_slot_name(const std::string& hero_name) const;
    // The preview's size for a screen of width x height pixels: THUMBNAIL_WIDTH wide keeping the proportions, or
    // the whole screen when that would be taller than the screen. (0, 0) for an empty screen.
    static Orvane::Vector2<int> thumbnail_size(int width, int height);

    // The counters of the game in progress; owned, never null.
    GameStatistics* statistics = nullptr;
    // The hero of the game in progress, or null; listened to.
    Hero* hero = nullptr;
    // The floor the hero is on; -1 before the first floor is entered.
    std::int32_t current_floor = -1;
    // Milliseconds played in this game; the in-game screen copies its own counter here.
    float play_time = 0.0f;
    // A game was loaded and not replaced by a new one since.
    bool loaded = false;
    PendingRestore pending_restore;
    // The hero of the game in progress has died.
    bool dead = false;
    DungeonSize dungeon_size = DungeonSize_80;
    // The player typed the hero's name; kept in the save's header.
    bool named_by_player = false;
    // The save slot of the game in progress (the file name without ".save"); "" when none.
    std::string slot_name;
    // The save folder, without a trailing separator.
    std::string save_folder;
    // Remembered dead heroes, oldest first, at most MAX_GHOSTS; owned.
    std::vector<GhostData*> ghosts;
    // The platform user, or null; not owned.
    Orvane::Reference* user = nullptr;
    // Spare ghost records; owned.
    Orvane::StackList<GhostData*> ghost_pool;
    // The save files of the last scan, newest first; owned.
    std::vector<SaveSlotInfo*> save_slots;
    // Spare slot records; owned.
    std::vector<SaveSlotInfo*> slot_pool;

private:
    // new_game with a hero already made: the load builds its hero before it changes anything.
    void start_game(Hero* new_hero, const std::string& dungeon, int game_difficulty, const std::string& hero_name,
                    const std::string& slot);
    // Stops listening to the hero and lets it go; with release, releases it too.
    void drop_hero(bool release);
    GhostData* take_ghost_record();
    void return_ghost(GhostData* ghost);
    // One ghost record of "ghosts.sav"; null (the reason kept by the reader) when it is damaged.
    GhostData* read_ghost(SaveFileReader& file);
    void write_ghost(LittleEndianWriter& out, const GhostData& ghost) const;
    // The preview of the frame on screen, written through a temporary file; true when there was none to write.
    bool write_thumbnail(const std::string& path);
    // Fills the record from its file's header; a header that cannot be read leaves it as taken from the pool.
    void read_slot_header(SaveSlotInfo& info) const;
    // scan_save_slots, with the record of a file this profile has just written (its path and header) taken for
    // that file instead of reading it back; null reads every file.
    void rescan_save_slots(const SaveSlotInfo* written);
};
} // namespace Murkhollow
