#pragma once
#include "engine/core/Callback.h"
#include "game/rules/CharStats.h"
#include "game/rules/WalkableObject.h"

#include <string>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
class Equipment;

enum CreatureKind
{
    Creature_Hero = 0,
    Creature_Enemy = 1,
    Creature_NPC = 2, // shopkeepers too
    Creature_Pet = 3,
};

// The actions a creature plays by code; the creature definitions' visuals name them.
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

// The base of every creature: the hero, enemies, NPCs, shopkeepers and pets. A floor object (its GameObject part
// carries the tile, footprint and the label shown in texts about it) with a stats block, a kind and a shadow drawn
// under it. It moves as a walker; the floor updates creatures itself through the walker's update. Visuals and turn
// upkeep join later.
class LiveObject : public WalkableObject, public CharStats
{
public:
    static constexpr float SHADOW_DEPTH = 0.97999f;
    static constexpr int SHADOW_ALPHA = 170;

    explicit LiveObject(CreatureKind kind);
    ~LiveObject() override;
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

    // Where texts and effects about the creature are anchored: its position shifted by the sprite's offset.
    Orvane::Vector2<float> get_display_position() const override;

    CreatureKind get_kind() const { return kind; }
    // The name shown in texts about the creature (adventure log, floating texts).
    std::string get_label() const { return label; }
    void set_label(const std::string& text) { label = text; }
    Orvane::Sprite* get_shadow() const { return shadow; }
    // The creature's hit points ran out: it stops casting a shadow. The death animation joins it later.
    virtual void die();

    // The sprites face left unmirrored: facing right mirrors them, left unmirrors them, up and down keep the
    // mirror of the last sideways step.
    void set_direction(Direction value) override;
    void on_walk_started() override;
    void on_walk_stopped() override;
    // An idle asked for outside the creature's update waits for its next update, so a walk that ends and starts
    // again within one frame does not flash the idle pose. The visuals of the actions join later; until then an
    // action only becomes the current one and its callback runs at once.
    virtual void play_action(ActionCode code, const cb::Callback0<void>& callback = cb::Callback0<void>());
    // Plays a deferred idle, then glides on.
    void update(float& elapsed_ms) override;

    // What the creature wears; null until the factory or the hero's constructor gives it one. Owned.
    Equipment* equipment = nullptr;
    // Drawing offset of the sprite from the position.
    Orvane::Vector2<float> sprite_offset;
    Orvane::Sprite* shadow = nullptr; // owned
    bool draw_shadow = true;          // until the creature dies
    CreatureKind kind;
    ActionCode current_action = Action_Idle;
    bool idle_requested = false;
};
} // namespace Murkhollow
