#pragma once
#include "engine/core/Screen.h"

namespace Orvane
{
class Camera2d;
}

namespace Murkhollow
{
class Hero;

// The screen named "GameScreen" on which a whole run is played. GameScreen::instance points to it from enter until
// the end of shutdown, so it doubles as the sign that a run is on screen: whatever would pull the content out from
// under live creatures and items (a language change reloads the whole database) asks it first.
// For now it marks the run and holds the hero and the camera the floor is drawn with; the run's other objects join
// enter and shutdown as they are built.
class GameScreen : public Orvane::Screen
{
public:
    static GameScreen* instance;

    GameScreen();
    ~GameScreen() override;

    bool enter() override;
    void shutdown() override;

    // The hero of the run; owned by the profile. The floor's own light follows it.
    Hero* hero = nullptr;
    // The camera the floor is drawn with; made by enter and released by shutdown.
    Orvane::Camera2d* camera = nullptr;
};
} // namespace Murkhollow
