#include "game/play/GameScreen.h"
#include "game/data/ConfigManager.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/TileSelector.h"
#include "game/rules/Hero.h"
#include "game/world/Floor.h"
#include "game/world/GameObject.h"

#include "engine/core/Scene2d.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Gfx.h"
#include "game/data/GameStatistics.h"
#include "game/gui/DialogBalloonAction.h"
#include "game/gui/Gui_Alerts.h"
#include "game/data/Localization.h"
#include "game/play/Profile.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/TurnHandler.h"
#include "game/screens/PauseMenu.h"

namespace Murkhollow
{
GameScreen* GameScreen::instance = nullptr;

GameScreen::GameScreen() : Orvane::Screen("GameScreen")
{
}

GameScreen::~GameScreen()
{
    release_indications();
    release_projectiles();
    release_tile_selector();
    // The scene owns the camera once it exists; the base releases the scene.
    if (camera != nullptr && main_scene == nullptr)
        camera->release();
    camera = nullptr;
    main_scene = nullptr;
    if (instance == this)
        instance = nullptr;
}

bool GameScreen::enter()
{
    instance = this;
    if (camera == nullptr)
        camera = new Orvane::Camera2d();
    if (Orvane::Gfx::instance != nullptr)
        camera->set_size(static_cast<float>(Orvane::Gfx::instance->get_back_buffer_width()),
                         static_cast<float>(Orvane::Gfx::instance->get_back_buffer_height()));
    if (main_scene == nullptr)
    {
        main_scene = new Orvane::Scene2d(camera);
        main_scene->name = "MainScene";
        main_scene->layer = MAIN_SCENE_LAYER;
        // The floor draws with the camera's own matrix; what lies over it must land on the same pixels.
        main_scene->use_resolution_scale = false;
        add_scene(main_scene);
    }
    release_tile_selector();
    tile_selector = new TileSelector();
    tile_selector->depth = TILE_SELECTOR_DEPTH;
    release_indications();
    indications = new CharacterIndications();
    indications->depth = INDICATIONS_DEPTH;
    main_scene->add_object(indications);
    return Orvane::Screen::enter();
}

void GameScreen::open_store(ShopKeeper* keeper)
{
    store_keeper = keeper;
    if (hero != nullptr)
        update_interaction_hint(hero->tile);
}

bool GameScreen::close_menus()
{
    ++close_menus_calls;
    return false;
}

bool GameScreen::use_ability(int x, int y, Ability* ability)
{
    ability_uses.push_back(AbilityUse{x, y, ability});
    return false;
}

void GameScreen::toggle_menu(BaseMenu* menu)
{
    toggled_menus.push_back(menu);
    if (menu == nullptr || menu == PauseMenu::instance)
        return;
    menu->set_visible(!menu->is_visible());
}

void GameScreen::refresh_gamepad_target(bool reset_offset, bool keep_area)
{
    gamepad_target_refreshes.push_back(GamepadTargetRefresh{reset_offset, keep_area});
}

void GameScreen::shutdown()
{
    store_keeper = nullptr;
    release_indications();
    release_projectiles();
    release_tile_selector();
    if (main_scene == nullptr && camera != nullptr)
        camera->release();
    // Releasing the scenes releases main_scene and its camera.
    camera = nullptr;
    main_scene = nullptr;
    Orvane::Screen::shutdown();
    if (instance == this)
        instance = nullptr;
}

void GameScreen::update(float& elapsed_ms)
{
    if (Floor::instance != nullptr)
    {
        const float speed = ConfigManager::instance != nullptr ? ConfigManager::instance->global_game_speed : 1.0f;
        float floor_ms = elapsed_ms * speed;
        Floor::instance->update(floor_ms);
    }
    if (indications != nullptr)
        indications->update(elapsed_ms);
    collect_projectiles();
}

void GameScreen::draw()
{
    begin_draw();
    if (Orvane::Gfx::instance != nullptr)
        Orvane::Gfx::instance->current_camera = camera;
    if (Floor::instance != nullptr)
        Floor::instance->draw();
    if (main_scene != nullptr)
        main_scene->draw(true);
    end_draw();
}

void GameScreen::show_floating_text(IndicationKind kind, GameObject* object, const std::string& text, float duration_ms)
{
    if (indications == nullptr || object == nullptr)
        return;
    Orvane::Vector2<float> anchor = object->get_display_position();
    anchor.y -= object->get_height();
    indications->add(kind, object, text, anchor, duration_ms);
}

void GameScreen::show_notice(int notice)
{
    if (notice != NOTICE_TRAP_TRIGGERED || Gui_Alerts::instance == nullptr)
        return;
    Gui_Alerts::instance->show_alert(translated("Trap triggered!"), Alert_Notice);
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
