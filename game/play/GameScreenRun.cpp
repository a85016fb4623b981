#include "engine/core/LogManager.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/GameStatistics.h"
#include "game/gui/DialogBalloonAction.h"
#include "game/gui/TileSelector.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/Hero.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"
#include "game/world/Gold.h"

// The saving of the run and the run's actions that others call.

namespace Murkhollow
{
bool GameScreen::save_game(bool)
{
    ++calls.saves;
    Profile* profile = Profile::instance;
    if (profile == nullptr)
        return false;
    if (Floor* floor = Floor::instance; floor != nullptr && floor->descriptor != nullptr)
        floor->store_to_descriptor(floor->descriptor);
    profile->play_time = play_time_ms;
    // Only the normal game is saved; other modes live only as long as the run.
    const bool saved = profile->game_mode == 0 && profile->save_game();
    if (quit_after_save)
    {
        quit_after_save = false;
        if (Orvane::ScreenManager::instance != nullptr)
            Orvane::ScreenManager::instance->go_to_screen("MainScreen");
    }
    return saved;
}

void GameScreen::end_run_by_death()
{
    ++calls.end_run_by_death;
}

void GameScreen::end_run_by_victory()
{
    ++calls.end_run_by_victory;
}

void GameScreen::give_starting_skill(Hero*)
{
    ++calls.give_starting_skill;
}

void GameScreen::give_starting_items(Hero*)
{
    ++calls.give_starting_items;
}

void GameScreen::restore_loaded_game()
{
    ++calls.restore_loaded_game;
}

void GameScreen::start_tutorial()
{
    ++calls.start_tutorial;
}

void GameScreen::render_thumbnail_frame()
{
    ++calls.render_thumbnail_frame;
}

void GameScreen::release_tile_selector()
{
    if (tile_selector == nullptr)
        return;
    TileSelector* owned = tile_selector;
    tile_selector = nullptr;
    owned->release();
}

void GameScreen::release_indications()
{
    if (indications == nullptr)
        return;
    CharacterIndications* owned = indications;
    indications = nullptr;
    owned->release();
}
} // namespace Murkhollow
