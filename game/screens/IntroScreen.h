#pragma once
#include "engine/core/Screen.h"

namespace Murkhollow
{
// The story told before a new game's first floor. So far only its name, by which the flow reaches it.
class IntroScreen : public Orvane::Screen
{
public:
    IntroScreen();
};
} // namespace Murkhollow
