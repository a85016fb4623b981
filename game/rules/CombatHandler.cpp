// Sections: the handler and its pool; starting (the weapons, the three kinds of start, the event); the stages of a
// plain attack, an ability and a spell; the end and a release mid-sequence.
#include "game/rules/CombatHandler.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Color.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/rules/Ability.h"
#include "game/rules/Attack.h"
#include "game/rules/Equipment.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/LiveObject.h"
#include "game/rules/RunEvents.h"
#include "game/rules/TurnHandler.h"
#include "game/rules/Weapon.h"
#include "game/world/Effect.h"
#include "game/world/Floor.h"
#include "game/world/ItemContainer.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
// Plays attacks, abilities and spells as pooled sequences of stages on the turn handler's event
// chain. A begin method checks the request and leaves the sequence reset if it refuses; otherwise
// start_event takes the combat turn, links the sequence to its creatures and queues the stages. A
// stage ends when advance is called, either directly or by the animation or visual it was handed
// to, and damage is dealt in the last stage. The end drops the links, ends the attacker's turn and
// pools the sequence again. Creatures and visuals can vanish between stages, so on_released clears
// the pointers and the stages test them before use.
CombatHandler* CombatHandler::instance = nullptr;

namespace
{
constexpr float COMBAT_FLOATING_TEXT_MS = 1000.0f;
constexpr float VISUAL_DEPTH = 0.1f;
constexpr float HIT_FADE_MS = 450.0f;
const Orvane::Color HIT_FADE_TO(255, 255, 255, 40);
const Orvane::Color WHITE(255, 255, 255, 255);

// Floating-text kinds of the combat texts.
constexpr int TEXT_BLOCKED = 3;
constexpr int TEXT_DODGED = 4;
constexpr int TEXT_CRITICAL = 5;

void alert(const char* text)
{
    RunEvents::get().show_alert(translated(text), Alert_Bad);
}

// Translates the text itself, as alert does, so callers pass the untranslated wording.
void float_text(int kind, GameObject* over, const char* text)
{
    RunEvents::get().show_floating_text(static_cast<IndicationKind>(kind), over, translated(text),
                                        COMBAT_FLOATING_TEXT_MS);
}

// Prints the text as it stands: callers translate or fill it first, unlike with alert and
// float_text.
void log_line(const std::string& text)
{
    RunEvents::get().add_log_line(text, WHITE);
}

// Only objects that really are creatures take part in a fight: a type-0 object of another class is scenery.
LiveObject* as_creature(GameObject* object)
{
    if (object == nullptr || object->get_type() != Object_Entity)
        return nullptr;
    return dynamic_cast<LiveObject*>(object);
}

// Containers that require weapons are the ones attacks break.
void break_open(GameObject* object)
{
    // A null object gives a null cast, so callers may pass whatever they found on the tile.
    auto* container = dynamic_cast<ItemContainer*>(object);
    if (container != nullptr && container->require_weapons)
        container->open();
}

// Straight-line distance in tiles: 1 for a side neighbour, about 1.41 for a diagonal one. Tests
// against 1.0 therefore leave diagonals out.
float tile_distance(const Orvane::Vector2<int>& a, const Orvane::Vector2<int>& b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// Sets no limit on distance: (2,3) and (9,3) are in line, (2,3) and (3,4) are not.
bool in_line(const Orvane::Vector2<int>& a, const Orvane::Vector2<int>& b)
{
    return a.x == b.x || a.y == b.y;
}

bool is_ranged(const Weapon* weapon)
{
    // A saved or crafted category other than close range counts as ranged, as the weapon itself says.
    return weapon->category != WeaponCategory_CloseRange;
}

// The tiles that can take part in an area: on the floor and not a wall.
bool is_open_tile(const Floor* floor, int x, int y)
{
    const Tile* tile = floor->get_tile(x, y);
    return tile != nullptr && tile->type != Tile_Wall;
}

ActionCode plain_attack_action(int animation)
{
    switch (animation)
    {
    case AttackAnimation_Melee:
        return Action_AttackSword;
    case AttackAnimation_Bow:
        return Action_AttackBow;
    case AttackAnimation_Mace:
        return Action_AttackMace;
    case AttackAnimation_Staff:
        return Action_AttackStaff;
    case AttackAnimation_Thrown:
        return Action_Throw;
    // Unarmed attacks and any animation number not listed above end here.
    default:
        return Action_Attack;
    }
}

// Abilities swing a staff as a plain attack: creatures have no ability staff action of their own.
ActionCode ability_attack_action(int animation)
{
    return animation == AttackAnimation_Staff ? Action_Attack : plain_attack_action(animation);
}

// A flash that fades out over the creature's body: at its position raised by its origin and lowered by half its
// height.
void place_hit_visual(Effect* visual, LiveObject* victim)
{
    visual->position = victim->position;
    // With position.y 200, origin.y 60 and height 64, the flash sits at 200 - 60 + 32 = 172.
    visual->position.y += -victim->origin.y + victim->get_height() * 0.5f;
    visual->depth = VISUAL_DEPTH;
    visual->color = Orvane::Color(255, 255, 255, 255);
    if (Orvane::AnimationManager::instance != nullptr)
        Orvane::AnimationManager::instance->start_color_lerp(visual, HIT_FADE_TO, HIT_FADE_MS, false, nullptr, false);
    // Without a floor nothing would take the new visual over, so it is released at once.
    if (Floor::instance != nullptr)
        Floor::instance->add_effect_object(visual);
    else
        visual->release();
}

void show_slash(LiveObject* victim)
{
    const int which = Orvane::random_int(0, static_cast<int>(slash_effect_names.size()) - 1);
    place_hit_visual(new Effect(SLASH_EFFECT_MS, COMBAT_EFFECTS_SHEET, slash_effect_names[which]), victim);
}

void show_magic_hit(LiveObject* victim)
{
    const int which = Orvane::random_int(0, static_cast<int>(magic_hit_effect_names.size()) - 1);
    place_hit_visual(new Effect(COMBAT_EFFECTS_SHEET, magic_hit_effect_names[which], true), victim);
}

// Damage times an ability's multiplier, which the abilities file gives: NaN deals nothing, a huge product stops at
// the int range, and a negative one deals nothing rather than healing the victim.
int multiplied_damage(int damage, float multiplier)
{
    // The lower limit comes after the multiplication: 10 times 1.5 gives 15, while 10 times -2
    // gives -20 and so 0.
    return std::max(Orvane::saturate_to_int(static_cast<float>(damage) * multiplier), 0);
}
} // namespace

// ---- The handler and its pool

CombatHandler::CombatHandler()
{
    instance = this;
    for (int i = 0; i < POOLED_SEQUENCES; ++i)
        pool.push_back(new CombatSequence());
}

CombatHandler::~CombatHandler()
{
    // A sequence must sit in at most one of the two lists, or it would be deleted twice.
    // file_sequence and finish_sequence keep it so.
    for (CombatSequence* sequence : active)
        delete sequence;
    for (CombatSequence* sequence : pool)
        delete sequence;
    // Cleared only while it still points here, so a handler created later stays reachable when
    // this one goes.
    if (instance == this)
        instance = nullptr;
}

CombatHandler::CombatSequence* CombatHandler::acquire_sequence()
{
    // An empty pool yields null and a fresh sequence is made. It joins the pool when it finishes,
    // so the pool can grow past its first size.
    CombatSequence* sequence = pool.take_back();
    return sequence != nullptr ? sequence : new CombatSequence();
}

void CombatHandler::file_sequence(CombatSequence* sequence, bool started)
{
    // A sequence may have run to its end inside its start (nothing to animate) and be filed as idle already.
    if (started && sequence->is_running())
    {
        if (std::find(active.begin(), active.end(), sequence) == active.end())
            active.push_back(sequence);
        return;
    }
    // on_end may already have pooled this sequence during its start. A second entry would hand the
    // same sequence to two attacks.
    if (!pool.contains(sequence))
        pool.push_back(sequence);
}

void CombatHandler::finish_sequence(CombatSequence* sequence)
{
    // Nothing is found here when the sequence ends inside its own start, before file_sequence has
    // listed it as active.
    active.erase(std::remove(active.begin(), active.end(), sequence), active.end());
    if (!pool.contains(sequence))
        pool.push_back(sequence);
}

// True means the attack was accepted, not that it hit or is still running: with nothing to animate
// it can be over before this returns.
bool CombatHandler::start_ability_attack(Ability_Active* used, LiveObject* attacker, int x, int y)
{
    CombatSequence* sequence = acquire_sequence();
    const bool started = sequence->begin_ability_attack(used, attacker, x, y);
    file_sequence(sequence, started);
    return started;
}

bool CombatHandler::start_spell(Spell* spell, LiveObject* caster, int x, int y)
{
    CombatSequence* sequence = acquire_sequence();
    const bool started = sequence->begin_spell(spell, caster, x, y);
    file_sequence(sequence, started);
    return started;
}

// ---- Starting

CombatHandler::CombatSequence::CombatSequence()
{
    name = "CombatSequence";
    auto_delete = false; // the handler deletes its sequences
}

CombatHandler::CombatSequence::~CombatSequence()
{
    // A handler going away mid-sequence: the creatures must not keep telling a sequence that no longer exists.
    if (attacker_link != nullptr)
        attacker_link->remove_listener(this);
    if (target_link != nullptr)
        target_link->remove_listener(this);
    if (waiting_visual != nullptr)
    {
        // The visual can outlive the sequence on the floor, so its end callback is emptied before
        // it could call a deleted object.
        waiting_visual->set_end_callback(Effect::EndCallback());
        waiting_visual->remove_listener(this);
    }
    listeners.clear();
}

// Clears the details of the fight but not the running flag, the links or the waiting visual. It is
// therefore meant for before start_event, where none of those is set yet; refused starts use it to
// leave nothing behind.
void CombatHandler::CombatSequence::reset(LiveObject* attacker_value)
{
    ability = nullptr;
    target_tile = Orvane::Vector2<int>(0, 0);
    attacker = attacker_value;
    target = nullptr;
    // These unarmed values stay in force when no weapon is held, because take_weapon is then not
    // called.
    animation = AttackAnimation_Unarmed;
    attack_type = AttackType_Unarmed;
    advance.clear();
    weapon = nullptr;
}

// The weapon slot comes first and the shield slot second; a real shield fails the cast and is left
// out. The order matters because the callers pass the weapons to take_weapon in turn and the last
// one stays.
std::vector<Weapon*> CombatHandler::CombatSequence::hand_weapons() const
{
    std::vector<Weapon*> found;
    if (attacker == nullptr || attacker->equipment == nullptr)
        return found;
    for (int slot : {EquipmentSlot_Weapon, EquipmentSlot_Shield})
    {
        if (auto* held = dynamic_cast<Weapon*>(attacker->equipment->get_slot(slot)))
            found.push_back(held);
    }
    return found;
}

// Each call overwrites the previous choice. With a weapon in both hands, the one in the shield
// slot decides the animation, the attack type and which stack is spent.
void CombatHandler::CombatSequence::take_weapon(Weapon* held)
{
    weapon = held;
    if (is_ranged(held))
    {
        attack_type = AttackType_Ranged;
        // Any ranged weapon that is not a bow is played as a throw.
        animation = held->weapon_type == WeaponType_Bow ? AttackAnimation_Bow : AttackAnimation_Thrown;
        return;
    }
    attack_type = AttackType_Melee;
    if (held->weapon_type == WeaponType_Mace)
        animation = AttackAnimation_Mace;
    else if (held->weapon_type == WeaponType_Staff)
        animation = AttackAnimation_Staff;
    else
        animation = AttackAnimation_Melee;
}

bool CombatHandler::CombatSequence::begin_attack(LiveObject* attacker_value, GameObject* target_value)
{
    reset(nullptr);
    if (attacker_value == nullptr || target_value == nullptr || Floor::instance == nullptr)
        return false;
    const ObjectType kind = target_value->get_type();
    if (kind != Object_Entity && kind != Object_ItemContainer)
        return false;
    attacker = attacker_value;
    target = target_value;

    const Orvane::Vector2<int> from = attacker->get_tile_position();
    const Orvane::Vector2<int> to = target->get_tile_position();
    // The exact comparison holds because the tile numbers are whole: a side neighbour gives
    // sqrt(1), exactly 1. The attacker's own tile gives 0 and a diagonal about 1.41, so both are
    // out of reach.
    const bool reachable = tile_distance(from, to) == 1.0f && in_line(from, to);
    const std::vector<Weapon*> weapons = hand_weapons();
    for (Weapon* held : weapons)
    {
        take_weapon(held);
        // Every held weapon must be able to reach. A bow and a sword together are refused against
        // a target four tiles away, even one in view.
        const bool allowed = is_ranged(held) ? Floor::instance->is_tile_in_view(to.x, to.y) : reachable;
        if (!allowed)
        {
            reset(nullptr);
            return false;
        }
    }
    if (weapons.empty() && !reachable)
    {
        reset(nullptr);
        return false;
    }
    // Two stages: the swing or shot, then the hit.
    if (!start_event(2, cb::Callback1<void, int>(this, &CombatSequence::on_attack_stage)))
    {
        reset(nullptr);
        return false;
    }
    return true;
}

bool CombatHandler::CombatSequence::begin_ability_attack(Ability_Active* used, LiveObject* attacker_value, int x,
                                                         int y)
{
    reset(attacker_value);
    Floor* floor = Floor::instance;
    if (used == nullptr || attacker == nullptr || floor == nullptr)
    {
        reset(nullptr);
        return false;
    }
    const Orvane::Vector2<int> aimed(x, y);
    const Orvane::Vector2<int> from = attacker->get_tile_position();

    // Reach: some tile of the area must touch the attacker; in line holds when the aimed tile, or a tile of the
    // area up to the first one in reach, shares the attacker's row or column.
    bool lined_up = in_line(from, aimed);
    const Orvane::Rectangle<int> area = used->area_at(aimed);
    bool reached = false;
    // Stops at the first tile in reach. With the attacker at (5,5) and a 3 by 3 area from (6,4),
    // the row y = 4 has no tile in reach or in line; then (6,5) is at distance 1 in the same row,
    // so both flags become true.
    for (int ty = area.y; ty < area.y + area.height && !reached; ++ty)
    {
        for (int tx = area.x; tx < area.x + area.width && !reached; ++tx)
        {
            const Orvane::Vector2<int> tile(tx, ty);
            lined_up = lined_up || in_line(from, tile);
            reached = tile_distance(from, tile) <= 1.0f;
        }
    }
    if (!used->cast_distant && !reached)
    {
        alert("It's too far away");
        reset(nullptr);
        return false;
    }

    // No object is excluded from this search, so the attacker's own tile passes, as an ability
    // cast on oneself needs. Ground abilities may be aimed at an empty tile.
    if (used->cast_rule != CastRule_Ground && as_creature(floor->get_object_at(x, y, false, nullptr)) == nullptr)
    {
        alert("You have to target an enemy");
        reset(nullptr);
        return false;
    }

    const std::vector<Weapon*> weapons = hand_weapons();
    // Bare hands need the line even for an ability that can be cast from a distance.
    if (weapons.empty() && !lined_up)
    {
        reset(nullptr);
        return false;
    }

    if (!used->apply_at_tile(attacker, x, y))
    {
        reset(nullptr);
        return false;
    }

    for (Weapon* held : weapons)
    {
        // Taken before the distance test is skipped, because the stages need the animation and the
        // attack type for distant abilities too.
        take_weapon(held);
        if (used->cast_distant)
            continue;
        const bool allowed = is_ranged(held) ? floor->is_tile_in_view(x, y) : lined_up;
        if (!allowed)
        {
            reset(nullptr);
            return false;
        }
    }

    // Mana is only checked here; show_area_visuals takes it in the second stage.
    if (attacker->current_mana < used->mana_cost)
    {
        alert("Not enough Mana!");
        reset(nullptr);
        return false;
    }

    LiveObject* victim = valid_target(used, x, y);
    if (used->cast_rule == CastRule_Self && victim != attacker)
    {
        reset(nullptr);
        return false;
    }
    if (used->cast_rule == CastRule_Target && victim == attacker)
    {
        reset(nullptr);
        return false;
    }

    // The cooldown is spent even when no target is left to take the blow.
    attacker->start_cooldown(used);
    // An NPC on the aimed tile leads here: it passes the creature test above, but valid_target
    // turns it down.
    if (victim == nullptr && used->cast_rule != CastRule_Ground)
    {
        reset(nullptr);
        return false;
    }

    ability = used;
    target_tile = aimed;
    // Three stages: the swing, the visuals over the area, then the hits.
    if (!start_event(3, cb::Callback1<void, int>(this, &CombatSequence::on_ability_stage)))
    {
        reset(nullptr);
        return false;
    }
    return true;
}

bool CombatHandler::CombatSequence::begin_spell(Spell* spell, LiveObject* caster, int x, int y)
{
    reset(caster);
    if (spell == nullptr || attacker == nullptr || Floor::instance == nullptr)
    {
        reset(nullptr);
        return false;
    }
    if (attacker->current_mana < spell->mana_cost)
    {
        alert("Not enough Mana!");
        reset(nullptr);
        return false;
    }

    // For a self spell valid_target excludes nobody, so the caster is found only when its own tile
    // is aimed at.
    LiveObject* victim = valid_target(spell, x, y);
    if (spell->cast_rule == CastRule_Self)
    {
        if (victim != attacker)
        {
            reset(nullptr);
            return false;
        }
    }
    else if (victim == nullptr && spell->cast_rule != CastRule_Ground)
    {
        alert("Target an enemy to use");
        reset(nullptr);
        return false;
    }

    // Measures to the aimed tile alone, while an ability attack accepts any tile of its area. The
    // caster's own tile and its four side neighbours pass; a diagonal one does not.
    if (!spell->cast_distant && tile_distance(attacker->get_tile_position(), Orvane::Vector2<int>(x, y)) > 1.0f)
    {
        alert("Too far to use this Spell");
        reset(nullptr);
        return false;
    }

    if (!spell->apply_at_tile(attacker, x, y))
    {
        reset(nullptr);
        return false;
    }
    // Started after the checks of mana, target and distance, so a spell refused by those keeps its
    // cooldown untouched.
    attacker->start_cooldown(spell);

    ability = spell;
    target_tile = Orvane::Vector2<int>(x, y);
    if (!start_event(3, cb::Callback1<void, int>(this, &CombatSequence::on_spell_stage)))
    {
        reset(nullptr);
        return false;
    }
    return true;
}

// Null means nobody there can be targeted: an empty tile, an object that is no creature, or an
// NPC. The attacker is passed over unless the ability is for itself.
LiveObject* CombatHandler::CombatSequence::valid_target(const Ability_Active* used, int x, int y) const
{
    GameObject* excluded = used->cast_rule == CastRule_Self ? nullptr : attacker;
    LiveObject* creature = as_creature(Floor::instance->get_object_at(x, y, false, excluded));
    if (creature == nullptr || creature->get_kind() == Creature_NPC)
        return nullptr;
    return creature;
}

bool CombatHandler::CombatSequence::start_event(int stages, cb::Callback1<void, int> on_stage)
{
    TurnHandler* turns = TurnHandler::instance;
    // Tested before anything is changed, so a refusal leaves no count or link to undo.
    if (turns == nullptr || turns->event_chain == nullptr || turns->combat_turn == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error, "CombatSequence: no turn handler to run the attack on");
        return false;
    }
    // Paired with the release in end_attacker_turn, which must happen once for each started
    // sequence.
    turns->combat_turn->count += 1;
    const int actors = static_cast<int>(turns->actors.size());
    // Wraps round: with 3 actors, 2 is followed by 0. An empty list gives 0 and avoids a division
    // by zero.
    turns->current = actors > 0 ? (turns->current + 1) % actors : 0;

