#pragma once

#include "game/play/Profile.h"

namespace Murkhollow
{
// Whether the player set the game up for a gamepad: the new-game screens then lay out their texts for a focus cursor
// instead of the mouse.
inline bool gamepad_mode_on()
{
    return Profile::instance != nullptr && Profile::instance->gamepad_mode;
}
} // namespace Murkhollow
