#pragma once
#include "engine/core/Screen.h"

namespace Murkhollow
{
// The first screen of every run. It shows the splash images in turn before the press-start screen; until those
// images and the screens after it exist it only holds the frame, which the device clears to black.
class SplashScreen : public Orvane::Screen
{
public:
    SplashScreen();
};
} // namespace Murkhollow
