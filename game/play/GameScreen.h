#pragma once
#include "engine/core/Screen.h"

namespace Murkhollow
{
// The screen named "GameScreen" on which a whole run is played. GameScreen::instance points to it from enter until
// the end of shutdown, so it doubles as the sign that a run is on screen: whatever would pull the content out from
// under live creatures and items (a language change reloads the whole database) asks it first.
// For now it only marks the run; the run's objects join enter and shutdown as they are built.
class GameScreen : public Orvane::Screen
{
public:
    static GameScreen* instance;

    GameScreen();
    ~GameScreen() override;

    bool enter() override;
    void shutdown() override;
};
} // namespace Murkhollow
