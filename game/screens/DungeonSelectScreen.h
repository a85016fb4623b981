#pragma once
#include "engine/core/Screen.h"

namespace Murkhollow
{
// Where the player chooses the dungeon of a new game. So far only its name, by which the flow reaches it.
class DungeonSelectScreen : public Orvane::Screen
{
public:
    DungeonSelectScreen();
};
} // namespace Murkhollow
