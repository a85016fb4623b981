#include "game/play/GameScreen.h"
#include "game/rules/Hero.h"
#include "game/world/Floor.h"
#include "game/world/GameObject.h"

#include "engine/graphics/Camera2d.h"
#include "game/data/GameStatistics.h"
#include "game/gui/DialogBalloonAction.h"
#include "game/play/Profile.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/Hero.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"

namespace Murkhollow
{
GameScreen* GameScreen::instance = nullptr;

GameScreen::GameScreen() : Orvane::Screen("GameScreen")
{
}

GameScreen::~GameScreen()
{
    if (camera != nullptr)
        camera->release();
    camera = nullptr;
    release_indications();
    release_projectiles();
    if (instance == this)
        instance = nullptr;
}

bool GameScreen::enter()
{
    instance = this;
    if (camera == nullptr)
        camera = new Orvane::Camera2d();
    release_indications();
    indications = new CharacterIndications();
    indications->depth = INDICATIONS_DEPTH;
    return Orvane::Screen::enter();
}

void GameScreen::shutdown()
{
    release_indications();
    release_projectiles();
    Orvane::Screen::shutdown();
    if (camera != nullptr)
        camera->release();
    camera = nullptr;
    if (instance == this)
        instance = nullptr;
}

void GameScreen::update(float& elapsed_ms)
{
    if (indications != nullptr)
        indications->update(elapsed_ms);
    collect_projectiles();
}

void GameScreen::show_floating_text(IndicationKind kind, GameObject* object, const std::string& text, float duration_ms)
{
    if (indications == nullptr || object == nullptr)
        return;
    Orvane::Vector2<float> anchor = object->get_display_position();
    anchor.y -= object->get_height();
    indications->add(kind, object, text, anchor, duration_ms);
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

bool GameScreen::walk_hero_to(int x, int y)
{
    Floor* floor = Floor::instance;
    if (hero == nullptr || floor == nullptr)
        return false;
    const Orvane::Vector2<int> from = hero->get_tile_position();
    if (from == Orvane::Vector2<int>(x, y))
        return false;
    const Orvane::Vector2<int> target = floor->nearest_walkable_in_line(from, x, y, hero->get_params());
    if (!hero->move_to(target.x, target.y))
        return false;
    if (TurnHandler* turns = TurnHandler::instance)
    {
        turns->auto_walk_steps = AUTO_WALK_STEPS;
        turns->auto_walk_target = target;
        turns->auto_walk = true;
        turns->yield_turn();
    }
    if (Profile::instance != nullptr && Profile::instance->statistics != nullptr)
        Profile::instance->statistics->counters[GameCounter_Walked] += 1.0f;
    return true;
}

void GameScreen::update_interaction_hint(const Orvane::Vector2<int>&)
{
    if (Profile::instance == nullptr || !Profile::instance->gamepad_mode || interaction_hint == nullptr)
        return;
    interaction_hint->set_visible(false);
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
