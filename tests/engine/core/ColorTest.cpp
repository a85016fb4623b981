#include "engine/core/Color.h"

#include <gtest/gtest.h>

using namespace Orvane;

TEST(Color, FromUnitFloatsRoundsHalfToEvenWithoutClamping)
{
    struct Case
    {
        float channel;
        int expected;
    };
    const Case CASES[] = {
        {0.5f, 128},    // 127.5 goes to the even neighbour
        {1.5f, 382},    // 382.5 too: rounding half away from zero would give 383
        {1.0f, 255},
        {0.0f, 0},
        {2.0f, 510},    // not clamped
        {-0.1f, -26},   // -25.5 goes to the even neighbour
        {0.25f, 64},    // 63.75: plain nearest
        {0.002f, 1},    // 0.51
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.channel);
        const Color color(c.channel, c.channel, c.channel, c.channel);
        EXPECT_EQ(color, Color(c.expected, c.expected, c.expected, c.expected));
    }
}

TEST(Color, ChannelsKeepTheirOwnValues)
{
    const Color from_floats(1.0f, 0.5f, 0.0f, 0.25f);
    EXPECT_EQ(from_floats, Color(255, 128, 0, 64));
    const Color from_ints(300, -5, 7, 0);   // stored as given
    EXPECT_EQ(from_ints.r, 300);
    EXPECT_EQ(from_ints.g, -5);
}

TEST(Color, LerpTruncatesTowardZero)
{
    const Color black(0, 0, 0, 0);
    const Color white(255, 255, 255, 255);
    EXPECT_EQ(Color::lerp(black, white, 0.999f), Color(254, 254, 254, 254));
    EXPECT_EQ(Color::lerp(black, white, 1.0f), white);
    EXPECT_EQ(Color::lerp(white, black, 0.5f), Color(127, 127, 127, 127));  // 127.5 truncated
    // Going down through zero truncates toward zero, not toward minus infinity.
    EXPECT_EQ(Color::lerp(Color(10, 0, 0, 0), Color(-10, 0, 0, 0), 0.99f).r, -9);
    // t is not clamped.
    EXPECT_EQ(Color::lerp(black, Color(100, 0, 0, 0), 2.0f).r, 200);
}
