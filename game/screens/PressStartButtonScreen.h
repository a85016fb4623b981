#pragma once
#include "engine/core/Screen.h"

namespace Murkhollow
{
// The screen that waits for the player to press start, and learns from it whether a game pad plays. So far
// only its name, by which the flow reaches it.
class PressStartButtonScreen : public Orvane::Screen
{
public:
    PressStartButtonScreen();
};
} // namespace Murkhollow
