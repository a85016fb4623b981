#pragma once
#include "engine/core/TimeSpan.h"

namespace Orvane
{
// The clock handed to every update: this frame's elapsed time and the running total since the clock last
// restarted (the application restarts it when the window regains the focus).
class GameTime
{
public:
    GameTime() = default;
    GameTime(TimeSpan elapsed, TimeSpan total) : elapsed(elapsed), total(total) {}
    virtual ~GameTime() = default;

    TimeSpan get_elapsed() const { return elapsed; }
    TimeSpan get_total() const { return total; }

    TimeSpan elapsed;
    TimeSpan total;
};
} // namespace Orvane
