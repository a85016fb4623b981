#include "game/world/TurnDependent.h"

namespace Murkhollow
{
TurnDependent::TurnDependent() = default;

TurnDependent::~TurnDependent() = default;

int TurnDependent::turn_state()
{
    return TURN_DONE;
}

void TurnDependent::set_turn_counter(int n)
{
    counting = true;
    turns_left = n;
}

void TurnDependent::take_turn()
{
}

void TurnDependent::end_turn()
{
    if (!counting)
        return;
    // Written without the subtraction so that a counter started at the lowest int cannot overflow.
    turns_left = turns_left > 0 ? turns_left - 1 : 0;
}
} // namespace Murkhollow
