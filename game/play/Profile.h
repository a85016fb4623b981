#pragma once
#include "game/play/Difficulty.h"
#include "game/world/Gold.h"

#include <cstdint>
#include <string>

namespace Murkhollow
{
class GameStatistics;

// The state of the game in progress between screens and across runs. One exists from start-up to shut-down,
// reached through Profile::instance. So far it knows the folder everything is saved in and the player's gold; heroes,
// save slots and ghosts come with the save games.
class Profile
{
public:
    static Profile* instance;

    Profile();
    virtual ~Profile();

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
};
} // namespace Murkhollow