    // Linked before the first stage runs: an attack with nothing to animate runs to its end inside this call,
    // and its end must find the links it drops.
    running = true;
    // on_released compares these with the object it is told about, and on_end uses them to undo
    // the links.
    attacker_link = attacker;
    target_link = target;
    link(attacker_link);
    link(target_link);
    // Stored before start_pending, since the first stage can run inside that call and already
    // needs advance.
    advance = turns->event_chain->add_event(stages, on_stage, cb::Callback0<void>(this, &CombatSequence::on_end));
    turns->event_chain->start_pending();
    return true;
}

// Links both ways, so that either side hears when the other goes. Null is accepted because
// abilities and spells start without a target object.
void CombatHandler::CombatSequence::link(Orvane::Reference* other)
{
    if (other == nullptr)
        return;
    other->add_listener(this);
    add_listener(other);
}

void CombatHandler::CombatSequence::drop_link(Orvane::Reference* other)
{
    if (other == nullptr)
        return;
    other->remove_listener(this);
    remove_listener(other);
}

// ---- Plain attack

void CombatHandler::CombatSequence::on_attack_stage(int stage)
{
    // Either may have gone since the last stage. Advancing still leads the chain to on_end, which
    // frees the sequence.
    if (attacker == nullptr || target == nullptr)
    {
        advance();
        return;
    }
    if (stage == 1)
    {
        Orvane::Vector2<float> aim = target->position;
        // An arrow is aimed at the middle of a creature's bounds; other attacks, and shots at
        // containers, use the plain position.
        if (as_creature(target) != nullptr && animation == AttackAnimation_Bow)
            aim = target->get_bounds().get_center();
        // The creature is given advance, so the hit waits until the animation calls it.
        attacker->play_attack(weapon, aim, plain_attack_action(animation), advance);
        return;
    }

    if (target->get_type() == Object_ItemContainer)
    {
        break_open(target);
    }
    else if (LiveObject* victim = as_creature(target))
    {
        int damage = 0;
        const AttackResult result =
            roll_attack(attack_type, attacker, victim, &damage);
        // Spent before the result is looked at, so a dodged or blocked throw costs a unit too.
        spend_thrown_unit();
        if (show_miss(victim, result, "Dodged"))
        {
            log_attack(attacker, victim, damage);
            victim->take_damage(damage);
            show_slash(victim);
            // The victim's death tells the sequence, which then no longer holds it as its target.
            if (target != nullptr && attacker != nullptr && victim->current_hp > 0)
                victim->on_attacked(attacker);
        }
    }
    advance();
}

