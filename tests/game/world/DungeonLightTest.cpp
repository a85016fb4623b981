/*
 * Drives a light through frame times in milliseconds and compares its public radius with values
 * worked out by hand. One helper builds the light for both cases, one with a pulse set and one
 * without.
 */
#include "game/world/DungeonLight.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
DungeonLight make_light(float radius)
{
    return DungeonLight(nullptr, Vector2<float>(10.0f, 20.0f), Orvane::Color(255, 200, 100), radius, 10.0f, nullptr);
}

TEST(DungeonLightTest, APulseRisesToItsMaximumAndFallsBackInEqualHalves)
{
    DungeonLight light = make_light(300.0f);
    // The built radius of 300 lies outside the pulse range, yet 750 ms later 175 is expected: the
    // pulse starts at its minimum, so 170 + 10 * 750 / 1500 = 175.
    light.set_pulse(1500.0f, 170.0f, 180.0f);
    struct Step
    {
        float elapsed_ms; // this frame
        float radius;     // after it
    };
    const Step STEPS[] = {
        {750.0f, 175.0f}, {750.0f, 180.0f}, // up in the first 1500 ms
        {300.0f, 178.0f}, {1200.0f, 170.0f}, // down in the next 1500
        {150.0f, 171.0f},                    // and up again
    };
    float total = 0.0f;
    for (const Step& step : STEPS)
    {
        float elapsed = step.elapsed_ms;
        light.update(elapsed);
        total += step.elapsed_ms;
        EXPECT_NEAR(light.radius, step.radius, 1e-3f) << "after " << total << " ms";
    }
}

TEST(DungeonLightTest, WithoutAPulseTheRadiusStaysAndTheDefaultsSpreadTwentyEachWay)
{
    DungeonLight light = make_light(100.0f);
    EXPECT_FALSE(light.pulsing);
    EXPECT_FLOAT_EQ(light.pulse_min, 80.0f);
    EXPECT_FLOAT_EQ(light.pulse_max, 120.0f);
    float elapsed = 500.0f;
    light.update(elapsed);
    EXPECT_FLOAT_EQ(light.radius, 100.0f);
}
} // namespace
