#pragma once
#include "game/play/Difficulty.h"
#include "game/world/DungeonProp.h"
#include "game/world/Gold.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
class Ability;
class GameStatistics;

// The stored form of one carried item: an item record (object type item, the item's name and its own pairs;
// the record's count is the stack size) with its place in the inventory or equipment and its ItemType.
class ItemProp : public DungeonProp
{
public:
    ItemProp() : DungeonProp(Object_Item, "") {}

    Orvane::Vector2<int> slot = Orvane::Vector2<int>(0, 0);
    std::int32_t item_type = 0;
};

// A dead hero remembered by the profile, which a later run in the same dungeon at the same difficulty may meet
// again as a hostile creature carrying its loot.
class GhostData
{
public:
    static constexpr int STAT_COUNT = 22;

    GhostData() = default;
    virtual ~GhostData() = default;

    // Empties the lists; the other fields are overwritten when the record is reused.
    void clear()
    {
        abilities.clear();
        inventory.clear();
        equipment.clear();
    }

    std::string name;
    std::int32_t hero_class = 0;
    std::string dungeon_name;
    std::int32_t level = 1;
    std::int32_t floor = 0; // the floor where it died, which it haunts
    std::int32_t difficulty = 1;
    std::int32_t gold = 0;
    std::int32_t stats[STAT_COUNT] = {};
    std::vector<Ability*> abilities; // the Database's, in learning order
    std::vector<ItemProp> inventory;
    std::vector<ItemProp> equipment;
};

// The state of the game in progress between screens and across runs. One exists from start-up to shut-down,
// reached through Profile::instance. So far it knows the folder everything is saved in and the player's gold; heroes,
// save slots and ghosts come with the save games.
class Profile
{
public:
    static Profile* instance;

    Profile();
    virtual ~Profile();

    // The newest remembered dead hero, or null. With remove the record leaves the list and the caller owns it.
    GhostData* take_ghost(bool remove);
    // Deletes the current slot's save and its preview and forgets the slot; nothing without a slot. A file that
    // is already gone is no fault.
    virtual void delete_save();
    // Adds 1 to a counter of the game in progress; nothing without a profile.
    static void count_in_run(int counter);

    // The save folder, without a trailing separator.
    std::string save_folder;
    // Read and changed through get_player_gold, subtract_player_gold and the collecting of gold on a floor.
    Gold gold;
    // Of the game in progress; selects the difficulty settings the content database loads.
    Difficulty difficulty = Difficulty_Normal;
    // The counters of the game in progress; owned, never null.
    GameStatistics* statistics = nullptr;
    // Set by the press-start screen when the player starts with a pad; the GUI chooses its pad layouts by it.
    bool gamepad_mode = false;
    // Slot of the pad that pressed start (GamePadManager::find_pad); the one rumble shakes.
    int32_t gamepad_id = 0;
    // Remembered dead heroes, oldest first; owned.
    std::vector<GhostData*> ghosts;
    // The hero of the game in progress has died.
    bool dead = false;
    // 0 the normal game: it saves, a death ends it for good, and enemies may start asleep. Only a save file
    // carries anything else; then a death keeps the save and the game alive, and no enemy starts asleep.
    std::int32_t game_mode = 0;
    // The save slot of the game in progress (the file name without ".save"); "" when none.
    std::string slot_name;
};
} // namespace Murkhollow
