/*
 * Decides what the hero's companion does on its turn, on top of the waiting, memory and fighting
 * it inherits. turn_state picks a target through get_target and reports whether there is something
 * to do; act picks the target anew and attacks, walks or passes the turn on. last_seen_tile and
 * memory_left, refreshed by turn_state while the target is visible, let the pet keep walking for
 * some turns towards a place it no longer sees.
 */
#include "game/rules/Pet.h"

#include "engine/core/Random.h"
#include "game/rules/Hero.h"
#include "game/rules/Run.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"
#include "game/world/Tile.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
// Squared: the choices below only compare distances, and whole numbers compare ties exactly.
long long distance_squared(const Orvane::Vector2<int>& a, const Orvane::Vector2<int>& b)
{
    // Widened before subtracting, so neither the difference nor its square is worked out in int.
    const long long dx = static_cast<long long>(a.x) - b.x;
    const long long dy = static_cast<long long>(a.y) - b.y;
    return dx * dx + dy * dy;
}

bool is_enemy(const LiveObject* creature)
{
    return creature != nullptr && creature->get_kind() == Creature_Enemy;
}

LiveObject* the_hero()
{
    return Run::current_hero();
}
} // namespace

Pet::Pet(const std::string& entity_name) : Enemy(entity_name)
{
    // The kind replaces the one set by the enemy part. is_enemy compares kinds, so pets do not
    // pick each other as targets.
    kind = Creature_Pet;
    wake_up();
    periodic_talk = false;
}

bool Pet::is_neighbour(const GameObject* other) const
{
    // A squared distance of 1 means the four straight neighbours; a diagonal one gives 1 + 1 = 2
    // and does not count.
    return other != nullptr && distance_squared(tile, other->get_tile_position()) == 1;
}

LiveObject* Pet::get_target() const
{
    Floor* floor = Floor::instance;
    // (-1, -1) stands for no remembered tile. The tile may also be one where the hero was seen,
    // which is why its occupant is checked to be an enemy.
    if (floor != nullptr && last_seen_tile != Orvane::Vector2<int>(-1, -1))
    {
        auto* seen =
            dynamic_cast<LiveObject*>(floor->get_object_at(last_seen_tile.x, last_seen_tile.y, false, nullptr));
        if (is_enemy(seen))
            return seen;
    }
    if (LiveObject* enemy = nearest_enemy_in_sight())
        return enemy;
    LiveObject* hero = the_hero();
    if (hero == nullptr || is_neighbour(hero))
        return nullptr;
    return hero;
}

LiveObject* Pet::nearest_enemy_in_sight() const
{
    Floor* floor = Floor::instance;
    const int radius = get_stat(Stat_SightRadius);
    if (floor == nullptr || radius <= 0)
        return nullptr;
    const int width = floor->grid_size.x;
    const int height = floor->grid_size.y;
    LiveObject* found = nullptr;
    // The radius itself is excluded: a sight radius of 5 searches rings 1 to 4. The search stops
    // after the first ring that holds an enemy.
    for (int r = 1; r < radius && r < width && found == nullptr; ++r)
    {
        const int x_first = std::max(0, tile.x - r);
        const int x_last = std::min(width - 1, tile.x + r);
        const int y_first = std::max(0, tile.y - r);
        const int y_last = std::min(height - 1, tile.y + r);
        for (int x = x_first; x <= x_last; ++x)
        {
            // At the floor's edge the clipped first or last column counts as part of the ring, so
            // some tiles of inner rings are looked at again; those are already known to hold no
            // enemy.
            const bool edge_column = x == x_first || x == x_last;
            for (int y = y_first; y <= y_last; ++y)
            {
                if (!edge_column && y != y_first && y != y_last)
                    continue;
                const Tile* on = floor->get_tile(x, y);
                auto* creature = on != nullptr ? dynamic_cast<LiveObject*>(on->occupant) : nullptr;
                if (!is_enemy(creature))
                    continue;
                // Each later enemy on the ring replaces the earlier choice half the time: two are
                // equally likely, while three get 1/4, 1/4 and 1/2 in scan order.
                if (found == nullptr || Orvane::random_chance(0.5f))
                    found = creature;
            }
        }
    }
    if (found == nullptr)
        return nullptr;
    const Orvane::Vector2<int> at = found->get_tile_position();
    // Sight is tested for the chosen enemy alone. If it is hidden, the search yields nothing and
    // get_target turns to the hero.
    return floor->has_line_of_sight(tile.x, tile.y, at.x, at.y, radius) ? found : nullptr;
}

