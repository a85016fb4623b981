#pragma once
#include "game/rules/StatusOperations.h"
#include "game/rules/VisualInformation.h"

namespace Murkhollow
{
class LiveObject;

// The definition of a named condition (poisoned, stunned, blessed ...) read from the status-effects file; one per
// entry, owned by the Database's status-effect table. On a creature an effect exists only as a stack record in
// its CharStats, which names the definition; the end of turn finds the definition again by that name.
// Its operations act on the creature that has the effect.
class StatusEffect : public VisualInformation, public StatusOperations
{
public:
    StatusEffect() = default;
    ~StatusEffect() override = default;

    // Adds a stack level, running the start list first; true. At max_stacked levels it only resets the first
    // counter and runs nothing; false. An effect the Database does not know is refused (false, logged): its stack
    // could not be run at the end of a turn.
    virtual bool apply(LiveObject* creature);
    // Takes the effect off the creature. A permanent effect also takes back the modifiers its start list added,
    // once per stack level; a timed effect's modifiers run out by their own turns. Nothing when not in force.
    virtual void remove(LiveObject* creature);
    // turns points at the creature's first counter of this effect: a turn operation with turns -1 lasts that long.
    virtual void run_turn_operations(LiveObject* creature, int* turns);
    // Runs the end list with turns 0: a modifier made there lasts until the owner's next end of turn.
    virtual void run_end_operations(LiveObject* creature);
    // One operation on the creature. turns (may be null, read as 0) stands in for an operation turns of -1.
    void run_operation(const StatusOperation* operation, LiveObject* creature, int* turns);

    // The status-effect part of a creature's end of turn, for each effect in force in list order while the
    // creature lives: a permanent effect runs its turn list; otherwise its first counter loses one turn, the turn
    // list runs while a counter is left (a spent counter is dropped for the next), and when the last counter is
    // spent the end list runs and the effect is taken off (the removed listeners and hook are told; the effect's
    // remove is not called). A stack whose name the Database does not know is dropped with a warning.
    static void run_end_of_turn(LiveObject* creature);

    // The most turns one stack level lasts. The content's longest effect lasts 60; a bound keeps a damaged save or
    // content file from making an effect last for ever (or a counter run below the smallest int).
    static constexpr int MAX_TURNS = 1000;
    // A counter as a creature may carry it: -1 (permanent) to MAX_TURNS; anything else is brought to the nearer end.
    static int bounded_counter(int counter);

    int max_stacked = 1;            // stack levels after which a new application only refreshes
    int turns = 1;                  // duration of one stack level
    bool permanent = false;         // no duration; its modifiers are permanent
    int cooldown = 0;               // read from the data and kept; no rule uses it
    bool restrict_movement = false; // the creature may not walk while it is in force
    bool restrict_combat = false;   // the creature may not attack while it is in force
    bool show_icon = true;          // shown in the HUD's active-effects row
};
} // namespace Murkhollow
