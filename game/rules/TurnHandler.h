#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Reference.h"
#include "engine/core/Vector2.h"
#include "game/rules/EventChain.h"

#include <cstdint>
#include <vector>

namespace Orvane
{
class Camera2d;
}

namespace Murkhollow
{
class Floor;
class LiveObject;
class TurnDependent;

// The alternation of turns on the current floor: the hero acts, then every other creature in order, then the
// round ends and the floor's other turn-takers move. Polled every frame; it moves on only when nothing that
// holds one of its locks is still animating.
class TurnHandler : public Orvane::Reference
{
public:
    // A counted lock: whoever holds it calls its release callback once when done.
    class Turn
    {
    public:
        Turn() : release_callback(this, &Turn::release) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

        void release();
        bool is_held() const { return count > 0; }

        std::int32_t count = 0;
        cb::Callback0<void> on_zero;
        cb::Callback0<void> release_callback;
    };

    static TurnHandler* instance;

    TurnHandler();
    ~TurnHandler() override;
    TurnHandler(const TurnHandler&) = delete;
    TurnHandler& operator=(const TurnHandler&) = delete;

    // Removes a released creature; the index of the turn in progress keeps designating the same creature, or
    // the next one when the current creature itself went.
    void unlink(Orvane::Reference* other) override;

    void update();
    // A new floor: the hero first, then its enemies and pets column by column; the spawner and the NPCs take
    // their turns at the end of each round. Every lock and the automatic walk start cleared.
    void rebuild_from_floor(Floor* floor, LiveObject* the_hero);
    // The current floor with the in-game screen's hero.
    void rebuild_from_floor();
    void next_actor();
    void end_round();
    void end_other_turns();
    // Holds the action lock; the turn moves on when the last holder calls the returned callback.
    cb::Callback0<void> lock_action();
    // A creature that starts walking hands the turn on at once and is counted as still moving.
    void yield_turn();
    void add_actor(LiveObject* creature);
    // Links `reference` (the same object as `other`) so that its release removes it.
    void add_other(TurnDependent* other, Orvane::Reference* reference);
    bool is_auto_walking() const;
    // Nothing is under way: none of the three locks is held and no automatic walk goes on.
    bool is_idle() const;
    // Every walk ends at once: walkers stand on the tiles they claimed and hear only that the walk stopped, not
    // that a move finished; the walkers' lock and the automatic walk are cleared.
    void stop_all_walking();

    EventChain* event_chain = nullptr;
    Turn* action_turn = nullptr;
    Turn* wait_turn = nullptr;
    Turn* combat_turn = nullptr;
    std::vector<LiveObject*> actors; // the hero first
    std::int32_t current = 0;
    bool auto_walk = false;
    std::int32_t auto_walk_steps = 10;
    Orvane::Vector2<int> auto_walk_target;
    std::vector<TurnDependent*> others;
    std::int32_t others_current = 0;
    // The view whose surroundings take turns; without one every creature acts.
    Orvane::Camera2d* camera = nullptr;

    // Creatures this far outside the view lose their turns.
    static constexpr float VIEW_MARGIN = 128.0f;

private:
    void step_current();
    // One more step of the automatic walk, started by the in-game screen.
    void walk_hero_on();
    LiveObject* hero() const { return actors.empty() ? nullptr : actors.front(); }
};
} // namespace Murkhollow
