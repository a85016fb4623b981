#pragma once
#include <cstdint>

namespace Orvane
{
// A duration in milliseconds, held as a float so that frame times below one millisecond add up.
class TimeSpan
{
public:
    TimeSpan() = default;
    TimeSpan(int milliseconds) : milliseconds(static_cast<float>(milliseconds)) {}
    TimeSpan(float milliseconds) : milliseconds(milliseconds) {}
    virtual ~TimeSpan() = default;

    // From a count of 100-nanosecond ticks, the unit of the platform clocks.
    static TimeSpan from_ticks(int64_t ticks);

    TimeSpan operator+(int more_milliseconds) const;
    float get_milliseconds() const { return milliseconds; }

private:
    float milliseconds = 0.0f;
};
} // namespace Orvane
