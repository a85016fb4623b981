#pragma once
#include "engine/core/Callback.h"
#include "engine/core/StackVector.h"
#include "game/rules/CharStats.h"
#include "game/rules/WalkableObject.h"

#include <string>
#include <vector>

namespace Orvane
{
class Object2d;
class Sprite;
class SpriteAnimation;
} // namespace Orvane

namespace Murkhollow
{
class SpeechBalloon;
class Equipment;
class Item;

enum CreatureKind
{
    Creature_Hero = 0,
    Creature_Enemy = 1,
    Creature_NPC = 2, // shopkeepers too
    Creature_Pet = 3,
};

// The actions a creature plays by code; the creature definitions name their visuals by the names of
// LiveObject::action_name_from_code.
enum ActionCode
{
    Action_Idle = 0,
    Action_Bored = 1,
    Action_Walk = 2,
    Action_Attack = 3,
    Action_Die = 4,
    Action_None = 5,
    Action_AttackSword = 6,
    Action_AttackBow = 7,
    Action_AttackMagic = 8,
    Action_AttackMace = 9,
    Action_AttackStaff = 10,
    Action_Throw = 11,
    Action_Eat = 12,
    Action_Drink = 13,
};
constexpr int ACTION_CODE_COUNT = 14;

// What a creature shows for one action: an animation of a bank, or a still image of a sprite sheet.
struct ActionVisual
{
    int code = Action_Idle; // ActionCode
    bool animated = false;
    std::string bank; // the animation bank, or the sprite sheet of a still image
    std::string name; // the animation, or the image
};

// A small icon over a creature's head (alerted, sleeping) that fades while it is shown.
struct TipIcon
{
    Orvane::Sprite* sprite = nullptr; // owned
    bool active = false;
    float remaining_ms = 0.0f;
    float total_ms = 0.0f;
};

// The base of every creature: the hero, enemies, NPCs, shopkeepers and pets. A floor object (its GameObject part
// carries the tile, footprint and the label shown in texts about it) with a stats block and a kind; it moves as a
// walker. It plays its action visuals by code and reports their end, bumps, shoots and throws toward its targets,
// faces what it deals with, shows speech balloons and small icons over its head, keeps its per-turn upkeep
// (modifiers, status effects, cooldowns), shows the damage it takes and hands its death over, and saves itself.
// It decides nothing about combat outcomes.
class LiveObject : public WalkableObject, public CharStats
{
public:
    using ActionCallback = cb::Callback0<void>;

    static constexpr float SHADOW_DEPTH = 0.97999f;
    static constexpr int SHADOW_ALPHA = 170;
    static constexpr float BUMP_MS = 80.0f;
    // A flight of an arrow or a thrown item lasts this many ms per pixel.
    static constexpr float FLIGHT_MS_PER_PIXEL = 200.0f / 64.0f;
    static constexpr float TIP_ICON_SIZE = 16.0f;
    static constexpr float TIP_ICON_SPACING = 26.0f;
    static constexpr int TIP_ICONS_PER_ROW = 3;
    static constexpr float DAMAGE_TEXT_MS = 1000.0f;
    static constexpr float SPEECH_MS = 2000.0f;
    static constexpr float SPEECH_SCALE = 0.5f;
    static constexpr float BALLOON_DEPTH = 0.089f;
    static constexpr float DEATH_SHRINK_MS = 700.0f;
    static constexpr float DEATH_SPIN_MS = 900.0f;
    static constexpr float DEATH_SPIN_DEGREES = 350.0f;

    explicit LiveObject(CreatureKind kind);
    ~LiveObject() override;
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

    // Exact and case-sensitive; an unknown name is logged and gives Action_Idle.
    static ActionCode action_code_from_name(const std::string& action_name);
    static std::string action_name_from_code(int code);

    // Also forgets the balloon, the current animation or a cached one when that is what goes.
    void unlink(Orvane::Reference* other) override;
    void draw() override;
    // The bounds follow the sprite, which is drawn shifted by sprite_offset.
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    // Runs the pending callback, then idles unless the creature is dead.
    void on_animation_finished() override;
    // Where texts and effects about the creature are anchored: its position shifted by the sprite's offset.
    Orvane::Vector2<float> get_display_position() const override;
    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;
    // Right mirrors the sprite, left unmirrors it (the art faces left); up and down keep the mirror as it is.
    void set_direction(Direction value) override;
    void on_walk_started() override;
    void on_walk_stopped() override;
    // Per-turn modifiers, status-effect ticks and ability cooldowns; nothing for a dead creature, and each pass
    // stops as soon as the creature dies.
    void end_turn() override;
    void update(float& elapsed_ms) override;
    // Shows every amount, 0 included; a positive amount that leaves the creature without hit points hands its
    // death over.
    void on_damage_taken(int amount) override;

