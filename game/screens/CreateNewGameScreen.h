#pragma once
#include "engine/core/Screen.h"

namespace Murkhollow
{
// Where the player names a new hero and chooses its class and the difficulty. So far only its name, by which the
// flow reaches it.
class CreateNewGameScreen : public Orvane::Screen
{
public:
    CreateNewGameScreen();
};
} // namespace Murkhollow
