#pragma once

namespace Murkhollow
{
class GameCamera;
class Hero;
class Inventory;

// The run on screen as the rules and the world need it: its hero and the camera the floor is seen through. The game
// screen owns it and hands it down through current(), whose way of finding it the interface registers, so the model
// reaches the run without knowing any screen. It owns the hero's inventory, which lives as long as the run and not
// as long as any window showing it; nothing else it points to is owned by it.
class Run
{
public:
    using Locator = Run* (*)();

    Run() = default;
    // Releases the inventory, with the items still in it.
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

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
    // The hero's inventory; null until open_inventory. Owned.
    Inventory* inventory = nullptr;

    // Makes the run's inventory of that grid; one already there is released first, with what it holds.
    Inventory& open_inventory(int columns, int rows);
    // Releases the inventory and the items still in it; the windows showing it must be gone.
    void close_inventory();
};
} // namespace Murkhollow