    // The attack's animation and sound, then the callback: after a melee bump, when the arrow or the thrown item
    // lands, or when the action ends. `thrown` is the item flying for a throw (its image), else null.
    virtual void play_attack(Item* thrown, const Orvane::Vector2<float>& target, ActionCode code,
                             const ActionCallback& callback);
    // Runs the callback at once, without any animation.
    virtual void finish_at_once(const Orvane::Vector2<float>& target, ActionCode code, const ActionCallback& callback);
    // The callback (may be empty) runs exactly once: when the animation ends, at once for a still image or a code
    // without visual, or at once when idle is asked for in its place. Idle itself waits for the next update.
    virtual void play_action(ActionCode code, const ActionCallback& callback = ActionCallback());
    // The creature's move when its turn comes; a plain creature hands the turn on.
    virtual void act();
    // Leaves the floor's live lists for its dying list, leaves remains and shrinks away spinning.
    virtual void die();
    // Starts a plain attack on the target as a combat sequence; false when it could not start.
    virtual bool attack(GameObject* target);
    // Told after an attack on this creature has been resolved.
    virtual void on_attacked(LiveObject* attacker);
    // Faces along the axis of the larger distance, horizontally on a tie; the own tile keeps the direction.
    virtual void face_tile(const Orvane::Vector2<int>& target);
    virtual void face_object(GameObject* object);
    // Shows the words over the creature for a while; returns the balloon (null without a dialog pool).
    virtual SpeechBalloon* say(const std::string& words);

    // Moves the sprite halfway toward the target along the axis of the larger distance and back to its tile; the
    // callback runs when it is back.
    void bump_toward(const Orvane::Vector2<float>& target, const ActionCallback& callback);
    // False without a floor or with a sight radius below 1.
    bool can_see(int x, int y) const;
    // which 0: alerted, 1: sleeping; other values show nothing.
    void show_status_icon(int duration_ms, int which);
    void show_tip_icon(int duration_ms, const std::string& sheet, const std::string& image);
    void remove_tip_icon(const std::string& image);

    CreatureKind get_kind() const { return kind; }
    // The name shown in texts about the creature (adventure log, floating texts).
    std::string get_label() const { return label; }
    void set_label(const std::string& text) { label = text; }
    Orvane::Sprite* get_shadow() const { return shadow; }
    ActionCode get_current_action() const { return current_action; }
    bool has_pending_callback() const { return pending_callback.get_base() != nullptr; }
    // Adds a visual; the creature owns it.
    void add_action(ActionVisual* visual) { actions.push_back(visual); }

    Equipment* equipment = nullptr; // owned; given by the factories or the hero
    std::string unique_name;        // quest champions; empty for most creatures
    ActionCode current_action = Action_Idle;
    std::vector<ActionVisual*> actions; // owned
    ActionCallback pending_callback;
    ActionCallback bump_callback;
    // Drawing offset of the sprite from the position.
    Orvane::Vector2<float> sprite_offset;
    Orvane::Sprite* shadow = nullptr; // owned
    bool draw_shadow = true;          // until the creature dies
    SpeechBalloon* balloon = nullptr; // the pool's; linked both ways while shown
    Orvane::Vector2<float> balloon_offset;
    // (-1, -1) until the first icon is drawn.
    Orvane::Vector2<float> tip_offset = Orvane::Vector2<float>(-1.0f, -1.0f);
    CreatureKind kind;
    std::vector<Orvane::SpriteAnimation*> animation_cache; // owned, reused by name
    Orvane::SpriteAnimation* current_animation = nullptr;  // one of the cache
    bool idle_requested = false;
    std::vector<TipIcon*> tip_icons;                 // owned; the icons shown
    Orvane::StackVector<TipIcon*> free_tip_icons;    // owned spares

private:
    void on_bump_out(Orvane::Object2d* moved);
    void on_bump_back(Orvane::Object2d* moved);
    void on_death_animation_ended(Orvane::Object2d* shrunk);
    void run_pending_callback();
    // The balloon goes back to its pool now, and this creature forgets it.
    void drop_balloon();
    void update_tip_icons(float elapsed_ms);
    void draw_shadow_sprite();
    void draw_tip_icons();
    // The per-turn gain or loss of the modifiers on current_hp and current_mana; false once the creature died.
    bool tick_modifiers();
    void tick_abilities();
};
} // namespace Murkhollow
