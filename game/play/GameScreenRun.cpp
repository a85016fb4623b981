#include "engine/core/LogManager.h"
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

// The hero's walks, the saving of the run and the run's actions that others call.

namespace Murkhollow
{
bool GameScreen::walk_hero_to(int x, int y)
{
    Floor* floor = Floor::instance;
    if (hero == nullptr || floor == nullptr)
        return false;
    const Orvane::Vector2<int> from = hero->get_tile_position();
    if (from == Orvane::Vector2<int>(x, y))
        return false;
    const Orvane::Vector2<int> goal = floor->nearest_walkable_in_line(from, x, y, hero->get_params());
    if (!hero->move_to(goal.x, goal.y))
        return false;
    if (TurnHandler* turns = TurnHandler::instance)
    {
        turns->auto_walk_steps = AUTO_WALK_STEPS;
        turns->auto_walk_target = goal;
        turns->auto_walk = true;
        turns->yield_turn();
    }
    Profile::count_in_run(GameCounter_Walked);
    return true;
}

void GameScreen::on_hero_step_finished(LiveObject* walker, bool path_done)
{
    TurnHandler* turns = TurnHandler::instance;
    if (!path_done && turns != nullptr)
        turns->auto_walk = false;
    if (walker != nullptr)
        walker->end_turn();
    const bool hero_walked = walker != nullptr && walker == hero;
    if (turns != nullptr)
    {
        if (hero_walked)
            turns->end_round();
        if (turns->wait_turn->count > 0)
            turns->wait_turn->release();
    }
    if (hero_walked)
        music_checked = false;
    if (!path_done || !hero_walked)
        return;
    const Orvane::Vector2<int> tile = hero->get_tile_position();
    reveal_around(tile);
    if (Profile::instance != nullptr && Profile::instance->gamepad_mode)
        update_interaction_hint(tile);
}

void GameScreen::update_interaction_hint(const Orvane::Vector2<int>&)
{
    if (Profile::instance == nullptr || !Profile::instance->gamepad_mode || interaction_hint == nullptr)
        return;
    interaction_hint->set_visible(false);
}

void GameScreen::reveal_around(const Orvane::Vector2<int>& tile)
{
    if (Floor::instance == nullptr)
        return;
    Floor::instance->explore_around(tile);
    // Without a hero nobody looks: the tiles are explored, but none comes into view.
    const int radius = hero != nullptr ? hero->get_stat(Stat_SightRadius) : 0;
    Floor::instance->update_visibility(tile, radius);
}

bool GameScreen::use_ability(int x, int y, Ability* ability)
{
    ability_uses.push_back(AbilityUse{x, y, ability});
    return false;
}

void GameScreen::refresh_gamepad_target(bool reset_offset, bool keep_area)
{
    gamepad_target_refreshes.push_back(GamepadTargetRefresh{reset_offset, keep_area});
}

void GameScreen::collect_gold(int amount)
{
    ++calls.collect_gold;
    if (amount > 0)
        add_player_gold(amount);
}

void GameScreen::update_target_marker()
{
    ++calls.update_target_marker;
}

void GameScreen::refresh_ability_target()
{
    ++calls.refresh_ability_target;
}

// The input of a run joins with the floor's keyboard, mouse and pad handling.
void GameScreen::on_key_down()
{
}

void GameScreen::on_input()
{
}

void GameScreen::on_mouse_moved()
{
}

void GameScreen::on_mouse_pressed()
{
}

void GameScreen::on_mouse_released()
{
}

void GameScreen::on_button_pressed(Orvane::GamePad*)
{
}

void GameScreen::on_button_released(Orvane::GamePad*)
{
}

void GameScreen::on_pad_update(Orvane::GamePad*)
{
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
