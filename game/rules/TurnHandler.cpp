/*
 * Runs the rounds of the game: the hero acts at index 0 of the actor list, then the enemies and
 * pets follow. Three counted holds, for an action, for waiting and for combat, decide whether
 * update may go on; releasing the last action hold calls next_actor, which ends the current turn
 * and moves to another actor. When it was the hero's turn, end_round also runs the spawner, the
 * NPCs and the quests. rebuild_from_floor fills the lists for a floor, and the handler listens to
 * the objects in them so that unlink can take them out.
 */
#include "game/rules/TurnHandler.h"

#include "engine/graphics/Camera2d.h"
#include "game/data/GameStatistics.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/MonsterSpawner.h"
#include "game/rules/QuestManager.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/world/Floor.h"
#include "game/world/Tile.h"

#include <algorithm>

namespace Murkhollow
{
TurnHandler* TurnHandler::instance = nullptr;

void TurnHandler::Turn::release()
{
    // The counts are also set to 0 directly, so a release can arrive for a hold already wiped; it
    // must neither make the count negative nor call on_zero.
    if (count <= 0)
        return;
    --count;
    if (count == 0)
        on_zero();
}

TurnHandler::TurnHandler()
{
    name = "TurnHandler";
    event_chain = new EventChain();
    action_turn = new Turn();
    wait_turn = new Turn();
    combat_turn = new Turn();
    action_turn->on_zero = cb::Callback0<void>(this, &TurnHandler::next_actor);
    instance = this;
}

TurnHandler::~TurnHandler()
{
    for (LiveObject* actor : actors)
        actor->remove_listener(this);
    for (TurnDependent* other : others)
    {
        if (auto* reference = dynamic_cast<Orvane::Reference*>(other))
            reference->remove_listener(this);
    }
    delete action_turn;
    delete wait_turn;
    delete combat_turn;
    delete event_chain;
    // A newer handler may have registered itself since; its registration must stay.
    if (instance == this)
        instance = nullptr;
}

void TurnHandler::unlink(Orvane::Reference* other)
{
    for (std::size_t i = 0; i < actors.size(); ++i)
    {
        if (static_cast<Orvane::Reference*>(actors[i]) != other)
            continue;
        actors.erase(actors.begin() + static_cast<std::ptrdiff_t>(i));
        // Keeps current on the same actor: with current 3, removing index 1 moves that actor to 2.
        // Removing the current actor itself leaves the index on the one that followed.
        if (static_cast<std::int32_t>(i) < current)
            --current;
        break;
    }
    auto* participant = dynamic_cast<TurnDependent*>(other);
    for (std::size_t i = 0; participant != nullptr && i < others.size(); ++i)
    {
        if (others[i] != participant)
            continue;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        if (static_cast<std::int32_t>(i) < others_current)
            --others_current;
        break;
    }
    Reference::unlink(other);
}

void TurnHandler::step_current()
{
    ++current;
    if (current >= static_cast<std::int32_t>(actors.size()))
        current = 0;
}

void TurnHandler::update()
{
    if (action_turn->is_held())
        return;
    LiveObject* the_hero = hero();
    if (current == 0 && !wait_turn->is_held() && !combat_turn->is_held() && the_hero != nullptr)
    {
        // A hero who cannot move gives up the turn at once and any automatic walk with it;
        // next_actor moves current on, so the loop below can run in this same update.
        if (!the_hero->can_move())
        {
            auto_walk = false;
            next_actor();
        }
        else if (auto_walk)
        {
            // The step is counted before the walk is checked, so a count of 1 drops to 0 and ends
            // the walk without another step.
            --auto_walk_steps;
            if (!is_auto_walking())
                auto_walk = false;
            else
                walk_hero_on();
        }
    }
    if (combat_turn->is_held() || current == 0)
        return;

    while (current != 0)
    {
        if (action_turn->is_held())
            return;
        const auto count = static_cast<std::int32_t>(actors.size());
        // Covers an index left past the end by a removal. With the hero dead or absent nobody acts
        // and the index just runs round to 0.
        if (current < 0 || current >= count || the_hero == nullptr || the_hero->current_hp <= 0)
        {
            step_current();
            continue;
        }
        LiveObject* actor = actors[static_cast<std::size_t>(current)];
        if (actor->current_hp <= 0)
        {
            step_current();
            continue;
        }
        switch (actor->turn_state())
        {
        case TurnDependent::TURN_ACTS:
            // current stays put: the actor is asked for its state again until it reports being
            // done or a hold stops the loop.
            actor->take_turn();
            break;
        case TurnDependent::TURN_DONE:
            // Steps first so that a removal during end_turn skips nobody: if the actor at 2 goes,
            // current is already 3 and unlink brings it back to 2, where the next actor now
            // stands.
            step_current();
            actor->end_turn();
            break;
        case TurnDependent::TURN_WANTS_TO_ACT:
            if (wait_turn->is_held())
                return;
            actor->take_turn();
            break;
        default:
            // An unknown answer would spin here for ever; treat it as a turn without action.
            step_current();
            break;
        }
    }
}

void TurnHandler::walk_hero_on()
{
    // The screen arms a fresh walk of full length with every step it starts; a step of a walk already under way
    // keeps the count, or the walk would never run out of steps.
    const std::int32_t steps_left = auto_walk_steps;
    if (RunEvents::get().walk_hero_to(auto_walk_target.x, auto_walk_target.y))
        auto_walk_steps = steps_left;
}

void TurnHandler::next_actor()
{
    if (current >= 0 && current < static_cast<std::int32_t>(actors.size()))
        actors[static_cast<std::size_t>(current)]->end_turn();
    // Has to come before step_current, while current still tells that the hero was the one acting.
    if (current == 0)
        end_round();
    action_turn->count = 0;
    step_current();
    if (camera == nullptr)
        return;
    Orvane::Rectangle<float> view = camera->get_bounds();
    view = Orvane::Rectangle<float>(view.x - VIEW_MARGIN, view.y - VIEW_MARGIN, view.width + 2 * VIEW_MARGIN,
                                    view.height + 2 * VIEW_MARGIN);
    // Actors out of view are passed over without take_turn or end_turn; the search ends at index 0
    // at the latest.
    while (current != 0 && !view.contains(actors[static_cast<std::size_t>(current)]->position))
        step_current();
}

void TurnHandler::rebuild_from_floor(Floor* floor, LiveObject* the_hero)
{
    for (LiveObject* actor : actors)
        actor->remove_listener(this);
    for (TurnDependent* other : others)
    {
        if (auto* reference = dynamic_cast<Orvane::Reference*>(other))
            reference->remove_listener(this);
    }
    actors.clear();
    actors.reserve(200);
    others.clear();
    // Set directly rather than released, so that on_zero cannot run next_actor on the emptied
    // lists.
    action_turn->count = 0;
    wait_turn->count = 0;
    combat_turn->count = 0;
    current = 0;
    others_current = 0;
    auto_walk = false;
    // The hero goes in first because update and next_actor take index 0 for the hero's turn.
    if (the_hero != nullptr)
        add_actor(the_hero);
    if (floor == nullptr)
        return;
    if (floor->spawner != nullptr)
        add_other(floor->spawner, floor->spawner);
    for (const auto& column : floor->tiles)
    {
        for (const Tile* tile : column)
        {
            auto* creature = tile != nullptr ? dynamic_cast<LiveObject*>(tile->occupant) : nullptr;
            if (creature == nullptr || creature == the_hero)
                continue;
            switch (creature->get_kind())
            {
            case Creature_Enemy:
            case Creature_Pet:
                add_actor(creature);
                break;
            case Creature_NPC:
                add_other(creature, creature);
                break;
            default:
                break;
            }
        }
    }
}

void TurnHandler::rebuild_from_floor()
{
    LiveObject* the_hero = Run::current_hero();
    rebuild_from_floor(Floor::instance, the_hero);
}

void TurnHandler::end_round()
{
    RunEvents& events = RunEvents::get();
    events.count_statistic(GameCounter_Turns);
    end_other_turns();
    events.round_ended();
    if (QuestManager::instance != nullptr)
    {
        QuestManager::instance->take_turn();
        QuestManager::instance->end_turn();
    }
    LiveObject* the_hero = hero();
    if (the_hero != nullptr)
        events.update_interaction_hint(the_hero->get_tile_position());
}

void TurnHandler::end_other_turns()
{
    for (others_current = 0; others_current < static_cast<std::int32_t>(others.size()); ++others_current)
    {
        TurnDependent* other = others[static_cast<std::size_t>(others_current)];
        other->take_turn();
        // take_turn may have released it; unlink then moved the index back.
        if (others_current >= 0 && others_current < static_cast<std::int32_t>(others.size()) &&
            others[static_cast<std::size_t>(others_current)] == other)
            other->end_turn();
    }
}

cb::Callback0<void> TurnHandler::lock_action()
{
    // Holds add up: after two calls the first release leaves 1, and the second reaches 0 and runs
    // next_actor.
    ++action_turn->count;
    return action_turn->release_callback;
}

void TurnHandler::yield_turn()
{
    // Passes the turn on without end_turn; while the count is held, actors that answer
    // TURN_WANTS_TO_ACT have to wait.
    ++wait_turn->count;
    step_current();
}

void TurnHandler::add_actor(LiveObject* creature)
{
    creature->add_listener(this);
    actors.push_back(creature);
}

void TurnHandler::add_other(TurnDependent* other, Orvane::Reference* reference)
{
    reference->add_listener(this);
    others.push_back(other);
}

void TurnHandler::stop_all_walking()
{
    // Waits are dropped without a release; holds for an action or combat are left alone.
    wait_turn->count = 0;
    auto_walk = false;
    Floor* floor = Floor::instance;
    for (LiveObject* actor : actors)
    {
        if (!actor->is_walking())
            continue;
        actor->walk_state = WalkableObject::WALK_STATE_STANDING;
        if (floor != nullptr)
        {
            // Where a creature stands after any finished move, so the next glide starts from its feet.
            const Orvane::Vector2<int> at = actor->get_tile_position();
            actor->position = floor->tile_to_character_position(at.x, at.y);
            actor->depth = floor->creature_depth(at.y);
        }
        actor->on_walk_stopped();
    }
}

bool TurnHandler::is_idle() const
{
    const auto free = [](const Turn* turn) { return turn == nullptr || !turn->is_held(); };
    return free(action_turn) && free(wait_turn) && free(combat_turn) && !is_auto_walking();
}

bool TurnHandler::is_auto_walking() const
{
    LiveObject* the_hero = hero();
    // Reaching the target tile or running out of steps makes this false even while auto_walk is
    // still set.
    return auto_walk && auto_walk_steps > 0 && the_hero != nullptr && the_hero->get_tile_position() != auto_walk_target;
}
} // namespace Murkhollow
