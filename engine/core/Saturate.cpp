#include "engine/core/Saturate.h"

#include <climits>
#include <cmath>

namespace Orvane
{
int saturate_to_int(double value)
{
    if (std::isnan(value))
        return 0;
    // Both ends are exact doubles, so every value strictly between them truncates to an int.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}
} // namespace Orvane
