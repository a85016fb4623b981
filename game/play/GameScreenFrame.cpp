/*
 * Advances a run by one frame and draws it. update runs the clocks, the saving, the music check,
 * the alerts and the visible menus, and adds update_playing while the state is Playing; a
 * mini-game takes the whole update for itself. draw paints the world through the game camera, then
 * the interface, then an active mini-game on top. The countdown members are shared with the input
 * code, which waits for input_delay_ms to run out.
 */
#include "engine/core/Scene2d.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameCamera.h"
#include "game/data/Localization.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/TileSelector.h"
#include "game/gui/guiMenuManager.h"
#include "game/play/GameScreen.h"
#include "game/play/MiniGame.h"
#include "game/rules/Hero.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"

// The per-frame work of a run: its clocks, the music check, the menus' slides, and while playing the turns, the
// floor, the death check and the hourglass; then the drawing of the floor and the interface.

namespace Murkhollow
{
namespace
{
constexpr const char* BOSS_ALERT = "BOSS ENCOUNTER!";

// A countdown runs while it is at 0 or above; once below 0 it waits there until its owner resets it.
void count_down(float& countdown, float elapsed_ms)
{
    // A value of exactly 0 is lowered once more, so a finished countdown ends below 0, which is
    // what update tests for: 10 ms left and a 16 ms frame give -6.
    if (countdown >= 0.0f)
        countdown -= elapsed_ms;
}
} // namespace

// A missing turn handler counts as idle, so the hero is not blocked when there are no turns to
// wait for.
bool GameScreen::turn_handler_idle()
{
    return TurnHandler::instance == nullptr || TurnHandler::instance->is_idle();
}

void GameScreen::update(float& elapsed_ms)
{
    // The early return also stops the clocks: play time, autosave and the music check stand still
    // during a mini-game.
    if (state == GameScreen_MiniGame)
    {
        for (MiniGame* game : mini_games)
        {
            if (game->is_active())
                game->update(elapsed_ms);
        }
        return;
    }
    play_time_ms += elapsed_ms;
    count_down(input_delay_ms, elapsed_ms);
    count_down(death_check_ms, elapsed_ms);
    count_down(autosave_ms, elapsed_ms);
    count_down(music_check_ms, elapsed_ms);

    // A dead hero is not saved. The clock restarts either way, so the next try comes a full period
    // later.
    if (autosave_ms < 0.0f)
    {
        if (hero != nullptr && hero->current_hp > 0)
            save_game(false);
        autosave_ms = AUTOSAVE_MS;
    }
    if (music_check_ms < 0.0f)
    {
        // The clock paces the check and the flag limits it to one choice until music_checked is
        // cleared, as enter_floor does.
        if (!music_checked)
        {
            music_checked = true;
            choose_music();
        }
        music_check_ms = MUSIC_CHECK_MS;
    }

    if (Gui_Alerts::instance != nullptr)
        Gui_Alerts::instance->update(elapsed_ms);
    if (menu_manager != nullptr)
    {
        for (BaseMenu* menu : menu_manager->get_menus())
        {
            if (menu->is_visible())
                menu->update(elapsed_ms);
        }
    }
    if (state == GameScreen_Playing)
        update_playing(elapsed_ms);
    collect_projectiles();
}

// The order sets the priority: with a boss and a shopkeeper both near, the boss music wins.
void GameScreen::choose_music()
{
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return;
    if (floor->boss_near_hero())
    {
        // The mode is read before the boss track starts, so the alert marks the change to boss
        // music and is not repeated while that mode lasts.
        if (music.mode != MusicPlaylist::MODE_BOSS && Gui_Alerts::instance != nullptr)
            Gui_Alerts::instance->show_alert(translated(BOSS_ALERT), Alert_Bad);
        music.play_random_boss();
    }
    else if (floor->shopkeeper_near_hero())
        music.play_store();
    else
        music.play_random_normal(false);
}

// Moves the turns before the floor and the interface. The death check and the hourglass come last
// and share one idle answer, taken after the turns have advanced.
void GameScreen::update_playing(float elapsed_ms)
{
    Main_Bar* bar = Main_Bar::instance;
    const bool selecting = in_ability_selection();
    if (target != nullptr && !selecting)
        update_target_marker();
    if (selecting)
        refresh_ability_target();

    // Only the run's own handler: a screen opened without a run leaves the turns to whoever made them.
    if (turn_handler != nullptr)
        turn_handler->update();

    if (Floor* floor = Floor::instance)
    {
        // The speed setting applies to the floor alone, while the bar, the selector and the texts
        // keep real time. At speed 2 a 16 ms frame moves the floor by 32 ms.
        const float speed = ConfigManager::instance != nullptr ? ConfigManager::instance->global_game_speed : 1.0f;
        float floor_ms = elapsed_ms * speed;
        floor->update(floor_ms);
    }
    float ms = elapsed_ms;
    if (bar != nullptr)
        bar->update(ms);
    if (tile_selector != nullptr)
        tile_selector->update(ms);
    if (indications != nullptr)
        indications->update(ms);
    if (adventure_log != nullptr)
        adventure_log->over_creature = creature_under_adventure_log();

    const bool idle = turn_handler_idle();
    // Death waits for the turns to be idle, so an action under way can finish first. A hero at 0
    // hit points during a busy turn is looked at again after DEATH_CHECK_MS.
    if (death_check_ms <= 0.0f)
    {
        death_check_ms = DEATH_CHECK_MS;
        if (idle && hero != nullptr && hero->current_hp < 1)
        {
            end_run_by_death();
            set_state(GameScreen_Dead);
            return;
        }
    }

    Gui_Alerts* alerts = Gui_Alerts::instance;
    Orvane::Sprite* hourglass = alerts != nullptr ? alerts->get_hourglass() : nullptr;
    if (hourglass == nullptr)
        return;
    // Testing the visibility first means the alert is shown or hidden on a change, not called
    // again in each frame.
    if (idle && hourglass->is_visible())
        alerts->hide_waiting_turn();
    else if (!idle && !hourglass->is_visible())
        alerts->show_waiting_turn();
}

// The floor and the main scene use the game camera. The viewport is set back to full before the
// interface, which is drawn over them.
void GameScreen::draw()
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    begin_draw();
    if (gfx != nullptr)
        gfx->current_camera = camera;
    if (Floor::instance != nullptr)
        Floor::instance->draw();
    if (main_scene != nullptr)
        main_scene->draw(true);
    if (gfx != nullptr)
        gfx->set_full_viewport();
    if (gui_scene != nullptr)
        gui_scene->draw(true);
    end_draw();

    if (state != GameScreen_MiniGame)
        return;
    // Mini-games get a second begin and end pair, so they lie over the finished picture and use
    // the interface's camera instead of the game's.
    begin_draw();
    if (gfx != nullptr && gui_scene != nullptr)
        gfx->current_camera = gui_scene->camera;
    for (MiniGame* game : mini_games)
    {
        if (game->is_active())
            game->draw();
    }
    end_draw();
}
} // namespace Murkhollow
