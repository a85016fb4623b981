#pragma once
#include "engine/core/Screen.h"

namespace Murkhollow
{
// The main menu: new game, load game, options and exit. So far its name, by which the flow reaches it, and what it
// is told when the list of save games changed behind it (cloud files arriving).
class MainScreen : public Orvane::Screen
{
public:
    static MainScreen* instance;

    MainScreen();
    ~MainScreen() override;
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    // The save list changed: before the menu is built the refresh waits, with row 0 to select; afterwards row 0
    // is selected at once.
    void on_save_list_changed();

    bool menu_built = false;
    bool refresh_pending = false;
    int pending_index = -1; // the row to select once the menu is built; -1 none
    int selected_row = -1;  // -1 none
};
} // namespace Murkhollow
