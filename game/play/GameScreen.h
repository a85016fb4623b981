#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Screen.h"
#include "engine/core/StackVector.h"
#include "engine/core/Vector2.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/InputListener.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/MouseListener.h"
#include "engine/input/TouchListener.h"
#include "game/play/MusicPlaylist.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/rules/WalkableObject.h"
#include "game/world/CharacterIndications.h"

#include <string>
#include <vector>

namespace Orvane
{
class Camera2d;
class Object2d;
class Sprite;
class Scene2d;
} // namespace Orvane

namespace Murkhollow
{
class Ability;
class AdventureLog;
class BaseMenu;
class ClipBoard;
class CombatHandler;
class Cutscene;
class CutsceneEnteringFloor;
class DialogSystem;
class Floor;
class GameCamera;
class GameCursor;
class guiMenuManager;
class MiniGame;
class Properties_Label;
class TurnHandler;
class Hero;
class LiveObject;
class GameObject;
class DialogBalloonAction;
class ShopKeeper;
class TileSelector;
class Item;
class Door;
class Gold;

// a's tile shares a column with some column of b's footprint, or a row with some row of it.
bool is_orthogonally_aligned(GameObject* a, GameObject* b);

enum GameScreenState
{
    GameScreen_Paused = 0,
    GameScreen_Playing = 1,
    GameScreen_Dead = 2,
    GameScreen_Victory = 3,
    GameScreen_MiniGame = 4,
    // A full-screen overlay (the tutorial or the floor-entry banner) covers the floor.
    GameScreen_Cutscene = 5,
};

// The screen named "GameScreen" on which a whole run is played. GameScreen::instance points to it from enter until
// the end of shutdown, so it doubles as the sign that a run is on screen: whatever would pull the content out from
// under live creatures and items (a language change reloads the whole database) asks it first.
// Entering builds everything that lives only while a run is on screen (turn and combat handlers, balloons, the
// adventure log, the clipboard, the menus, the scenes with the game camera), makes or restores the hero, generates
// the dungeon when none exists and enters the current floor; shutdown releases all of it again. The run's objects
// the screen made are its own; the hero is the profile's and only referenced.
// Sections: lifecycle and menus (GameScreen.cpp), the frame (GameScreenFrame.cpp), floors, music and floating
// texts (GameScreenFloor.cpp), the run's actions that others call (GameScreenRun.cpp), projectiles
// (GameScreenProjectiles.cpp), the keyboard and the pad (GameScreenInput.cpp), the hero's steps, what it uses and
// picks up (GameScreenInteraction.cpp), abilities, items and throws (GameScreenActions.cpp), targeting
// (GameScreenTargeting.cpp), the mouse and touches (GameScreenMouse.cpp), the last pad going away
// (GameScreenPads.cpp).
class GameScreen : public Orvane::Screen,
                   public Orvane::KeyboardListener,
                   public Orvane::InputListener,
                   public Orvane::MouseListener,
                   public Orvane::TouchListener,
                   public Orvane::GamePadListener
{
public:
    static GameScreen* instance;
    // Floating texts lie over the floor's objects and under the interface.
    static constexpr float INDICATIONS_DEPTH = 0.1f;
    static constexpr float TILE_SELECTOR_DEPTH = 0.98f;
    static constexpr float CURSOR_DEPTH = 0.11999f;
    static constexpr float PROPERTIES_DEPTH = 0.13f;
    static constexpr float OVERLAY_DEPTH = 0.125f;
    static constexpr int MAIN_SCENE_LAYER = 9;
    static constexpr int GUI_SCENE_LAYER = 1;
    static constexpr float DEATH_CHECK_MS = 1000.0f;
    static constexpr float AUTOSAVE_MS = 600000.0f;
    static constexpr float MUSIC_CHECK_MS = 1500.0f;
    static constexpr float BANNER_MS = 7000.0f;
    static constexpr float PET_FADE_MS = 650.0f;
    // The new game started when the screen is entered without a hero.
    static constexpr const char* DEFAULT_DUNGEON = "mansion";
    static constexpr const char* DEFAULT_HERO_NAME = "Hero";
    static constexpr const char* DEFAULT_SLOT = "savefile_01";

    GameScreen();
    ~GameScreen() override;

    // Starts a run (see the class comment); always true.
    bool enter() override;
    // Opens only the scenes, the game camera, the tile marker and the floating-text layer and plays, without any
    // of the run's other objects: what a part of a floor needs to be shown on its own.
    bool enter_scenes();
    void shutdown() override;
    // Forgets a released object it points to: the target (and its marker), the hovered object, the overlays.
    void unlink(Orvane::Reference* released) override;

    void set_state(GameScreenState value);
    GameScreenState get_state() const { return state; }
    // (0, 0) without graphics.
    static Orvane::Vector2<float> back_buffer_size();
    // The game camera's zoom (at least its minimum) for the back buffer's size.
    void set_zoom(float zoom);
    // Re-lays the run out for a new back-buffer size.
    void on_resolution_changed(int width, int height) override;

    // The run the rules and the world see, handed down through Run::current(); the screen's hero and camera are
    // its fields under their old names.
    Run run;
    // The hero of the run; owned by the profile. The floor's own light follows it.
    Hero*& hero = run.hero;
    // The camera the floor is drawn with; made by enter and owned by main_scene from then on.
    GameCamera*& camera = run.camera;
    // "MainScene": what lies over the floor's own drawing (the floating texts), drawn with the floor's camera.
    Orvane::Scene2d* main_scene = nullptr;
    // "GuiScene": menus, alerts, overlays, the cursor.
    Orvane::Scene2d* gui_scene = nullptr;

    // The run's clocks and the floor, the bar and the floating texts while playing.
    void update(float& elapsed_ms) override;
    // The floor with its light map and main_scene through the game camera, then the interface.
    void draw() override;
    // No action in progress: the turn handler's three locks are free and no automatic walk is on.
    static bool turn_handler_idle();

    // Puts the hero on floor n of the dungeon at `tile` (null: where it stands, or the start tile), with its pets
    // beside it; the first visit of a floor other than 0 shows the banner.
    void enter_floor(int n, const Orvane::Vector2<int>* tile);

    // A floating text over `object`: at its display position raised by its height. Nothing without an object or
    // outside a run.
    void show_floating_text(IndicationKind kind, GameObject* object, const std::string& text, float duration_ms);

    // The standard alerts of a run, by number; numbers without a notice show nothing.
    static constexpr int NOTICE_INVENTORY_FULL = RunEvents::NOTICE_INVENTORY_FULL;
    static constexpr int NOTICE_TRAP_TRIGGERED = RunEvents::NOTICE_TRAP_TRIGGERED;
    static constexpr int NOTICE_NO_ROOM_TO_DROP = RunEvents::NOTICE_NO_ROOM_TO_DROP;
    void show_notice(int notice);

    // Explores the tiles around `tile` and recomputes the field of view there, as far as the hero sees.
    void reveal_around(const Orvane::Vector2<int>& tile);

    // Null outside a run.
    CharacterIndications* get_indications() const { return indications; }

    // An image flying in a straight line (an arrow, a thrown weapon) over the floor's overlay layer; the completion
    // runs when it lands, so whoever waits for the shot always goes on.
    class ThrowAnimation
    {
    public:
        ThrowAnimation();
        ~ThrowAnimation();
        ThrowAnimation(const ThrowAnimation&) = delete;
        ThrowAnimation& operator=(const ThrowAnimation&) = delete;

        void start(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to, const std::string& sheet,
                   const std::string& image, float duration_ms, const cb::Callback0<void>* completion, float depth);
        void on_arrived(Orvane::Object2d* moved);

        Orvane::Sprite* sprite = nullptr; // owned
        cb::Callback0<void> completion;
        bool has_completion = false;
        bool active = false;
    };

    // Flies `image` of `sheet` from `from` to `to` in duration_ms at about `depth`; the completion (may be null) is
    // copied and runs on landing.
    void throw_projectile(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to,
                          const std::string& sheet, const std::string& image, float duration_ms,
                          const cb::Callback0<void>* completion, float depth);
    const std::vector<ThrowAnimation*>& get_projectiles() const { return projectiles; }

    // One step of the hero toward tile (x, y), or the walkable tile nearest to it in its row or column, arming the
    // automatic walk toward that tile for up to AUTO_WALK_STEPS steps. The hero's step hands the turn to the
    // monsters at once. False when not playing, when the hero is already there or no step can be taken.
    bool walk_hero_to(int x, int y);
    // The end of one step of a walker: its turn and the round end and the step's wait is released. A step cut
    // short ends the automatic walk; a completed step of the hero takes the stairs (unless walking on by itself),
    // uses the object a click aimed at, what lies underfoot, loots and refreshes the field of view.
    void on_hero_step_finished(LiveObject* walker, bool path_done);
    static constexpr int AUTO_WALK_STEPS = 10;

    // The game-pad hint over what the hero could use from `tile`: "SHOP", "OPEN", "CLOSE" or "USE"; hidden while
    // the hero is dead or walking by itself, or with nothing usable beside it.
    void update_interaction_hint(const Orvane::Vector2<int>& tile);
    // Not owned; set by whoever builds the run's interface.
    DialogBalloonAction* interaction_hint = nullptr;

    // The run's tile marker (TileSelector::instance); null outside a run.
    TileSelector* get_tile_selector() const { return tile_selector; }

    // Opens the store of `keeper` (not owned): the store window, or the game pad's general menu on its store tab;
    // then refreshes the interaction hint at the hero's tile.
    void open_store(ShopKeeper* keeper);
    // Forgets the open store; a shopkeeper that goes away closes its own.
    void close_store() { store_keeper = nullptr; }
    // The shopkeeper whose store is open; null when none is.
    ShopKeeper* get_store_keeper() const { return store_keeper; }

    // Closes the run's open in-game menus; true when one was open.
    bool close_menus();

    // Opens or closes the inventory, the minimap, the journal or the pad's general menu, only while playing; the
    // pause menu is not toggled, the game pauses for it.
    void toggle_menu(BaseMenu* menu);
    // The minimap's corner mode at `zoom`, and the effects row placed below it.
    void set_sticky_minimap(bool show, float zoom);
    // The two interface set-ups: mouse and keyboard, and game pad.
    void build_gui();
    void build_gamepad_gui();

    // ---- Keyboard and game pad (GameScreenInput.cpp)
    // The turn handler is idle and the hero alive.
    bool hero_can_act() const;
    // The player plays with a pad (the profile says so).
    static bool in_pad_mode();
    // Game-pad mode with the general menu open.
    static bool gamepad_menu_open();
    // Acts toward the neighbouring tile: uses a chest, fountain or quest stone, opens a closed door (the keyboard
    // then waits INPUT_DELAY_AFTER_DOOR_MS), talks to an NPC, attacks, or steps. False when the bump was refused
    // or only talked to someone.
    bool bump_in_direction(Direction d);
    // One step toward the neighbouring tile, handing the turn on as a walk does.
    void step_in_direction(Direction d);
    // The pad's PICK/USE: the item on `tile`, else the first usable neighbour above, right, below, left.
    void pick_or_use_nearby(const Orvane::Vector2<int>& tile);
    GameObject* find_usable_neighbour(const Orvane::Vector2<int>& tile) const;
    static bool is_usable_object(const GameObject* object);
    static constexpr float INPUT_DELAY_AFTER_DOOR_MS = 500.0f;
    // How far the pad (and the keyboard) may move an area ability's aim from its target, in tiles.
    static constexpr int PAD_OFFSET_LIMIT = 6;
    static constexpr int KEY_OFFSET_LIMIT = 2;
    // In ability selection: the bar's ability action is chosen.
    static bool in_ability_selection();

    // ---- Interaction and pick-up (GameScreenInteraction.cpp)
    // The hero, standing on hero_tile, uses `object` standing on (x, y); true when it acted.
    bool interact_at(const Orvane::Vector2<int>& hero_tile, GameObject* object, int x, int y);
    // Takes `item` off tile (x, y) into the inventory (or ends the run with the lantern); false, with the item put
    // back and the notice shown, when it does not fit.
    bool pick_up_at(Item* item, int x, int y);
    bool take_item(Item* item);
    // Puts the item on the first tile near the hero that takes it, the squares of radius 0 to DROP_RADIUS scanned
    // column by column; false, and nothing changes, when none does.
    bool drop_item_near_hero(Item* item);
    // The tile drop_item_near_hero would put an item on; false when no tile within DROP_RADIUS takes one.
    bool find_drop_tile(Orvane::Vector2<int>& out) const;
    static constexpr int DROP_RADIUS = 5;
    // Gold picked up: the player's gold, the run's counter and the statistic, the coins' sound and a floating text.
    void collect_gold(Gold* gold);
    void collect_gold(int amount);
    // Uses the keys of the inventory on a locked door; the last missing one unlocks and opens it.
    void use_key_on(Door* door);
    static constexpr int DOOR_UNLOCK_XP = 300;
    // What a click on tile (x, y) means: the door there when the pointer is on it, else the object for the hero.
    GameObject* object_at(int x, int y) const;
    // The run's statistic name of a secret stash found.
    static constexpr const char* ITEM_LANTERN = "lantern_of_all_light";

    // ---- Abilities, items and throws (GameScreenActions.cpp)
    // The hero uses `ability` aimed at tile (x, y); false when it was refused. An ability on cooldown says so and
    // acts as a click on the tile.
    bool use_ability(int x, int y, Ability* ability);
    // The inventory's use of an item: drink, eat or read; false for any other kind.
    bool use_item(Item* item);
    // The bar's selected ability at `tile` (or its area), or a throw of its selected item there.
    void use_selected_at(const Orvane::Vector2<int>& tile);
    void throw_item(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to, Item* item, float duration_ms,
                    float depth);
    void on_thrown_item_landed(Orvane::Object2d* moved);
    Orvane::Sprite* get_thrown_item_sprite() const { return thrown_item_sprite; }
    Item* thrown_item = nullptr;

    // ---- Targeting (GameScreenTargeting.cpp)
    // Chooses the next (or previous) visible enemy as target, the nearest when none was; true. With no enemy in
    // sight the target is dropped and, with alert_if_none, the alert says so.
    bool cycle_target(bool alert_if_none, bool forward);
    // Marks the target green when the hero can hit it now, red otherwise; drops a target gone out of view.
    void update_target_marker();
    // Acts on the target: the selected ability at it, or the weapon when it is within reach.
    bool act_on_target();
    bool use_target_action();
    void refresh_ability_target();
    void refresh_pointer_target();
    // Re-aims the pad's tile marker for the selected ability, from the hero (reset_offset) and keeping an area
    // already shown (keep_area).
    void refresh_gamepad_target(bool reset_offset, bool keep_area);

    // ---- The last pad going away (GameScreenPads.cpp)
    // In game-pad mode with no pad left: the profile leaves game-pad mode and the cursor shows; once the run is
    // playing or paused it is saved and entered again from its save with the mouse and keyboard's interface (a
    // run that cannot be saved waits paused instead). Every frame, from on_input; true when the run was entered
    // again, and this frame's input is over.
    bool follow_unplugged_pads();

    // ---- Mouse and touch (GameScreenMouse.cpp)
    // The pointer in the floor's world.
    Orvane::Vector2<float> pointer_world_position() const;
    // A click on `tile` (the pointer at `world`): drops the clipboard's item, uses what is there when in reach,
    // else walks there (walk), aiming the walk's end at the object. force: a drag bump, which walks into an open
    // door rather than closing it.
    bool click_tile(const Orvane::Vector2<int>& tile, const Orvane::Vector2<float>& world, bool force, bool walk);
    static constexpr float DRAG_THRESHOLD = 30.0f;
    static constexpr int CLIPBOARD_DROP_RADIUS = 4;
    void on_touches_began(std::vector<Orvane::Touch*>& touches) override;
    void on_touches_ended(std::vector<Orvane::Touch*>& touches) override;
    void on_touches_moved(std::vector<Orvane::Touch*>& touches) override;

    // The edges of a run (GameScreenRunStart.cpp, GameScreenRunEnd.cpp). A new hero learns its class's starting
    // skill and gets its kit; a loaded game gets its inventory, equipment and interface back; both end with full
    // hit points and mana.
    void give_starting_skill(Hero* new_hero);
    void give_starting_items(Hero* new_hero);
    void restore_loaded_game();
    // The first-run tutorial as the overlay, in the cutscene state.
    void start_tutorial();
    // The floor around the hero 2.5 times magnified, without the interface: the frame a save's preview shows.
    void render_thumbnail_frame();
    // Stores the floor and the play time, draws the preview frame and writes the profile's save (only in game mode
    // 0), then draws the screen again. After the pause menu's save-and-quit it goes to the main menu, unless the
    // save failed: then the player stays, told by a red alert. False when nothing was written.
    bool save_game(bool quiet);
    // The bookkeeping of a run that ends: ghost, points, achievements and lifetime statistics (counted once each
    // call); a won run deletes its save.
    void end_run_by_death();
    void end_run_by_victory();
    void report_run_statistics();

    // Input of a run, each a listener of its device from enter to shutdown.
    void on_key_down() override;
    void on_input() override;
    void on_mouse_moved() override;
    void on_mouse_pressed() override;
    void on_mouse_released() override;
    void on_button_pressed(Orvane::GamePad* pad) override;
    void on_button_released(Orvane::GamePad* pad) override;
    void on_pad_update(Orvane::GamePad* pad) override;

    // The keyboard waits this long (after a bump opened a door); the pad does not.
    float input_delay_ms = 0.0f;
    float death_check_ms = DEATH_CHECK_MS;
    float autosave_ms = AUTOSAVE_MS;
    float music_check_ms = MUSIC_CHECK_MS;
    // The floor music was chosen since the hero last finished a move.
    bool music_checked = false;
    float play_time_ms = 0.0f;
    Orvane::Vector2<float> press_position;
    // The run's objects that are not menus; each made by enter and released by shutdown.
    GameObject* pending_object = nullptr;
    GameObject* target = nullptr;
    Orvane::Vector2<int> target_offset;
    Orvane::Reference* hovered = nullptr;
    std::vector<MiniGame*> mini_games;             // owned
    Cutscene* overlay = nullptr;                   // in gui_scene while the state is GameScreen_Cutscene
    CutsceneEnteringFloor* floor_banner = nullptr; // owned
    Cutscene* tutorial = nullptr;                  // owned; the overlay while the first-run tutorial shows
    MusicPlaylist music;
    bool quit_after_save = false;
    // Sets `target` (listened to), or clears it with null.
    void set_target(GameObject* value);
    void set_hovered(Orvane::Reference* value);
    // The run's objects the screen made and releases: each class also keeps its own instance pointer.
    DialogSystem* dialog_system = nullptr;
    TurnHandler* turn_handler = nullptr;
    CombatHandler* combat_handler = nullptr;
    AdventureLog* adventure_log = nullptr;
    ClipBoard* clipboard = nullptr;
    guiMenuManager* menu_manager = nullptr;
    GameCursor* cursor = nullptr;
    Properties_Label* properties_label = nullptr;

private:
    void release_tutorial();
    // The scenes with the game camera, the tile marker and the floating-text layer.
    void open_scenes();
    void release_indications();
    void release_projectiles();
    // Flights that have landed go back to the pool.
    void collect_projectiles();
    void release_tile_selector();
    // Adds a menu to gui_scene and registers it with the menu manager.
    void add_menu(BaseMenu* menu);
    // Pieces both interface set-ups share.
    void apply_sticky_minimap_setting();
    void add_minimap(const Orvane::Vector2<float>& centre);
    void place_adventure_log(const Orvane::Rectangle<float>& visible);
    // `layout` is an ActiveEffectsPool::Layout.
    void add_effects_row(const Orvane::Vector2<float>& at, int layout);
    void add_pause_menu_and_banner(const Orvane::Vector2<float>& screen);
    // The death check, the hourglass and the floor of a playing frame.
    void update_playing(float elapsed_ms);
    // The boss, the store or the ambient music, near what the hero stands.
    void choose_music();
    void reset_alerts();

    GameScreenState state = GameScreen_Paused;
    // The pad's interface is on screen although game-pad mode was left.
    bool pad_interface_shown = false;
    // A save the run is entered again from once shutdown is done; "" for none.
    std::string reload_after_shutdown;
    // enter (not enter_scenes) started a run: shutdown leaves the dungeon, the music and the hero too.
    bool run_entered = false;
    Floor* own_floor = nullptr;            // made by the first enter_floor of a run
    TileSelector* tile_selector = nullptr; // owned from enter to shutdown
    ShopKeeper* store_keeper = nullptr;    // not owned

    // The pointer position at the last mouse move, to tell a move from a wheel turn.
    Orvane::Vector2<float> last_pointer;
    float last_wheel = 0.0f;
    Orvane::Sprite* thrown_item_sprite = nullptr; // owned; made on the first throw
    cb::Callback0<void> item_use_lock;
    void release_thrown_item_sprite();
    // The death or victory pages turn to the next.
    void turn_splash_page();
    // The ability target preview around tile c.
    void show_ability_preview(Orvane::Vector2<int> c);
    // Drops the target, its offset and its marker.
    void drop_target();
    // The single-tile marker on the tile under the pointer, shown when the hero could walk there, as a move of the
    // pointer shows it; hidden when the pointer is off the floor.
    void show_selector_under_pointer();
    // Whether a creature in view stands under the adventure log's box on the screen.
    bool creature_under_adventure_log() const;
    // Back to the weapon from an ability that found nothing to aim at: the marker goes with the selection.
    void leave_ability_aim();

    CharacterIndications* indications = nullptr;          // owned from enter to shutdown
    std::vector<ThrowAnimation*> projectiles;             // owned; in flight or landed this frame
    Orvane::StackVector<ThrowAnimation*> projectile_pool; // owned spares
};
} // namespace Murkhollow