// Returns true when the blow lands. Dodged and blocked give false; a critical hit is announced and
// still lands, and any other result lands without a text.
bool CombatHandler::CombatSequence::show_miss(LiveObject* victim, int result, const char* dodged_text)
{
    if (result == AttackResult_Dodged)
    {
        float_text(TEXT_DODGED, victim, dodged_text);
        log_line(Orvane::format_string("%s %s", victim->get_label().c_str(),
                                       translated("dodged the attack").c_str()));
        return false;
    }
    if (result == AttackResult_Blocked)
    {
        float_text(TEXT_BLOCKED, victim, "Blocked");
        return false;
    }
    if (result == AttackResult_Critical)
    {
        float_text(TEXT_CRITICAL, victim, "Critical");
        const std::string attacker_name = attacker != nullptr ? attacker->get_label() : std::string();
        log_line(fill_text(TextId_DidCriticalDamage, {TextValue(attacker_name)}));
    }
    return true;
}

void CombatHandler::CombatSequence::spend_thrown_unit()
{
    if (weapon == nullptr || !weapon->stackable)
        return;
    weapon->take_from_stack(1, nullptr);
    if (weapon->stack_count > 0)
        return;
    // The field is emptied before the release, so later hits of the same sequence find no weapon
    // here and spend nothing.
    Weapon* spent = weapon;
    weapon = nullptr;
    spent->release();
}

