// The enemy's turns: whether it wants to act, what it does when it may, and what follows its arrival on a tile.
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "game/data/TextFormatter.h"
#include "game/rules/Ability.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Enemy.h"
#include "game/rules/Equipment.h"
#include "game/rules/Item.h"
#include "game/rules/RunEvents.h"
#include "game/rules/TurnHandler.h"
#include "game/rules/Weapon.h"
#include "game/world/CharacterIndications.h"
#include "game/world/Floor.h"
#include "game/world/Hazard.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
// Straight-line distance in tiles, so offsets of 3 and 4 give 5. The range checks below use it,
// while adjacency goes by is_neighbour.
float tile_distance(const Orvane::Vector2<int>& a, const Orvane::Vector2<int>& b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// True only for the four tiles sharing an edge: a diagonal step sums to 2 and the same tile to 0,
// so neither counts.
bool is_neighbour(const Orvane::Vector2<int>& a, const Orvane::Vector2<int>& b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

// Ready, active, reachable from where the user stands and affordable.
bool usable_ability(const Enemy& user, const CharStats::LearnedAbility& learnt, bool adjacent)
{
    const Ability* ability = learnt.ability;
    if (ability == nullptr || ability->kind == AbilityKind_Passive || !user.is_ability_ready(ability))
        return false;
    const auto* active = dynamic_cast<const Ability_Active*>(ability);
    if (active == nullptr)
        return false;
    // A target that is not adjacent leaves only abilities that can be cast at a distance, or those
    // cast on the user itself.
    if (!adjacent && !active->cast_distant && active->cast_rule != CastRule_Self)
        return false;
    // Mana exactly equal to the cost is enough.
    return active->mana_cost <= user.current_mana;
}

void hand_turn_on()
{
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->next_actor();
}
} // namespace

bool Enemy::has_ranged_weapon() const
{
    if (equipment == nullptr)
        return false;
    // An empty weapon slot gives null, and the cast passes null through, so an unarmed enemy
    // counts as not ranged.
    const auto* weapon = dynamic_cast<const Weapon*>(equipment->get_slot(EquipmentSlot_Weapon));
    return weapon != nullptr && weapon->category == WeaponCategory_Ranged;
}

bool Enemy::own_tile_in_view() const
{
    return Floor::instance != nullptr && Floor::instance->is_tile_in_view(tile.x, tile.y);
}

// Rates what the enemy could do to the target from its present tile. It is more than a query: it
// rolls prefers_abilities, which try_ability reads later in the turn, so an extra call can change
// the choice between ability and weapon.
int Enemy::attack_readiness(GameObject* target)
{
    if (target == nullptr)
        return READY_NONE;
    const bool adjacent = is_neighbour(tile, target->tile);
    const bool in_view = own_tile_in_view();
    bool ranged = false;
    // An adjacent target never counts as ranged, even for an enemy with a ranged weapon; it ends
    // as READY_ADJACENT instead.
    if (!adjacent && in_view && has_ranged_weapon())
        ranged = tile_distance(tile, target->tile) <= RANGED_REACH;
    if (abilities.empty() && !adjacent && !ranged)
        return READY_NONE;
    if (!abilities.empty() && in_view)
    {
        for (const LearnedAbility& learnt : abilities)
        {
            if (!usable_ability(*this, learnt, adjacent))
                continue;
            // The ability range is exclusive, while RANGED_REACH above includes its limit.
            // try_ability repeats this test, so the two must stay in step.
            if (tile_distance(tile, target->tile) < ABILITY_RANGE)
            {
                // One roll is made for each usable ability in range until one succeeds, so more
                // usable abilities make a preference likelier. If all fail, the flag stays false
                // and the result falls to the weapon checks below.
                prefers_abilities = Orvane::random_chance(ABILITY_PREFERENCE);
                if (prefers_abilities)
                    return READY_ABILITY;
            }
        }
    }
    if (ranged)
        return READY_RANGED;
    return adjacent ? READY_ADJACENT : READY_NONE;
}

// Decides what the enemy wants this turn without doing it. It also ages the memory of the target,
// so each call on a waking enemy costs one remembered turn.
int Enemy::turn_state()
{
    // This comes before the countdown, so a sleeping enemy does not forget where it saw its
    // target.
    if (is_asleep())
        return TURN_DONE;
    if (memory_left > 0)
        --memory_left;
    if (current_hp <= 0 || wait_ms > 0.0f)
        return TURN_DONE;
    GameObject* target = get_target();
    // The readiness test stands before can_fight, so the preference roll happens even for an enemy
    // that cannot fight.
    if (target != nullptr && attack_readiness(target) != READY_NONE && can_fight())
        return TURN_WANTS_TO_ACT;
    if (!can_move() || target == nullptr)
        return TURN_DONE;
    if (can_see(target->tile.x, target->tile.y))
    {
        // Seeing the target refreshes both tile and memory. With memory_turns at 3, later calls
        // without sight lower it to 2, 1 and 0, so the enemy pursues for two of them and gives up
        // on the third.
        last_seen_tile = target->tile;
        memory_left = memory_turns;
        return TURN_ACTS;
    }
    // A negative x means that no tile is remembered.
    if (get_stat(Stat_SightRadius) > 0 && memory_left > 0 && last_seen_tile.x >= 0)
        return TURN_ACTS;
    return TURN_DONE;
}

void Enemy::take_turn()
{
    act();
}

// Counts down and, at zero, destroys one unit of the item stolen last. A countdown of 3 passes two
// calls and destroys on the third. The caller must make sure that stolen_items is not empty,
// because back() is read unchecked.
void Enemy::destroy_stolen_item()
{
    --destroy_countdown;
    if (destroy_countdown > 0)
        return;
    Item* item = stolen_items.back();
    // Copied now because the floating text needs the label after the item may have been released.
    const std::string item_label = item->label;
    bool leaves = true;
    if (item->stackable)
    {
        int taken = 0;
        item->take_from_stack(1, &taken);
        // A stack loses one unit at a time and stays in the list until none is left; other items
        // leave at once.
        leaves = item->stack_count <= 0;
    }
    if (leaves)
    {
        stolen_items.pop_back();
        item->release();
    }
    RunEvents::get().show_floating_text(Indication_Damage, this, fill_text(TextId_Destroyed, {item_label}),
                                        INDICATION_MS);
    destroy_countdown = Orvane::random_int(1, 5);
}

bool Enemy::try_ability(GameObject* target, bool adjacent, bool in_reach)
{
    if (abilities.empty() || !own_tile_in_view() || CombatHandler::instance == nullptr)
        return false;
    std::vector<Ability_Active*> candidates;
    for (const LearnedAbility& learnt : abilities)
    {
        // usable_ability has already proved this cast succeeds, so no null enters the list.
        if (usable_ability(*this, learnt, adjacent) && tile_distance(tile, target->tile) < ABILITY_RANGE)
            candidates.push_back(dynamic_cast<Ability_Active*>(learnt.ability));
    }
    // With a weapon attack possible, the earlier roll decides between weapon and ability. Out of
    // reach the roll is ignored, since an ability is the only way to strike. The empty check also
    // keeps the random index below from having an upper bound of -1.
    if (candidates.empty() || (in_reach && !prefers_abilities))
        return false;
    face_object(target);
    Ability_Active* chosen = candidates[static_cast<size_t>(
        Orvane::random_int(0, static_cast<int>(candidates.size()) - 1))];
    const Orvane::Vector2<int> aim = chosen->cast_rule == CastRule_Self ? tile : target->tile;
    // Stays false for an ability that is neither an attack nor a Spell, or when the handler
    // refuses; act then goes on to the weapon or to walking.
    bool started = false;
    if (chosen->kind == AbilityKind_Attack)
        started = CombatHandler::instance->start_ability_attack(chosen, this, aim.x, aim.y);
    else if (auto* spell = dynamic_cast<Spell*>(chosen))
        started = CombatHandler::instance->start_spell(spell, this, aim.x, aim.y);
    if (started)
        RunEvents::get().show_floating_text(Indication_Ability, this, chosen->get_label(), INDICATION_MS);
    return started;
}

// Asks the floor for two candidate tiles and takes the one nearer the target, the in-line tile on
// a tie. With distances 3 in line and 4 otherwise, an enemy 5 away takes the in-line tile. On
// false, `out` is not written.
bool Enemy::choose_destination(const Orvane::Vector2<int>& target_tile, Orvane::Vector2<int>& out)
{
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return false;
    const float d0 = tile_distance(tile, target_tile);
    const Orvane::Vector2<int> a = floor->nearest_walkable_in_line(tile, target_tile.x, target_tile.y, params);
    const Orvane::Vector2<int> b = floor->nearest_walkable(tile, target_tile.x, target_tile.y, params);
    const float da = tile_distance(a, target_tile);
    const float db = tile_distance(b, target_tile);
    if (da > db)
        out = b;
    else if (da == db)
        out = a;
    else if (d0 > da)
        out = a;
    else if (d0 > db)
        out = b;
    else
        return false;
    return true;
}

// Tries an ability, then the weapon, then a walk. Each started action returns at once without
// calling hand_turn_on; paths that start nothing must reach it, or the next actor would not be
// called.
void Enemy::act()
{
    if (current_hp <= 0 || wait_ms > 0.0f || is_asleep())
    {
        hand_turn_on();
        return;
    }
    // Destroying loot does not use up the turn; the enemy still fights or walks afterwards.
    if (!stolen_items.empty())
        destroy_stolen_item();

    GameObject* target = get_target();
    if (target != nullptr && can_fight())
    {
        const bool adjacent = is_neighbour(tile, target->tile);
        const bool in_reach = adjacent || (own_tile_in_view() && has_ranged_weapon() &&
                                           tile_distance(tile, target->tile) <= RANGED_REACH);
        if (try_ability(target, adjacent, in_reach))
            return;
        if (in_reach && attack(target))
            return;
    }

    if (target != nullptr && can_move())
    {
        const Orvane::Vector2<int> target_tile = target->tile;
        Orvane::Vector2<int> destination;
        bool going = false;
        if (can_see(target_tile.x, target_tile.y))
        {
            // The introduction is spoken once, the first time the enemy gets here with its target
            // in sight.
            if (has_introduction && !intro_said)
            {
                intro_said = true;
                say_random(talk_key);
                restart_talk_timer();
            }
            going = choose_destination(target_tile, destination);
        }
        else if (get_stat(Stat_SightRadius) > 0 && memory_left > 0 && last_seen_tile.x >= 0 &&
                 Floor::instance != nullptr)
        {
            // Out of sight, the enemy heads for the remembered tile, not the target's real
            // position.
            destination = Floor::instance->nearest_walkable(tile, last_seen_tile.x, last_seen_tile.y, params);
            going = true;
        }
        if (going && move_to(destination.x, destination.y))
        {
            // The arrival ends the turn and gives the lock back.
            if (TurnHandler::instance != nullptr)
                TurnHandler::instance->yield_turn();
            return;
        }
    }
    hand_turn_on();
}

// The turn is ended and the lock released before `arrived` is looked at, so a walk that broke off
// does not hold up the others. Only a real arrival sets off a hazard on the tile.
void Enemy::on_move_finished(bool arrived)
{
    end_turn();
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->wait_turn->release();
    if (!arrived || Floor::instance == nullptr)
        return;
    if (auto* hazard = dynamic_cast<Hazard*>(Floor::instance->find_object_of_type(Object_Hazard, tile.x, tile.y)))
        hazard->trigger(this);
}
} // namespace Murkhollow
