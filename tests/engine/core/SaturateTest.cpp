/*
 * Runs saturate_to_int over a table of doubles and compares each result with the int beside it:
 * truncation, both ends of the int range, infinities and NaN.
 */
#include "engine/core/Saturate.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

using namespace Orvane;

TEST(Saturate, TruncatesInsideTheRangeStopsAtItsEndsAndTakesNaNAsZero)
{
    constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
    constexpr double INFINITE = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        double value;
        int expected;
    };
    // A double has room for a fraction beside a 31-bit whole number, so 2147483646.9 stays below
    // INT_MAX and truncates to 2147483646.
    const Case CASES[] = {
        {"a fraction goes toward zero", 2.9, 2},
        {"below zero as well", -2.9, -2},
        {"minus zero", -0.0, 0},
        {"NaN", NOT_A_NUMBER, 0},
        {"+inf", INFINITE, INT_MAX},
        {"-inf", -INFINITE, INT_MIN},
        {"1e30", 1e30, INT_MAX},
        {"-1e30", -1e30, INT_MIN},
        {"the largest int", 2147483647.0, INT_MAX},
        {"just below it", 2147483646.9, 2147483646},
        {"just past it", 2147483647.5, INT_MAX},
        {"the smallest int", -2147483648.0, INT_MIN},
        {"just above it", -2147483647.9, -2147483647},
        {"just past it", -2147483648.5, INT_MIN},
        {"a float past the range", static_cast<double>(3e9f), INT_MAX},
    };
    for (const Case& c : CASES)
    {
        // Adds the row's text to a failure message, as the rows share one expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saturate_to_int(c.value), c.expected);
    }
}
