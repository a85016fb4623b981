/*
 * Builds durations from ticks and adds to them by returning new values.
 */
#include "engine/core/TimeSpan.h"

namespace Orvane
{
TimeSpan TimeSpan::from_ticks(int64_t ticks)
{
    // Scaled in double, then narrowed: 25000 ticks give 2.5 ms.
    return TimeSpan(static_cast<float>(static_cast<double>(ticks) * 0.0001));
}

TimeSpan TimeSpan::operator+(int more_milliseconds) const
{
    return TimeSpan(milliseconds + static_cast<float>(more_milliseconds));
}
} // namespace Orvane