// ---- Ability attack

void CombatHandler::CombatSequence::on_ability_stage(int stage)
{
    if (attacker == nullptr || ability == nullptr || Floor::instance == nullptr)
    {
        advance();
        return;
    }
    if (stage == 1)
    {
        attacker->face_tile(target_tile);
        attacker->play_attack(weapon, Floor::instance->tile_to_pixel_center(target_tile.x, target_tile.y),
                              ability_attack_action(animation), advance);
        return;
    }
    if (stage == 2)
    {
        // Calls advance itself, at once or when the first visual ends, so this stage must not call
        // it as well.
        show_area_visuals();
        return;
    }

    Floor* floor = Floor::instance;
    const Orvane::Rectangle<int> area = ability->area_at(target_tile);
    for (int y = area.y; y < area.y + area.height; ++y)
    {
        for (int x = area.x; x < area.x + area.width; ++x)
        {
            // Striking one creature can cost the attacker its life. The break leaves only this
            // row, but the same test stops each following row.
            if (attacker == nullptr)
                break;
            if (!is_open_tile(floor, x, y))
                continue;
            GameObject* found = floor->get_object_at(x, y, false, nullptr);
            if (found != nullptr && found->get_type() == Object_ItemContainer)
            {
                break_open(found);
                continue;
            }
            LiveObject* victim = as_creature(found);
            // An attacker standing inside its own area is not struck.
            if (victim == nullptr || victim == attacker)
                continue;
            hit_with_ability(victim, x, y);
        }
    }
    advance();
}

