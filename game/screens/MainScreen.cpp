#include "game/screens/MainScreen.h"

namespace Murkhollow
{
MainScreen* MainScreen::instance = nullptr;

MainScreen::MainScreen() : Orvane::Screen("MainScreen")
{
    instance = this;
}

MainScreen::~MainScreen()
{
    if (instance == this)
        instance = nullptr;
}

void MainScreen::on_save_list_changed()
{
    if (!menu_built)
    {
        refresh_pending = true;
        pending_index = 0;
        return;
    }
    selected_row = 0;
}
} // namespace Murkhollow
