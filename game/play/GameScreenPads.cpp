// The last game pad going away in the middle of a run.
#include "engine/core/LogManager.h"
#include "engine/core/ScreenManager.h"
#include "engine/input/GamePadManager.h"
#include "game/gui/GameCursor.h"
#include "game/gui/TileSelector.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"

namespace Murkhollow
{
bool GameScreen::follow_unplugged_pads()
{
    Profile* profile = Profile::instance;
    Orvane::GamePadManager* pads = Orvane::GamePadManager::instance;
    if (profile != nullptr && profile->gamepad_mode && pads != nullptr && pads->connected_count() == 0)
    {
        // Nothing would answer the run any more: the mouse and the keyboard take over at once, and the rest of
        // the session (the menus, the next runs) is built for them.
        profile->gamepad_mode = false;
        pads->remove_listener(this);
        if (cursor != nullptr)
            cursor->set_visible(true);
        if (tile_selector != nullptr)
            tile_selector->pad_mode = false;
        pad_interface_shown = true;
        Orvane::log_message(Orvane::LogLevel_Info, "No game pad is left: the mouse and the keyboard play on");
    }
    // The run's interface is still the pad's; it is rebuilt once the run is at rest (paused, or playing with no
    // action under way), not in the middle of a cutscene or a mini-game, nor after its end.
    const bool at_rest = state == GameScreen_Paused || (state == GameScreen_Playing && turn_handler_idle());
    if (!pad_interface_shown || !at_rest)
        return false;
    pad_interface_shown = false;
    // Saved and entered again from the save, as Continue does, the run gets the mouse and keyboard's interface
    // with everything it holds.
    Orvane::ScreenManager* screens = Orvane::ScreenManager::instance;
    const bool can_save = profile != nullptr && profile->game_mode == 0 && hero != nullptr && hero->current_hp > 0;
    if (screens != nullptr && screens->get_current() == this && can_save && save_game(true))
    {
        reload_after_shutdown = profile->save_folder + "/" + profile->slot_name + ".save";
        screens->go_to_screen(get_name());
        return true;
    }
    // A run that cannot be saved keeps the pad's interface: it waits paused, where the mouse reaches the pause
    // menu, and the next run is built for the mouse.
    set_state(GameScreen_Paused);
    return false;
}
} // namespace Murkhollow
