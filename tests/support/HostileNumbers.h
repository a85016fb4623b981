#pragma once
// Numbers a damaged or hostile content file, settings file or save can hold where the game reads a float. Each must
// end as 0 (NaN) or at an end of the int range wherever it is turned into an int, never in an undefined conversion:
// the sanitizer build checks the conversions themselves.
#include <climits>
#include <limits>

namespace TestSupport
{
struct HostileNumber
{
    const char* name;
    float value;
    int saturated; // what the conversion of the value alone gives
};

inline const HostileNumber HOSTILE_NUMBERS[] = {
    {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
    {"+inf", std::numeric_limits<float>::infinity(), INT_MAX},
    {"-inf", -std::numeric_limits<float>::infinity(), INT_MIN},
    {"1e30", 1e30f, INT_MAX},
    {"-1e30", -1e30f, INT_MIN},
};
} // namespace TestSupport