int Pet::turn_state()
{
    if (is_asleep())
        return TURN_DONE;
    // Memory fades by one on each waking call, before the checks below, so waiting turns use it up
    // too.
    if (memory_left > 0)
        --memory_left;
    if (current_hp <= 0 || wait_ms > 0.0f)
        return TURN_DONE;
    LiveObject* target = get_target();
    if (is_enemy(target) && is_neighbour(target) && can_fight())
        return TURN_WANTS_TO_ACT;
    if (!can_move() || target == nullptr)
        return TURN_DONE;
    if (!is_enemy(target) && target->get_kind() != Creature_Hero)
        return TURN_DONE;
    const Orvane::Vector2<int> at = target->get_tile_position();
    if (can_see(at.x, at.y))
    {
        // Seeing the target again restores the full memory, which act relies on when
        // choose_destination later finds the target hidden.
        last_seen_tile = at;
        memory_left = memory_turns;
        return TURN_ACTS;
    }
    if (memory_left > 0 && last_seen_tile != Orvane::Vector2<int>(-1, -1))
        return TURN_ACTS;
    return TURN_DONE;
}

bool Pet::choose_destination(LiveObject* target, Orvane::Vector2<int>& destination)
{
    Floor* floor = Floor::instance;
    if (floor == nullptr)
        return false;
    const Orvane::Vector2<int> at = target->get_tile_position();
    if (can_see(at.x, at.y))
    {
        Orvane::Vector2<int> in_line;
        Orvane::Vector2<int> nearest;
        if (is_enemy(target))
        {
            in_line = floor->nearest_walkable_in_line(tile, at.x, at.y, params);
            nearest = floor->nearest_walkable(tile, at.x, at.y, params);
        }
        else
        {
            // Both candidates are the same tile for the hero, so the comparison below ends in a
            // tie and takes it, even when it is no closer than the pet's own tile.
            in_line = nearest = floor->nearest_walkable_off_line(tile, at.x, at.y);
        }
        const long long d0 = distance_squared(tile, at);
        const long long d_in_line = distance_squared(in_line, at);
        const long long d_nearest = distance_squared(nearest, at);
        // The candidate closer to the target wins. With squared distances of 9 in line and 4 for
        // the nearest, the pet takes the nearest; at 4 each it takes the one in line.
        if (d_in_line > d_nearest)
            destination = nearest;
        else if (d_in_line == d_nearest || d_in_line < d0)
            destination = in_line;
        else if (d_nearest < d0)
            destination = nearest;
        else
            return false;
        return true;
    }
    if (memory_left > 0 && last_seen_tile != Orvane::Vector2<int>(-1, -1))
    {
        destination = floor->nearest_walkable(tile, last_seen_tile.x, last_seen_tile.y, params);
        return true;
    }
    return false;
}

void Pet::act()
{
    // A dead, waiting or sleeping pet gets no target and falls through to next_actor, so the turn
    // does not stop at it.
    LiveObject* target = current_hp > 0 && wait_ms <= 0.0f && !is_asleep() ? get_target() : nullptr;
    if (target != nullptr)
    {
        // An attack that returns false does not end the turn; the pet still tries to walk.
        if (is_enemy(target) && is_neighbour(target) && can_fight() && attack(target))
            return;
        Orvane::Vector2<int> destination;
        if (can_move() && choose_destination(target, destination) && move_to(destination.x, destination.y))
        {
            // The arrival ends the turn.
            if (TurnHandler::instance != nullptr)
                TurnHandler::instance->yield_turn();
            return;
        }
    }
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->next_actor();
}

void Pet::draw()
{
    // Set before the first drawing: the creature's own drawing would otherwise anchor icons shown from the start
    // (the alert of a pet woken at construction) at its lower default height for good.
    if (current_hp > 0 && tip_offset == Orvane::Vector2<float>(-1.0f, -1.0f))
        tip_offset = sprite_offset - Orvane::Vector2<float>(0.0f, get_height() + ICON_RISE);
    Enemy::draw();
}
} // namespace Murkhollow
