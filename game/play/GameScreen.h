#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Screen.h"
#include "engine/core/StackVector.h"
#include "engine/core/Vector2.h"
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
class Hero;
class LiveObject;
class GameObject;
class DialogBalloonAction;
class ShopKeeper;
class TileSelector;

// The screen named "GameScreen" on which a whole run is played. GameScreen::instance points to it from enter until
// the end of shutdown, so it doubles as the sign that a run is on screen: whatever would pull the content out from
// under live creatures and items (a language change reloads the whole database) asks it first.
// It marks the run and holds the hero and the camera the floor is drawn with, and the floating-text layer,
// which it owns from enter to shutdown and updates every frame; the run's other objects join enter and shutdown
// as they are built.
class GameScreen : public Orvane::Screen
{
public:
    static GameScreen* instance;
    // Floating texts lie over the floor's objects and under the interface.
    static constexpr float INDICATIONS_DEPTH = 0.1f;
    static constexpr float TILE_SELECTOR_DEPTH = 0.98f;
    static constexpr int MAIN_SCENE_LAYER = 9;

    GameScreen();
    ~GameScreen() override;

    bool enter() override;
    void shutdown() override;

    // The hero of the run; owned by the profile. The floor's own light follows it.
    Hero* hero = nullptr;
    // The camera the floor is drawn with; made by enter and owned by main_scene from then on.
    Orvane::Camera2d* camera = nullptr;
    // "MainScene": what lies over the floor's own drawing (the floating texts), drawn with the floor's camera.
    Orvane::Scene2d* main_scene = nullptr;

    // Floating texts and the floor (its time scaled by "global_game_speed").
    void update(float& elapsed_ms) override;
    // The floor with its light map, then main_scene, both through the game camera.
    void draw() override;

    // A floating text over `object`: at its display position raised by its height. Nothing without an object or
    // outside a run.
    void show_floating_text(IndicationKind kind, GameObject* object, const std::string& text, float duration_ms);

    // The standard alerts of a run, by number; numbers without a notice show nothing.
    static constexpr int NOTICE_TRAP_TRIGGERED = 1;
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
    // monsters at once. False when the hero is already there or no step can be taken.
    bool walk_hero_to(int x, int y);
    // The end of one step of a walker (so far only the hero tells it): its turn and the round end and the step's
    // wait is released; a completed step of the hero also refreshes its field of view. A step cut short ends the
    // automatic walk.
    void on_hero_step_finished(LiveObject* walker, bool path_done);
    static constexpr int AUTO_WALK_STEPS = 10;

    // The game-pad hint over what the hero could use from `tile`. It is hidden while the hero is dead or walking
    // by itself, and for now always, as nothing nearby is told usable yet.
    void update_interaction_hint(const Orvane::Vector2<int>& tile);
    // Not owned; set by whoever builds the run's interface.
    DialogBalloonAction* interaction_hint = nullptr;

    // The run's tile marker (TileSelector::instance); null outside a run.
    TileSelector* get_tile_selector() const { return tile_selector; }

    // Opens the store on `keeper` (not owned) and refreshes the interaction hint at the hero's tile. Until the
    // store menus exist this only remembers whose store is open.
    void open_store(ShopKeeper* keeper);
    // Forgets the open store; a shopkeeper that goes away closes its own.
    void close_store() { store_keeper = nullptr; }
    // The shopkeeper whose store is open; null when none is.
    ShopKeeper* get_store_keeper() const { return store_keeper; }

    // Closes the run's open in-game menus; true when one was open. Until those menus join the screen it only
    // counts the calls, in close_menus_calls.
    bool close_menus();
    int close_menus_calls = 0;

    // The hero uses `ability` aimed at tile (x, y); false when it was refused. Until the screen uses abilities it
    // only records the request, in ability_uses, and answers false.
    struct AbilityUse
    {
        int x = 0;
        int y = 0;
        Ability* ability = nullptr;
    };
    bool use_ability(int x, int y, Ability* ability);
    std::vector<AbilityUse> ability_uses;

private:
    void release_indications();
    void release_projectiles();
    // Flights that have landed go back to the pool.
    void collect_projectiles();
    void release_tile_selector();
    TileSelector* tile_selector = nullptr; // owned from enter to shutdown
    ShopKeeper* store_keeper = nullptr;    // not owned

    CharacterIndications* indications = nullptr;          // owned from enter to shutdown
    std::vector<ThrowAnimation*> projectiles;             // owned; in flight or landed this frame
    Orvane::StackVector<ThrowAnimation*> projectile_pool; // owned spares
};
} // namespace Murkhollow
