/*
 * Runs the playable part of the game. Entering builds two scenes, the run's handlers and either
 * the mouse or the gamepad interface, then brings in the hero and the floor and finishes with a
 * save; shutdown takes it all apart again in an order that lets go of pointers before the objects
 * behind them disappear. In between, set_state moves between playing, paused, cutscene, mini-game
 * and the two endings, while the menu functions decide which windows may be open together. Objects
 * the screen points at but may lose at any moment, such as the target, are listened to and
 * forgotten in unlink.
 */
#include "game/play/GameScreen.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/Application.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/TouchManager.h"
#include "engine/input/InputListening.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameCamera.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/UiFonts.h"
#include "game/gui/ActiveEffectsPool.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/DialogBalloon.h"
#include "game/gui/DialogBalloonAction.h"
#include "game/gui/GameCursor.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/HealthIndicator.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/Main_Bar_GamePad.h"
#include "game/gui/MenusBar.h"
#include "game/gui/TileSelector.h"
#include "game/gui/guiMenuManager.h"
#include "game/play/InterfaceRunEvents.h"
#include "game/menus/AbilityMenu_Gamepad.h"
#include "game/menus/GeneralMenu_Gamepad.h"
#include "game/menus/GeneralMenu_Tab_Inventory.h"
#include "game/menus/GeneralMenu_Tab_Store.h"
#include "game/menus/JournalTab_Quests.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Menu_InventoryCompact.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/MiniMap.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/play/Achievements.h"
#include "game/play/ClipBoard.h"
#include "game/play/DungeonSize.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/MiniGame_Snake.h"
#include "game/play/Profile.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Hero.h"
#include "game/rules/QuestManager.h"
#include "game/rules/TurnHandler.h"
#include "game/screens/CutsceneEnteringFloor.h"
#include "game/screens/DeathSplashScreen.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/VictorySplashScreen.h"
#include "game/world/Dungeon.h"
#include "game/world/Floor.h"
#include "game/world/FloorGenParams.h"
#include "game/world/GameObject.h"

#include <algorithm>

// Sections: construction, entry, shutdown, unlink and state; zoom and re-layout; menus; the two interface set-ups.

