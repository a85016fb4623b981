#pragma once
#include <cstdint>

namespace Murkhollow
{
// Whatever takes part in the turn loop: every floor object and a few rules objects. The turn handler asks
// turn_state, lets the participant take_turn and then calls end_turn. A timed participant starts its counter with
// set_turn_counter; end_turn then counts it down to 0 and leaves it there.
class TurnDependent
{
public:
    // Turn states answered by turn_state.
    static constexpr int TURN_DONE = 0;         // the loop moves on and ends this participant's turn
    static constexpr int TURN_WANTS_TO_ACT = 1; // acts unless a wait is pending
    static constexpr int TURN_ACTS = 2;

    TurnDependent();
    virtual ~TurnDependent();

    virtual int turn_state();
    virtual void set_turn_counter(int n);
    virtual void take_turn();
    // Counts turns_left down (not below 0) while counting; does nothing before set_turn_counter.
    virtual void end_turn();

    bool counting = false;
    // Meaningful only while counting.
    std::int32_t turns_left = 0;
};
} // namespace Murkhollow