void CombatHandler::CombatSequence::hit_with_ability(LiveObject* victim, int x, int y)
{
    int damage = 0;
    const AttackResult result = roll_attack(attack_type, attacker, victim, &damage);
    damage = multiplied_damage(damage, ability->damage_multiplier);
    // Called for each creature struck at: a stack of 5 thrown into an area with three creatures is
    // left with 2.
    spend_thrown_unit();
    if (!show_miss(victim, result, "DODGED"))
        return;
    show_slash(victim);
    // Effects are applied before the damage, so a blow that kills has applied them too.
    ability->apply_effects(attacker, victim);
    log_attack(attacker, victim, damage);
    int dealt = 0;
    victim->take_damage(damage, &dealt);
    if (victim->current_hp <= 0 || attacker == nullptr)
        return;
    // Receives the hit points really lost, not the rolled damage, and is reached only if the
    // victim survives.
    ability->apply_on_hit(attacker, dealt, x, y);
    if (victim->current_hp > 0 && attacker != nullptr)
        victim->on_attacked(attacker);
}

void CombatHandler::CombatSequence::show_area_visuals()
{
    Floor* floor = Floor::instance;
    // Paid once for the whole use, whatever the size of the area, for ability attacks and spells
    // alike.
    attacker->current_mana -= ability->mana_cost;
    bool made = false;
    const Orvane::Rectangle<int> area = ability->area_at(target_tile);
    for (int y = area.y; y < area.y + area.height; ++y)
    {
        for (int x = area.x; x < area.x + area.width; ++x)
        {
            if (!is_open_tile(floor, x, y) || !floor->is_tile_in_view(x, y))
                continue;
            Effect* visual = ability->make_effect(attacker->position, floor->tile_to_pixel_center(x, y));
            if (visual == nullptr)
                continue;
            // Only the first visual carries the end callback. If 7 tiles of a 3 by 3 area get one,
            // advance is still called once and the sound plays once.
            if (!made)
            {
                waiting_visual = visual;
                waiting_link = visual;
                visual->add_listener(this);
                visual->set_end_callback(Effect::EndCallback(this, &CombatSequence::on_effect_finished));
                if (!ability->fx.empty())
                    GameSound::play(ability->fx);
                made = true;
            }
            visual->depth = VISUAL_DEPTH;
            floor->add_effect_object(visual);
        }
    }
    // With no visual there is no end callback to wait for, and the sequence would stand still.
    if (!made)
        advance();
}

