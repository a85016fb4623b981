#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "game/rules/StatusEffectRef.h"
#include "game/rules/StatusOperations.h"
#include "game/rules/VisualInformation.h"

#include <string>
#include <vector>

namespace Orvane
{
class Object2d;
}

namespace Murkhollow
{
class Effect;
class GameObject;
class LiveObject;

enum AbilityKind
{
    AbilityKind_Passive = 0,
    AbilityKind_Attack = 1,
    AbilityKind_Spell = 2,
};

// Where an active ability may be aimed.
enum CastRule
{
    CastRule_Self = 0,   // on its user
    CastRule_Ground = 1, // any tile
    CastRule_Target = 2, // a creature
};

// What an active ability shows on each tile of its area.
enum AbilityVisual
{
    AbilityVisual_Particles = 0,  // a particle system named visual_name
    AbilityVisual_SpriteAnim = 1, // the animation visual_name of the sheet visual_bank, played once
    AbilityVisual_Sprite = 2,     // the image visual_name of the sheet visual_bank
    AbilityVisual_None = 3,
};

// A named power a creature can learn: a passive one that changes its owner's hits, an attack used in place of a
// weapon attack, or a spell cast with mana. The abilities belong to the Database, which deletes them; creatures and
// the HUD keep plain pointers to them. Of the operation lists only the start list runs on use, and the combat lists
// for passive abilities.
class Ability : public VisualInformation, public StatusOperations
{
public:
    Ability() = default;
    ~Ability() override = default;

    // Rolls the status effects and runs the start operations on whoever each one aims at.
    virtual void apply_effects(LiveObject* user, LiveObject* target);
    // Called for each learnt ability at its owner's end of turn; no ability does anything then yet.
    virtual void on_turn() {}
    // The effects that act on the aimed tile (teleport, trap, summon), before anything else of the use happens.
    // False cancels the use; every other kind of ability goes on.
    bool apply_at_tile(GameObject* user, int x, int y);
    // The effects that follow a hit (knockback, steal, life steal) on one tile of the area.
    void apply_on_hit(LiveObject* user, int damage, int x, int y);
    // The end of a knockback push: hands back the turn lock the push held.
    void on_push_finished(Orvane::Object2d* moved);

    int cooldown = 0;               // turns the ability waits after use
    int kind = AbilityKind_Passive; // AbilityKind
    std::vector<StatusEffectRef> status_effects;
    int damage_type = 0;               // DamageType; also selects the special effects (knockback, teleport ...)
    float damage_multiplier = 1.0f;    // on every hit of this ability
    cb::Callback0<void> push_finished; // kept while a knockback push animates
    bool avoid_caster = false;         // a spell's effects skip a caster standing in its area
};

// Changes only the damage of its owner's hits, through its combat operations.
class Ability_Passive : public Ability
{
public:
    Ability_Passive() { kind = AbilityKind_Passive; }
    ~Ability_Passive() override = default;

    virtual int modify_value(int value) { return value; }
};

// The aiming part of the abilities that are used on a tile or creature.
class Castable
{
public:
    Castable() = default;
    virtual ~Castable() = default;

    Orvane::Vector2<int> get_area_size() const { return area; }
    // The tiles the ability covers when aimed at `tile`: centred on it for odd sizes; an even size reaches one tile
    // further up and left than down and right.
    Orvane::Rectangle<int> area_at(const Orvane::Vector2<int>& tile) const;

    int cast_rule = CastRule_Target; // CastRule
    bool cast_distant = false;       // no reach check
    bool thrown = false;             // the visual flies from the user to each tile
    float scale = 1.0f;              // of the visual
    int mana_cost = 0;
    Orvane::Vector2<int> area{1, 1}; // width and height in tiles
    float power = 0.0f;              // a spell's power
    std::string fx;                  // sound effect played when the visuals start; "" for none
};

// An ability that is used on purpose: an attack ability or a spell.
class Ability_Active : public Ability, public Castable
{
public:
    Ability_Active() = default;
    ~Ability_Active() override = default;

    // A new visual for one tile of the area, owned by the caller, or null when the ability shows none there (no
    // visual, or a particle system the resources do not have). A thrown visual flies from `from` to `to`.
    Effect* make_effect(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to) const;

    int visual_kind = AbilityVisual_None; // AbilityVisual
    std::string visual_name;              // particle system, animation or image name
    std::string visual_bank;              // sheet of a sprite or sprite animation
};

// Used in place of a weapon attack.
class Ability_Attack : public Ability_Active
{
public:
    Ability_Attack() { kind = AbilityKind_Attack; }
    ~Ability_Attack() override = default;
};

// Cast with mana; reaches any distance.
class Spell : public Ability_Active
{
public:
    Spell()
    {
        kind = AbilityKind_Spell;
        cast_distant = true;
    }
    ~Spell() override = default;
};
} // namespace Murkhollow
