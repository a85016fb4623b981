#pragma once
#include "game/play/Difficulty.h"
#include "game/world/Gold.h"

#include <string>

namespace Murkhollow
{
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
};
} // namespace Murkhollow
