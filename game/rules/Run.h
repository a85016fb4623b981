#pragma once

namespace Murkhollow
{
class GameCamera;
class Hero;

// The run on screen as the rules and the world need it: its hero and the camera the floor is seen through. The game
// screen owns it and hands it down through current(), whose way of finding it the interface registers, so the model
// reaches the run without knowing any screen. Nothing it points to is owned by it.
class Run
{
public:
    using Locator = Run* (*)();

    // The run of the game screen; nullptr while there is none.
    static Run* current();
    // The current run's hero; nullptr without a run or a hero.
    static Hero* current_hero();
    // How current() finds the run; nullptr: there is never one.
    static void set_locator(Locator locator);
    // The registered way, so that whoever stands in for it for a while can put it back.
    static Locator get_locator();

    // Owned by the profile. The floor's own light follows it.
    Hero* hero = nullptr;
    // Made by the game screen's entry and owned by its main scene from then on.
    GameCamera* camera = nullptr;
};
} // namespace Murkhollow