void CombatHandler::CombatSequence::on_effect_finished(Effect* effect)
{
    if (effect != nullptr && effect == waiting_visual)
    {
        // Forgotten before advancing, so the later release of the visual is not taken for an early
        // loss that would advance a second time.
        waiting_visual = nullptr;
        waiting_link = nullptr;
        effect->remove_listener(this);
    }
    advance();
}

// ---- Spell

void CombatHandler::CombatSequence::on_spell_stage(int stage)
{
    if (attacker == nullptr || ability == nullptr || Floor::instance == nullptr)
    {
        advance();
        return;
    }
    if (stage == 1)
    {
        attacker->face_tile(target_tile);
        // The hit stage is two steps away: the cast animation calls advance first, then the
        // visuals do.
        attacker->play_action(Action_AttackMagic, advance);
        return;
    }
    if (stage == 2)
    {
        show_area_visuals();
        return;
    }

    Floor* floor = Floor::instance;
    LiveObject* caster = attacker;
    const Orvane::Rectangle<int> area = ability->area_at(target_tile);
    for (int y = area.y; y < area.y + area.height; ++y)
    {
        for (int x = area.x; x < area.x + area.width; ++x)
        {
            if (!is_open_tile(floor, x, y) || !floor->is_tile_in_view(x, y))
                continue;
            GameObject* found = floor->get_object_at(x, y, false, nullptr);
            if (found != nullptr && found->get_type() == Object_ItemContainer)
            {
                break_open(found);
                continue;
            }
            // Starts at 0 again for each tile, so one victim's loss is not reported for the next
            // tile.
            int dealt = 0;
            if (LiveObject* victim = as_creature(found))
            {
                // A power of 0 means the spell works through its effects alone. The caster takes
                // no damage from its own spell, and since there is no attack roll, a spell cannot
                // be dodged or blocked here.
                if (ability->power != 0.0f && victim != caster)
                {
                    const int damage =
                        multiplied_damage(spell_damage(caster, victim, ability->power), ability->damage_multiplier);
                    log_attack(caster, victim, damage);
                    show_magic_hit(victim);
                    victim->take_damage(damage, &dealt);
                    if (victim->current_hp > 0)
                        victim->on_attacked(caster);
                }
                // The caster gets the effects too when it stands in the area, unless the spell
                // avoids it.
                if (!(ability->avoid_caster && victim == caster))
                    ability->apply_effects(caster, victim);
            }
            // Runs for empty tiles as well, with 0 dealt; tiles holding a container were skipped
            // above.
            ability->apply_on_hit(caster, dealt, x, y);
        }
    }
    advance();
}

