#pragma once
#include "game/data/Difficulty.h"
#include "game/data/Gold.h"

#include <cstdint>
#include <string>

namespace Murkhollow
{
class GhostData;

// The game in progress as the rules, the world and the content database read it: its difficulty, mode and dungeon,
// the player's gold and pad, and the dead heroes a new dungeon may meet again. The profile is one and keeps and
// saves all of it; a rules test may make a plain one instead. The model reads it through current(), so it never
// needs to know the profile.
// The newest record made is current() until it goes away (an older one does not come back then).
class RunRecord
{
public:
    RunRecord();
    virtual ~RunRecord();
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // nullptr while there is none.
    static RunRecord* current();

    // The newest remembered dead hero, or null. With remove the record leaves the list and the caller owns it.
    // A plain record remembers none.
    virtual GhostData* take_ghost(bool remove);

    // Selects the difficulty settings the content database loads and the abilities creatures get.
    Difficulty difficulty = Difficulty_Normal;
    // 0 the normal game: it saves, a death ends it for good, and enemies may start asleep. Only a save file
    // carries anything else; then a death keeps the save and the game alive, and no enemy starts asleep.
    std::int32_t game_mode = 0;
    std::string dungeon_name;
    // Read and changed through get_player_gold, subtract_player_gold and the collecting of gold on a floor.
    Gold gold;
    // Set by the press-start screen when the player starts with a pad; the GUI chooses its pad layouts by it, the
    // hero walks faster and the pad rumbles.
    bool gamepad_mode = false;
    // Slot of the pad that pressed start (GamePadManager::find_pad); the one rumble shakes.
    std::int32_t gamepad_id = 0;
};
} // namespace Murkhollow