namespace Murkhollow
{
// Set on entering, not in the constructor. shutdown clears it only while it still points at the
// screen being shut down, so a screen that has taken over keeps it.
GameScreen* GameScreen::instance = nullptr;

namespace
{
constexpr const char* LAYOUT_FILE = "/gui/menu_positions.gui";
constexpr const char* MINIMAP_SIZE_KEY = "GlobalGui:MiniMapSize";
constexpr float DEFAULT_MINIMAP_SIZE = 250.0f;
constexpr float MENU_DEPTH_BACK = 0.23f;
constexpr float MAIN_BAR_DEPTH = 0.25f;
constexpr float EFFECTS_ROW_DEPTH = 0.2498f;
constexpr float PAD_ALERTS_DEPTH = 0.16f;
constexpr float MAX_GAME_SCALE = 10.0f;
// The effects row hangs below the sticky minimap: these offsets from the top of the screen keep it clear of the
// map at the zooms the options offer.
constexpr float EFFECTS_BELOW_NOTHING = 70.0f;
// Totals for zoom 1 and zoom 1.5. Other zooms multiply the per-zoom value instead, so zoom 2 gives
// 250 * 2 = 500.
constexpr float EFFECTS_BELOW_MAP_1 = 255.0f;
constexpr float EFFECTS_BELOW_MAP_15 = 370.0f;
constexpr float EFFECTS_BELOW_MAP_PER_ZOOM = 250.0f;
constexpr float STICKY_MAP_SIDE = 190.0f;
constexpr float STICKY_MAP_INSET = 111.0f;
// Mouse and keyboard layout of the menus around the visible rectangle.
constexpr float INVENTORY_ABOVE_BOTTOM = 5.0f;
constexpr float INVENTORY_RAISE = 75.0f;
constexpr float JOURNAL_ABOVE_CENTRE = 10.0f;
constexpr float MENUS_BAR_ABOVE_BOTTOM = 40.0f;
constexpr float EFFECTS_ROW_LEFT_OF_RIGHT = 40.0f;
constexpr float PAD_EFFECTS_LEFT = 40.0f;
constexpr float PAD_EFFECTS_ABOVE = 50.0f;
constexpr float ALERTS_LEFT_OF_RIGHT = 60.0f;
constexpr float ALERTS_BELOW_TOP = 20.0f;
// Heroes of these two classes have the bar's mana indicator hidden in enter.
constexpr int HERO_CLASS_WITHOUT_MANA_1 = 0;
constexpr int HERO_CLASS_WITHOUT_MANA_2 = 2;
constexpr int HERO_CLASS_GREETING = 4;

// Callers add the rectangle's x and y to whatever they place, so the layout also holds where the
// visible part does not start at the corner of the back buffer.
Orvane::Rectangle<float> visible_rectangle()
{
    Orvane::Rectangle<float> screen;
    visible_screen_rectangle(&screen, 1.0f);
    return screen;
}

std::string resource_root()
{
    return Orvane::ResourceManager::instance != nullptr ? Orvane::ResourceManager::instance->get_root_folder() : "";
}

// Asked afresh on each call, while the interface itself is built once, in enter, by the answer
// given then. Without a profile the mouse interface is used.
bool gamepad_mode()
{
    return Profile::instance != nullptr && Profile::instance->gamepad_mode;
}

// The zoom from the settings, held between 1 and MAX_GAME_SCALE: a stored 0.5 becomes 1 and a
// stored 14 becomes 10. Without settings it is 1.
float game_scale()
{
    const float scale = ConfigManager::instance != nullptr ? ConfigManager::instance->game_scale : 1.0f;
    return std::clamp(scale, 1.0f, MAX_GAME_SCALE);
}

// The size of an area of a sprite sheet, or 0 when either is missing.
Orvane::Vector2<float> area_size(const char* sheet_name, const char* area_name)
{
    Orvane::ResourceManager* resources = Orvane::ResourceManager::instance;
    // Each lookup runs only if the one before found something, so a missing manager, sheet or area
    // ends in the same zero size.
    Orvane::SpriteSheet* sheet = resources != nullptr ? resources->get_sprite_sheet(sheet_name) : nullptr;
    const Orvane::SpriteSheetArea* area = sheet != nullptr ? sheet->find_area(area_name) : nullptr;
    if (area == nullptr)
        return Orvane::Vector2<float>(0.0f, 0.0f);
    return Orvane::Vector2<float>(area->source.width, area->source.height);
}

void do_nothing_on_focus_lost()
{
}

// Clears the member before releasing the object, because a release can come back through unlink,
// which should not find the member still pointing there. A null pointer is left alone, so calling
// it twice does no harm.
template <typename T>
void release_owned(T*& pointer)
{
    T* owned = pointer;
    pointer = nullptr;
    if (owned != nullptr)
        owned->release();
}
} // namespace

// Zero by zero without a graphics system, which spares the callers a check of their own.
Orvane::Vector2<float> GameScreen::back_buffer_size()
{
    const Orvane::Gfx* gfx = Orvane::Gfx::instance;
    if (gfx == nullptr)
        return Orvane::Vector2<float>(0.0f, 0.0f);
    return Orvane::Vector2<float>(static_cast<float>(gfx->get_back_buffer_width()),
                                  static_cast<float>(gfx->get_back_buffer_height()));
}

// Only the name is given here. The screen is constructed at start-up, before the database and the
// dungeon exist, so the run's objects have to wait for enter.
GameScreen::GameScreen() : Orvane::Screen("GameScreen")
{
}

GameScreen::~GameScreen()
{
    if (instance == this)
        shutdown();
    // A screen another one took over from still has its windows: they go before the inventory they show.
    if (run.inventory != nullptr)
    {
        Orvane::Screen::shutdown();
        run.close_inventory();
    }
    // These matter for a screen that skipped the shutdown above. The camera and the scenes are
    // merely forgotten, since they were handed over: the camera to its scene, the scenes to the
    // base class with add_scene.
    release_indications();
    release_projectiles();
    release_tile_selector();
    release_owned(floor_banner);
    camera = nullptr;
    main_scene = nullptr;
    gui_scene = nullptr;
}

// A lighter entry than enter: it opens the scenes and goes straight to playing, with no hero,
// handlers, interface or save. It does not set run_entered, and shutdown goes by that flag to
// leave the hero, the music and the dungeon's floors alone.
bool GameScreen::enter_scenes()
{
    instance = this;
    InterfaceRunEvents::install();
    open_scenes();
    state = GameScreen_Playing;
    return Orvane::Screen::enter();
}

// Can be called again: scenes that exist are kept, while the tile selector and the character
// indications are replaced each time, so that they match the present input mode and start empty.
void GameScreen::open_scenes()
{
    if (main_scene == nullptr)
    {
        camera = new GameCamera();
        main_scene = new Orvane::Scene2d(camera);
        main_scene->name = "MainScene";
        main_scene->layer = MAIN_SCENE_LAYER;
        main_scene->draw_all = true;
        // The floor draws with the camera's own matrix; what lies over it must land on the same pixels.
        main_scene->use_resolution_scale = false;
        // Needs the camera member, so it comes after the camera is made. It also gives the camera
        // its size and origin, not just its zoom.
        set_zoom(game_scale());
        add_scene(main_scene);
    }
    if (gui_scene == nullptr)
    {
        gui_scene = new Orvane::Scene2d(new Orvane::Camera2d());
        gui_scene->name = "GuiScene";
        gui_scene->layer = GUI_SCENE_LAYER;
        gui_scene->use_resolution_scale = false;
        // The interface keeps this fixed zoom. Only the main camera follows the game scale, so
        // enlarging the map does not enlarge the HUD.
        gui_scene->camera->zoom = GameCamera::MIN_ZOOM;
        const Orvane::Vector2<float> screen = back_buffer_size();
        gui_scene->camera->size = screen;
        add_scene(gui_scene);
    }
    release_tile_selector();
    tile_selector = new TileSelector();
    tile_selector->pad_mode = gamepad_mode();
    tile_selector->depth = TILE_SELECTOR_DEPTH;
    release_indications();
    indications = new CharacterIndications();
    indications->depth = INDICATIONS_DEPTH;
    main_scene->add_object(indications);
}

// Builds a run from the profile, in an order the later steps rely on: the inventory and the menu
// manager before the windows, the scenes before what is added to them, the hero before the floor
// is entered, and the floor before a loaded game is restored. Input is connected near the end and
// the save comes last.
bool GameScreen::enter()
{
    instance = this;
    // What the rules tell the player reaches this screen's texts and the HUD through the one door.
    InterfaceRunEvents::install();
    run_entered = true;
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    // The run is laid out and drawn in back-buffer pixels.
    if (gfx != nullptr)
        gfx->use_virtual_resolution = false;
    // Assigned directly. Going through set_state would pause the animations and act on menus that
    // are not built yet.
    state = GameScreen_Paused;
    ConfigManager* config = ConfigManager::instance;
    Profile* profile = Profile::instance;

    // The hero's inventory is the run's, made before the windows that show it and released after them.
    if (run.inventory == nullptr)
        run.open_inventory(Menu_Inventory::COLUMNS, Menu_Inventory::ROWS);
    dialog_system = new DialogSystem();
    turn_handler = new TurnHandler();
    combat_handler = new CombatHandler();
    adventure_log = new AdventureLog();
    adventure_log->set_visible(config != nullptr && config->show_adventure_log);
    clipboard = new ClipBoard();
    // add_menu registers a window only if this manager exists. Made after the interface, it would
    // know none of the windows, and they would miss screen resizes and being brought to the front.
    menu_manager = new guiMenuManager();

    // The same screen object can be entered again for another run, so what the last one left in
    // these members is reset by hand.
    set_target(nullptr);
    input_delay_ms = 0.0f;
    death_check_ms = DEATH_CHECK_MS;
    autosave_ms = AUTOSAVE_MS;
    music_check_ms = MUSIC_CHECK_MS;
    music_checked = false;
    overlay = nullptr;
    quit_after_save = false;

    open_scenes();
    // The pad interface shows the log by the same setting as the mouse one: it is applied again once the scenes
    // exist, before that interface is built.
    if (gamepad_mode())
        adventure_log->set_visible(config != nullptr && config->show_adventure_log);
    // The handler was made before there was a camera, so it receives it here, once open_scenes has
    // run.
    turn_handler->camera = camera;
    if (gamepad_mode())
        gui_scene->set_depth_sorting(true);
    cursor = new GameCursor();
    cursor->depth = CURSOR_DEPTH;
    // Where the pointer is, not at the corner until it moves.
    if (Orvane::Mouse::instance != nullptr)
        cursor->position = Orvane::Mouse::instance->get_position();
    gui_scene->add_object(cursor);
    gui_scene->add_object(adventure_log);

    // Silent while the interface is built, so that windows being shown and hidden during the
    // set-up are not heard.
    GameSound* sound = GameSound::instance;
    if (sound != nullptr)
        sound->muted = true;
    if (gamepad_mode())
        build_gamepad_gui();
    else
        build_gui();

    mini_games.push_back(new MiniGame_Snake());
    properties_label = new Properties_Label(true, PROPERTIES_DEPTH);
    gui_scene->add_object(properties_label);
    properties_label->clear();

    hero = profile != nullptr ? profile->hero : nullptr;
    // A profile without a hero gets a default warrior game, so the run can start even when no new
    // game was set up beforehand. The log is disabled first to keep this out of the player's
    // messages.
    if (hero == nullptr && profile != nullptr)
    {
        adventure_log->disabled = true;
        profile->new_game(HeroClass_Warrior, DEFAULT_DUNGEON, Difficulty_Normal, DEFAULT_HERO_NAME, DEFAULT_SLOT);
        hero = profile->hero;
    }
    // The hero animates and walks through the floor's update, at the game's speed, as every creature does: it is
    // not registered with the animation manager as well, which would run its animations and walks twice a frame.
    const int hero_class = hero != nullptr ? hero->hero_class : HeroClass_Warrior;
    // Read only now, because new_game above may just have set it.
    const int difficulty = profile != nullptr ? profile->difficulty : Difficulty_Normal;
    if (Database::instance != nullptr)
        Database::instance->load_config(difficulty);

    Dungeon* dungeon = Dungeon::instance;
    // Floors that are already there are kept; generation is only for an empty dungeon.
    if (dungeon != nullptr && dungeon->floors.empty() && profile != nullptr)
    {
        // The profile holds the number of a size, not tiles: 2 gives 110, and a number outside the
        // enum gives 80.
        const int size = dungeon_size_tiles(profile->dungeon_size);
        FloorGenParams params = new_game_params(size, profile->dungeon_name);
        dungeon->generate(params, profile->game_mode, profile->difficulty);
    }

    if (sound != nullptr)
        sound->muted = false;
    music.reset();
    if (config != nullptr && config->ambient_snd_only)
        music.normal_tracks.push_back(AMBIENT_SOUND_ONLY_TRACK);
    else
        music.normal_tracks = ambient_tracks();

    if (hero != nullptr)
    {
        const int floor = profile != nullptr ? profile->current_floor : 0;
        // A negative floor number is raised to 0, so -1 enters the first floor.
        enter_floor(floor < 0 ? 0 : floor, nullptr);
    }
    if (config != nullptr && !config->shown_tutorials)
    {
        // Marked and written before the tutorial starts, so that leaving halfway does not bring it
        // back. A failed write is only logged: the run goes on, with the flag set in memory.
        config->shown_tutorials = true;
        if (!config->write_config())
            Orvane::log_message(Orvane::LogLevel_Warning, "Could not write the settings after the tutorial");
        start_tutorial();
    }

    if (hero != nullptr)
        camera->position = hero->position;
    play_time_ms = 0.0f;
    if (Main_Bar::instance != nullptr)
    {
        // The bar was built before the hero was known, so the two are joined here.
        Main_Bar::instance->bind_hero(hero);
        if ((hero_class == HERO_CLASS_WITHOUT_MANA_1 || hero_class == HERO_CLASS_WITHOUT_MANA_2) &&
            Main_Bar::instance->mana_indicator != nullptr)
            Main_Bar::instance->mana_indicator->set_visible(false);
    }

    // Skills and items handed out or restored below are not news to the player. The log and the
    // sounds stay quiet until both are switched on again after this block.
    adventure_log->disabled = true;
    if (sound != nullptr)
        sound->muted = true;
    // Either the saved state is put back or the class's starting skill and items are given, never
    // both, so a loaded hero does not receive a second starting set. The journal's tab was built
    // earlier, and the quests are added to it one by one.
    if (profile != nullptr && profile->loaded)
    {
        restore_loaded_game();
        if (QuestManager::instance != nullptr && JournalTab_Quests::instance != nullptr)
        {
            for (Quest* quest : QuestManager::instance->quests)
                JournalTab_Quests::instance->add_quest(quest);
        }
    }
    else if (hero != nullptr)
    {
        give_starting_skill(hero);
        give_starting_items(hero);
    }
    adventure_log->disabled = false;
    if (sound != nullptr)
        sound->muted = false;

    if (hero != nullptr && hero_class == HERO_CLASS_GREETING)
        hero->say("Hi there!");

    // Listening starts only now that the hero, the floor and the interface are in place, so no
    // input reaches a half-built run. shutdown ends it with stop_listening_to_input.
    if (Orvane::Mouse::instance != nullptr)
        Orvane::Mouse::instance->add_listener(this);
    if (Orvane::Keyboard::instance != nullptr)
        Orvane::Keyboard::instance->add_listener(this);
    if (Orvane::Input::instance != nullptr)
        Orvane::Input::instance->add_listener(this);
    if (gamepad_mode() && Orvane::GamePadManager::instance != nullptr)
        Orvane::GamePadManager::instance->add_listener(this);
    if (Orvane::TouchManager::instance != nullptr)
        Orvane::TouchManager::instance->add_listener(this);
    // Losing the focus needs nothing of a run here: the application itself waits while it is in the background.
    if (Orvane::Application::instance != nullptr)
        Orvane::Application::instance->focus_lost_callback = cb::Callback0<void>(&do_nothing_on_focus_lost);

    // Reset a second time, so that the countdowns begin when play does and not when the building
    // started. The save then follows with everything in place; made earlier, it would store an
    // unfinished run.
    input_delay_ms = 0.0f;
    death_check_ms = DEATH_CHECK_MS;
    autosave_ms = AUTOSAVE_MS;
    save_game(false);
    return Orvane::Screen::enter();
}

// Takes the run apart from the outside in: pointers to run objects first, then the hero and the
// floors, the handlers, the scenes with their windows, and finally the inventory those windows
// showed. The null checks and run_entered let it also close a screen that was opened by
// enter_scenes alone.
void GameScreen::shutdown()
{
    // What points at run objects goes first: releasing the floor releases the target, whose unlink would otherwise
    // reach the selector and the menus already gone.
    set_target(nullptr);
    set_hovered(nullptr);
    pending_object = nullptr;
    store_keeper = nullptr;

    if (GameSound::instance != nullptr)
        GameSound::instance->stop_rumble();
    // Only the current screen saves these; one that has been replaced leaves it to its successor.
    if (instance == this)
    {
        if (Achievements::instance != nullptr)
            Achievements::instance->save();
        if (LeaderboardsAPI::instance != nullptr)
            LeaderboardsAPI::instance->save();
    }
    if (Orvane::Application::instance != nullptr)
        Orvane::Application::instance->focus_lost_callback = cb::Callback0<void>();
    // Fights still under way are deleted here, and the list is emptied as well so that the handler
    // is not left with pointers to freed sequences when it is deleted further down.
    if (combat_handler != nullptr)
    {
        for (CombatHandler::CombatSequence* sequence : combat_handler->active)
            delete sequence;
        combat_handler->active.clear();
    }
    // The profile's hero belongs to the run: a later run makes or loads its own.
    if (run_entered && hero != nullptr)
        hero->release();
    // Forgotten in either case. When no run was entered, the hero was not this screen's to
    // release.
    hero = nullptr;
    release_tile_selector();
    if (GameSound::instance != nullptr && run_entered)
        GameSound::instance->stop_music();
    if (Dungeon::instance != nullptr && run_entered)
        Dungeon::instance->clear_floors();
    release_owned(dialog_system);
    release_projectiles();
    release_thrown_item_sprite();
    release_indications();
    for (MiniGame* game : mini_games)
        game->release();
    mini_games.clear();
    release_owned(adventure_log);
    delete own_floor;
    own_floor = nullptr;
    delete menu_manager;
    menu_manager = nullptr;
    delete combat_handler;
    combat_handler = nullptr;
    release_owned(turn_handler);
    release_owned(clipboard);
    cursor = nullptr;
    properties_label = nullptr;
    interaction_hint = nullptr;
    camera = nullptr;
    main_scene = nullptr;
    gui_scene = nullptr;
    Orvane::stop_listening_to_input(this);
    // Undoes what enter switched off, so that the next screen is laid out in virtual pixels again.
    if (Orvane::Gfx::instance != nullptr)
        Orvane::Gfx::instance->use_virtual_resolution = true;
    release_tutorial();
    overlay = nullptr;
    // The scenes release the menus, the cursor, the properties pop-up and the overlay in them.
    Orvane::Screen::shutdown();
    // The windows that showed the inventory are gone; the items still in it go with it, as the run ends.
    run.close_inventory();
    release_owned(floor_banner);
    state = GameScreen_Paused;
    run_entered = false;
    pad_interface_shown = false;
    if (instance == this)
        instance = nullptr;
    if (!reload_after_shutdown.empty())
    {
        // The next enter restores the run from it, as after Continue.
        std::string path;
        // Swapped out before loading, so the member is empty even if the load fails and a later
        // shutdown does not try the same file again. Loading waits until the old run is gone; done
        // sooner, the clean-up above could take away what was just loaded.
        path.swap(reload_after_shutdown);
        if (Profile::instance == nullptr || !Profile::instance->load_game(path))
            Orvane::log_message(Orvane::LogLevel_Error, "Unable to enter the run again from " + path);
    }
}

// Moves the listener registration along with the pointer, so that unlink hears of the target's
// release. Setting the same object again returns early and does not register the screen twice.
void GameScreen::set_target(GameObject* value)
{
    if (target == value)
        return;
    if (target != nullptr)
        target->remove_listener(this);
    target = value;
    if (target != nullptr)
        target->add_listener(this);
}

// Pairs the pointer with the registration as set_target does. Callers that change the hovered
// object should come through here; writing the member alone would leave the screen listening to
// the old one.
void GameScreen::set_hovered(Orvane::Reference* value)
{
    if (hovered == value)
        return;
    if (hovered != nullptr)
        hovered->remove_listener(this);
    hovered = value;
    if (hovered != nullptr)
        hovered->add_listener(this);
}

// Reached when an object the screen listens to is released. The tests are separate, without else,
// because one object can fill several roles, such as being hovered and targeted at once. The
// members are set to null directly, not through set_target or set_hovered, which would call
// remove_listener on an object already going away. The base class is told last.
void GameScreen::unlink(Orvane::Reference* released)
{
    if (released != nullptr)
    {
        if (released == hovered)
            hovered = nullptr;
        if (released == overlay)
            overlay = nullptr;
        if (released == floor_banner)
            floor_banner = nullptr;
        if (released == tutorial)
            tutorial = nullptr;
        if (released == target)
        {
            target = nullptr;
            target_offset = Orvane::Vector2<int>(0, 0);
            // The selector and the bar may be gone already while a run is left.
            if (tile_selector != nullptr)
            {
                if (tile_selector->get_target_marker() != nullptr)
                    tile_selector->get_target_marker()->set_visible(false);
                tile_selector->set_visible(true);
                tile_selector->color = Orvane::Color(255, 255, 255, 255);
                tile_selector->set_mode(0);
                // Shown again where the pointer is: left where it was, it would mark the tile the target went from.
                if (!gamepad_mode())
                    show_selector_under_pointer();
            }
            // With the pad there is no pointer to aim with instead: the bar goes back to the weapon.
            if (gamepad_mode() && Main_Bar::instance != nullptr)
            {
                Main_Bar::instance->close_selection();
                Main_Bar::instance->select_action(Main_Bar::WEAPON_ACTION, false);
            }
        }
    }
    Orvane::Screen::unlink(released);
}

// Works in two steps: the first switch leaves the old state and the second enters the new one.
// Leaving Dead or Victory returns early, so both last until the screen is entered again. An
// unchanged state is not filtered out: Paused to Paused lowers the alerts and raises them again.
void GameScreen::set_state(GameScreenState value)
{
    // Comes before the test for the two endings, so the cursor and the rumble are reset even when
    // the change itself is refused.
    if (cursor != nullptr && cursor->get_mode() != GameCursor::MODE_NORMAL)
        cursor->set_mode(GameCursor::MODE_NORMAL);
    if (GameSound::instance != nullptr)
        GameSound::instance->stop_rumble();

    switch (state)
    {
    case GameScreen_Cutscene:
        // The overlay goes with the cutscene, however that ended, so that none of its pages stays
        // over the next state.
        if (overlay != nullptr && gui_scene != nullptr)
            gui_scene->remove_object(overlay);
        overlay = nullptr;
        break;
    case GameScreen_Dead:
    case GameScreen_Victory:
        return;
    case GameScreen_MiniGame:
        for (MiniGame* game : mini_games)
            game->set_active(false);
        break;
    case GameScreen_Paused:
        if (Gui_Alerts::instance != nullptr)
            Gui_Alerts::instance->lower();
        break;
    default:
        break;
    }

    state = value;
    Orvane::AnimationManager* animations = Orvane::AnimationManager::instance;
    const Orvane::Vector2<float> screen = back_buffer_size();
    switch (state)
    {
    case GameScreen_Playing:
        // Only this case takes the pause back: it hides the menu and lets the animations run
        // again.
        if (PauseMenu::instance != nullptr)
            PauseMenu::instance->set_visible(false);
        if (animations != nullptr)
            animations->resume_all();
        break;
    case GameScreen_Paused:
        if (animations != nullptr)
            animations->pause_all();
        if (PauseMenu::instance != nullptr)
            PauseMenu::instance->set_visible(true);
        if (properties_label != nullptr)
            properties_label->clear();
        if (GeneralMenu_Gamepad::instance != nullptr && GeneralMenu_Gamepad::instance->is_visible())
            GeneralMenu_Gamepad::instance->set_visible(false);
        if (gamepad_mode() && Main_Bar::instance != nullptr)
            Main_Bar::instance->close_selection();
        // Done before the alerts are raised, since they are placed by the pause menu's depth,
        // which bringing it to the front may change.
        if (menu_manager != nullptr && PauseMenu::instance != nullptr)
            menu_manager->bring_to_front(PauseMenu::instance);
        // What goes wrong while the menu is open (Save and Quit's failed save above all) is said over its veil.
        if (Gui_Alerts::instance != nullptr && PauseMenu::instance != nullptr)
            Gui_Alerts::instance->raise_above(PauseMenu::instance->depth);
        break;
    case GameScreen_Victory:
        // The final time goes into the profile before the ending's screen is built, so whatever
        // reads it from there gets the right value.
        if (Profile::instance != nullptr)
            Profile::instance->play_time = play_time_ms;
        if (gui_scene != nullptr)
        {
            auto* victory = new VictorySplashScreen(OVERLAY_DEPTH, screen);
            // on_resolution_changed looks the splash up by this name. Changed here alone, the
            // splash would no longer follow a new screen size.
            victory->name = "VictoryScreen";
            gui_scene->add_object(victory);
        }
        if (GameSound::instance != nullptr)
        {
            GameSound::instance->stop_music();
            GameSound::instance->play_music("end_music");
        }
        break;
    case GameScreen_Dead:
        if (Profile::instance != nullptr)
            Profile::instance->play_time = play_time_ms;
        if (gui_scene != nullptr)
            gui_scene->add_object(new DeathSplashScreen(OVERLAY_DEPTH, screen));
        if (GameSound::instance != nullptr)
            GameSound::instance->stop_music();
        break;
    case GameScreen_MiniGame:
        // Switches the first game on and the others off, while leaving the state switches all of
        // them off. Neither side has to remember which one was running.
        for (size_t i = 0; i < mini_games.size(); ++i)
            mini_games[i]->set_active(i == 0);
        break;
    case GameScreen_Cutscene:
        break;
    }
}

// Sets zoom, size and origin together. The origin is half the back buffer, 960 by 540 for 1920 by
// 1080, which keeps the camera's position in the middle of the screen. Values below MIN_ZOOM are
// raised to it, and without a camera nothing happens.
void GameScreen::set_zoom(float zoom)
{
    if (camera == nullptr)
        return;
    camera->zoom = std::max(zoom, GameCamera::MIN_ZOOM);
    const Orvane::Vector2<float> screen = back_buffer_size();
    camera->size = screen;
    camera->origin = screen * 0.5f;
    // A change the matrix cache sees, so that the view is built again.
    camera->position.x += 0.0001f;
}

// Lays the screen out again for a new size, from the cameras and the sliding windows through the
// HUD to the full-screen page of the current state, if there is one. The null checks let it run
// while only part of the interface exists.
void GameScreen::on_resolution_changed(int width, int height)
{
    const Orvane::Vector2<float> screen(static_cast<float>(width), static_cast<float>(height));
    if (gui_scene != nullptr)
    {
        gui_scene->camera->zoom = GameCamera::MIN_ZOOM;
        gui_scene->camera->size = screen;
    }
    for (BaseMenu* menu :
         {static_cast<BaseMenu*>(Menu_Journal::instance), static_cast<BaseMenu*>(Menu_Inventory::instance),
          static_cast<BaseMenu*>(StoreMenu::instance)})
    {
        // At once: a window sliding out would end where the old screen's edge was.
        if (menu != nullptr)
            menu->show(false, false);
    }
    if (camera != nullptr)
    {
        camera->size = screen;
        camera->origin = screen * 0.5f;
    }
    // Writes the camera's size and origin once more, this time from the back buffer, as
    // set_sticky_minimap below does for the effects row. The graphics system must therefore
    // already have its new size when this method is called.
    set_zoom(game_scale());
    if (menu_manager != nullptr)
        menu_manager->broadcast_screen_resize(width, height);
    if (Gui_Alerts* alerts = Gui_Alerts::instance)
    {
        alerts->set_size(screen);
        const Orvane::Rectangle<float> visible = visible_rectangle();
        alerts->position = Orvane::Vector2<float>(visible.x + visible.width - ALERTS_LEFT_OF_RIGHT, ALERTS_BELOW_TOP);
        alerts->layout();
    }
    if (adventure_log != nullptr)
    {
        // The width comes first, because the log is then centred by its own width and set on the
        // bottom edge by its height.
        adventure_log->fit_width(screen.x);
        place_adventure_log(visible_rectangle());
    }
    if (GameDialogBox* box = GameDialogBox::instance; box != nullptr && box->is_visible())
        box->set_position(screen * 0.5f);
    if (ConfigManager* config = ConfigManager::instance)
        set_sticky_minimap(config->show_sticky_minimap, config->sticky_minimap_zoom);
    if (gui_scene == nullptr)
        return;
    if (state == GameScreen_Dead)
    {
        // The screen keeps no pointer to its splashes, so they are found by name and checked by
        // type. If none is found, nothing is resized.
        if (auto* death = dynamic_cast<DeathSplashScreen*>(gui_scene->find_object("DeathScreen")))
            death->resize(width, height);
    }
    else if (state == GameScreen_Victory)
    {
        if (auto* victory = dynamic_cast<VictorySplashScreen*>(gui_scene->find_object("VictoryScreen")))
            victory->resize(width, height);
    }
    else if (state == GameScreen_Cutscene && overlay != nullptr)
        overlay->resize_pages(width, height);
}

// Opens or closes one window at the player's request, and only during play. The pause menu is
// turned into a change of state, and windows outside the list further down are ignored. The store
// is one of those: it opens through open_store, which knows the keeper.
void GameScreen::toggle_menu(BaseMenu* menu)
{
    if (state != GameScreen_Playing || menu == nullptr)
        return;
    const bool pad = gamepad_mode();
    StoreMenu* store = StoreMenu::instance;
    // Toggling another window ends the visit to the store. The pause menu is exempt, so the store
    // is still there when play goes on.
    if (!pad && menu != PauseMenu::instance && menu != store && store != nullptr && store->is_visible())
    {
        // A store sliding in cannot close yet; the toggle is refused with it, so that the store, the bag beside it
        // and the keeper stay as they are.
        if (store->is_sliding())
            return;
        // The player's own toggle of the bag decides over the store's closing it.
        if (menu == Menu_Inventory::instance)
            store->opened_inventory = false;
        // With opened_inventory still set, closing the store would close the bag as well, and the
        // toggle below would then open it again when the player meant to close it.
        store->set_visible(false);
    }
    if (menu == PauseMenu::instance)
    {
        set_state(GameScreen_Paused);
        if (properties_label != nullptr)
            properties_label->clear();
        return;
    }
    BaseMenu* minimap = MiniMap::instance;
    BaseMenu* journal = Menu_Journal::instance;
    BaseMenu* inventory = Menu_Inventory::instance;
    BaseMenu* general = GeneralMenu_Gamepad::instance;
    if (menu != inventory && menu != minimap && menu != journal && menu != general)
        return;
    menu->set_visible(!menu->is_visible());
    // Asked of the window again, not assumed, since a sliding one may refuse the change. After
    // closing there is nothing more to do, as the rules below concern opening.
    if (!menu->is_visible())
        return;
    if (menu_manager != nullptr)
        menu_manager->bring_to_front(menu);
    // The journal, the bag and the general menu each hide the minimap. The other way round only
    // the journal is hidden, so the bag can stay open when the map is called up over it.
    if ((menu == journal || menu == inventory || menu == general) && minimap != nullptr)
        minimap->set_visible(false);
    else if (menu == minimap && journal != nullptr)
        journal->set_visible(false);
}

// Returns whether at least one window was open, so that a caller can tell a key press that closed
// something from one that did not. Resetting the effects row and the bar's selection with the pad
// does not count. The mouse branch does not close the bag itself; only the store may take it
// along.
bool GameScreen::close_menus()
{
    bool closed = false;
    const auto close = [&closed](BaseMenu* menu)
    {
        if (menu != nullptr && menu->is_visible())
        {
            menu->set_visible(false);
            closed = true;
        }
    };
    if (gamepad_mode())
    {
        close(MiniMap::instance);
        close(GeneralMenu_Gamepad::instance);
        if (ActiveEffectsPool* effects = ActiveEffectsPool::instance)
        {
            effects->browsing = false;
            effects->scroll_offset = 0.0f;
            effects->layout();
        }
        if (Main_Bar::instance != nullptr)
            Main_Bar::instance->close_selection();
        return closed;
    }
    close(StoreMenu::instance);
    close(Menu_Journal::instance);
    close(MiniMap::instance);
    return closed;
}

// Shows the keeper's goods as a tab of the general menu with the pad, and otherwise in the store's
// own window with the bag beside it. At most one of the two pointers below is set, according to
// the input mode, and both branches rely on that.
void GameScreen::open_store(ShopKeeper* keeper)
{
    // A sliding window is half open or half closed: the shop waits for the next try, and no keeper is recorded for a
    // store that did not open.
    GeneralMenu_Gamepad* general = gamepad_mode() ? GeneralMenu_Gamepad::instance : nullptr;
    StoreMenu* store = gamepad_mode() ? nullptr : StoreMenu::instance;
    if ((general != nullptr && general->is_sliding()) || (store != nullptr && store->is_sliding()))
        return;
    store_keeper = keeper;
    if (gamepad_mode())
    {
        if (general != nullptr)
        {
            general->bind_shopkeeper(keeper);
            general->set_shop_open(true);
            if (GeneralMenu_Tab_Store* tab = general->store_tab())
                tab->bind_shopkeeper(keeper);
            general->select_tab(GeneralMenu_Gamepad::TAB_STORE);
            // toggle_menu would close a menu that is already open, so it is called only for a
            // hidden one. It is preferred to set_visible because it also brings the menu to the
            // front and hides the minimap.
            if (!general->is_visible())
                toggle_menu(general);
        }
    }
    else if (store != nullptr)
    {
        // Selling needs the bag beside the store; one the store opened closes with it.
        BaseMenu* inventory = Menu_Inventory::instance;
        if (inventory != nullptr && !inventory->is_visible())
        {
            inventory->set_visible(true);
            // Taken from the window itself, so the store does not claim a bag that failed to open.
            // A bag the player had open already is not marked here.
            store->opened_inventory = inventory->is_visible();
        }
        store->set_visible(true);
        store->fill(keeper);
        if (menu_manager != nullptr)
            menu_manager->bring_to_front(store);
    }
    if (hero != nullptr)
        update_interaction_hint(hero->tile);
}

// Puts the sticky map at the top right of the visible rectangle and the mouse interface's effects
// row below it. The two halves check their own instance, because the map is built before the row
// and the setting is applied after each of them.
void GameScreen::set_sticky_minimap(bool show, float zoom)
{
    const Orvane::Rectangle<float> visible = visible_rectangle();
    if (MiniMap* minimap = MiniMap::instance)
    {
        minimap->set_sticky(show);
        if (show)
        {
            const float side = STICKY_MAP_SIDE * zoom;
            const float inset = STICKY_MAP_INSET * zoom;
            minimap->set_sticky_bounds(Orvane::Vector2<float>(visible.x + visible.width - inset, visible.y + inset),
                                       Orvane::Vector2<float>(side, side));
        }
        // Places the map for its mode and switches its own redraws on or off.
        minimap->set_visible(minimap->is_visible());
    }
    ActiveEffectsPool* effects = ActiveEffectsPool::instance;
    if (effects == nullptr)
        return;
    float below = EFFECTS_BELOW_NOTHING;
    if (show)
    {
        // Both numbers are exact in a float, so plain comparison works for these settings. A zoom
        // of 1.25 falls through to the last branch and gives 312.5.
        if (zoom == 1.0f)
            below = EFFECTS_BELOW_MAP_1;
        else if (zoom == 1.5f)
            below = EFFECTS_BELOW_MAP_15;
        else
            below = EFFECTS_BELOW_MAP_PER_ZOOM * zoom;
    }
    // The pad's row sits at the bottom left, away from the map, and keeps the place
    // build_gamepad_gui gave it.
    if (gamepad_mode())
        return;
    effects->position.y = visible.y + below;
    const Orvane::Vector2<float> screen = back_buffer_size();
    // The size has not changed here; the call is made so that the row arranges itself at its new
    // height.
    effects->on_screen_resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// Hands the window to the GUI scene, which releases it at the end of the run, and to the manager,
// which passes resizes on and orders the windows. The scene is not checked, so open_scenes must
// have run; the manager may be missing.
void GameScreen::add_menu(BaseMenu* menu)
{
    gui_scene->add_object(menu);
    if (menu_manager != nullptr)
        menu_manager->add_menu(menu);
}

void GameScreen::apply_sticky_minimap_setting()
{
    if (const ConfigManager* config = ConfigManager::instance)
        set_sticky_minimap(config->show_sticky_minimap, config->sticky_minimap_zoom);
}

void GameScreen::add_minimap(const Orvane::Vector2<float>& centre)
{
    const Orvane::INI_Reader* layout = GlobalIniReader::get(resource_root() + LAYOUT_FILE);
    // The default serves twice: for a layout file that cannot be read, and, passed to get_double,
    // for a file without the key.
    const float side = layout != nullptr
                           ? static_cast<float>(layout->get_double(MINIMAP_SIZE_KEY, DEFAULT_MINIMAP_SIZE))
                           : DEFAULT_MINIMAP_SIZE;
    MiniMap* minimap = new MiniMap(centre, Orvane::Vector2<float>(side, side));
    minimap->set_depth(MENU_DEPTH_BACK);
    add_menu(minimap);
    // Hidden before the setting is applied, because set_sticky_minimap ends by passing the map its
    // own current visibility again.
    minimap->set_visible(false);
    apply_sticky_minimap_setting();
}

// Centres the log on the bottom edge by its present size. In a visible rectangle of 1920 by 1080
// starting at 0, a log of 600 by 100 goes to x = 660 and y = 980.
void GameScreen::place_adventure_log(const Orvane::Rectangle<float>& visible)
{
    adventure_log->position = Orvane::Vector2<float>(visible.x + (visible.width - adventure_log->get_width()) * 0.5f,
                                                     visible.y + visible.height - adventure_log->get_height());
}

// The layout arrives as a plain number and is cast back, so callers must pass one of the
// ActiveEffectsPool layouts.
void GameScreen::add_effects_row(const Orvane::Vector2<float>& at, int layout)
{
    ActiveEffectsPool* effects = new ActiveEffectsPool(at, static_cast<ActiveEffectsPool::Layout>(layout));
    effects->set_depth(EFFECTS_ROW_DEPTH);
    add_menu(effects);
    effects->set_visible(true);
    // Needed again although add_minimap has just done it: the row did not exist then and would
    // stay at its starting height, over the sticky map.
    apply_sticky_minimap_setting();
}

// The pause menu becomes a window like the others. The banner is not added to the scene here: the
// screen holds it and listens to it, so that unlink clears floor_banner if it is released
// elsewhere. A banner from an earlier set-up is released first.
void GameScreen::add_pause_menu_and_banner(const Orvane::Vector2<float>& screen)
{
    PauseMenu* pause = new PauseMenu(screen * 0.5f);
    pause->set_depth(OVERLAY_DEPTH);
    add_menu(pause);
    pause->set_visible(false);

    release_owned(floor_banner);
    floor_banner = new CutsceneEnteringFloor(screen, OVERLAY_DEPTH);
    floor_banner->add_listener(this);
}

// Builds the mouse and keyboard interface. The windows are made, registered with add_menu, and
// then hidden, or shown if they belong to the permanent HUD. The scenes, the adventure log and the
// run's inventory must exist already, as they are used without a check.
void GameScreen::build_gui()
{
    const Orvane::Rectangle<float> visible = visible_rectangle();
    const Orvane::Vector2<float> screen = back_buffer_size();
    const Orvane::Vector2<float> centre = screen * 0.5f;

    gui_scene->add_object(new Gui_Alerts(screen, MENU_DEPTH_BACK));
    add_minimap(centre);

    Menu_Inventory* inventory =
        ConfigManager::compact_interface()
            ? new Menu_InventoryCompact(Orvane::Vector2<float>(0.0f, 0.0f), Menu_Inventory::COLUMNS,
                                        Menu_Inventory::ROWS, Menu_Inventory::SLOT_SIZE)
            : new Menu_Inventory();
    inventory->show_inventory(*run.inventory);
    inventory->slide_direction = Slide_Left;
    // Stands the window 5 above the bottom edge and lifts it by 75 more where there is room. With
    // a visible height of 1080 from 0 and a picture 600 high, y is 475 and becomes 400. At a
    // height of 660 it is 55, which stays, since lifting it would push the top to -20.
    float inventory_y =
        visible.y + visible.height - (area_size("game_menus", "inventory_menu").y + INVENTORY_ABOVE_BOTTOM);
    if (inventory_y - 65.0f > 10.0f)
        inventory_y -= INVENTORY_RAISE;
    inventory->position = Orvane::Vector2<float>(visible.x, inventory_y);
    // A copy of the finished position, so it has to follow the raise above.
    inventory->home_position = inventory->position;
    add_menu(inventory);
    inventory->setup();
    inventory->set_visible(false);

    Menu_Journal* journal = new Menu_Journal(centre - Orvane::Vector2<float>(0.0f, JOURNAL_ABOVE_CENTRE));
    add_menu(journal);
    journal->set_visible(false);

    Main_Bar* bar = new Main_Bar(Orvane::Vector2<float>(visible.x, visible.y),
                                 Orvane::Vector2<float>(visible.width, visible.height), MAIN_BAR_DEPTH);
    add_menu(bar);
    bar->set_visible(true);
    place_adventure_log(visible);
    // This height is only a start: add_effects_row applies the minimap setting, which moves the
    // row down if the sticky map is shown.
    add_effects_row(Orvane::Vector2<float>(visible.x + visible.width - EFFECTS_ROW_LEFT_OF_RIGHT,
                                           visible.y + EFFECTS_BELOW_NOTHING),
                    ActiveEffectsPool::Layout_Hanging);

    // The compact interface has room for fewer goods.
    StoreMenu* store = ConfigManager::compact_interface()
                           ? new StoreMenu(Orvane::Vector2<float>(0.0f, 0.0f), StoreMenu::COMPACT_COLUMNS,
                                           StoreMenu::COMPACT_ROWS, StoreMenu::SLOT_SIZE)
                           : new StoreMenu();
    // The store is given no real place when it is made, so its resize handling is run once by hand
    // for the present screen.
    store->on_screen_resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    store->animated = true;
    store->slide_direction = Slide_Right;
    add_menu(store);
    store->setup();
    store->set_visible(false);

    add_pause_menu_and_banner(screen);
    // Last, and behind every other menu.
    MenusBar* menus_bar =
        new MenusBar(Orvane::Vector2<float>(visible.x, visible.y + visible.height - MENUS_BAR_ABOVE_BOTTOM));
    add_menu(menus_bar);
    menus_bar->set_visible(true);
    if (menu_manager != nullptr)
        menu_manager->send_to_back(menus_bar);
}

// The pad's counterpart of build_gui. The bag and the store are tabs of one general menu here, and
// there is an interaction hint, which the mouse interface leaves null. The hint goes into the main
// scene, not the GUI one, so it is drawn with the map's camera.
void GameScreen::build_gamepad_gui()
{
    const Orvane::Rectangle<float> visible = visible_rectangle();
    const Orvane::Vector2<float> screen = back_buffer_size();
    const Orvane::Vector2<float> centre = screen * 0.5f;

    gui_scene->add_object(new Gui_Alerts(screen, PAD_ALERTS_DEPTH));
    interaction_hint = new DialogBalloonAction();
    interaction_hint->set_visible(false);
    main_scene->add_object(interaction_hint);
    add_minimap(centre);

    // The compact interface has room for fewer goods.
    const Orvane::Vector2<int> store_grid = ConfigManager::compact_interface()
                                                ? Orvane::Vector2<int>(StoreMenu::COMPACT_COLUMNS, StoreMenu::COMPACT_ROWS)
                                                : Orvane::Vector2<int>(StoreMenu::COLUMNS, StoreMenu::ROWS);
    GeneralMenu_Gamepad* general =
        new GeneralMenu_Gamepad(centre, Orvane::Vector2<int>(Menu_Inventory::COLUMNS, Menu_Inventory::ROWS),
                                store_grid, Menu_Inventory::SLOT_SIZE, StoreMenu::SLOT_SIZE, 0.0f);
    if (GeneralMenu_Tab_Inventory* tab = general->inventory_tab(); tab != nullptr && tab->menu != nullptr)
        tab->menu->show_inventory(*run.inventory);
    general->draggable = true;
    add_menu(general);
    general->set_visible(false);

    // Takes the general menu's ability menu, so that menu must be built before the bar.
    Main_Bar_GamePad* bar = new Main_Bar_GamePad(Orvane::Vector2<float>(visible.x, visible.y),
                                                 Orvane::Vector2<float>(visible.width, visible.height),
                                                 general->ability_menu(), MAIN_BAR_DEPTH);
    add_menu(bar);
    bar->set_visible(true);
    place_adventure_log(visible);
    add_effects_row(
        Orvane::Vector2<float>(visible.x + PAD_EFFECTS_LEFT, visible.y + visible.height - PAD_EFFECTS_ABOVE),
        ActiveEffectsPool::Layout_Browsing);
    add_pause_menu_and_banner(screen);
}
} // namespace Murkhollow