// ---- The end

void CombatHandler::CombatSequence::on_end()
{
    // Cleared first, so that file_sequence can tell a sequence that ended inside its own start
    // from one still going.
    running = false;
    drop_link(target_link);
    target_link = nullptr;
    target = nullptr;
    // If the attacker has already gone, on_released ended its turn and gave back the combat turn,
    // which must not happen twice.
    if (attacker != nullptr)
    {
        // The fields and the link are cleared before the turn ends. If ending it removes the
        // creature, on_released no longer recognises it as the attacker and does not release the
        // combat turn again.
        LiveObject* ending = attacker;
        drop_link(attacker_link);
        attacker_link = nullptr;
        attacker = nullptr;
        end_attacker_turn(ending);
    }
    weapon = nullptr;
    ability = nullptr;
    // Comes last, because once in the pool the sequence can be taken for another attack.
    if (CombatHandler::instance != nullptr)
        CombatHandler::instance->finish_sequence(this);
}

// A null creature skips straight to the release of the combat turn. Only the hero's turn closes
// the round.
void CombatHandler::CombatSequence::end_attacker_turn(LiveObject* ending)
{
    TurnHandler* turns = TurnHandler::instance;
    if (ending != nullptr)
    {
        ending->end_turn();
        if (ending->get_kind() == Creature_Hero && turns != nullptr)
            turns->end_round();
    }
    if (turns != nullptr && turns->combat_turn != nullptr)
        turns->combat_turn->release();
}

void CombatHandler::CombatSequence::on_released(Orvane::Reference* other)
{
    if (other != nullptr && other == attacker_link)
    {
        attacker = nullptr;
        attacker_link = nullptr;
        // Told from the attacker's own destructor, the creature is no longer whole and is asked nothing: the
        // combat lock still comes back so the game goes on. Its type seen from here tells the two apart.
        end_attacker_turn(dynamic_cast<LiveObject*>(other));
    }
    // Losing the target does not advance the chain: the animation in progress still calls advance,
    // and the next stage then finds no target.
    if (other != nullptr && other == target_link)
    {
        target = nullptr;
        target_link = nullptr;
    }
    if (other != nullptr && other == waiting_link)
    {
        // Taken away before it ended: nothing else would move the sequence on.
        waiting_visual = nullptr;
        waiting_link = nullptr;
        // Unlinked before advance, which can run the next stage at once and carry the sequence to
        // its end.
        Orvane::Reference::unlink(other);
        advance();
        return;
    }
    Orvane::Reference::unlink(other);
}
} // namespace Murkhollow
