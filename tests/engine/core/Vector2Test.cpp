/*
 * Checks Vector2's component-wise operators and lerp on float and int vectors; the float results
 * are exactly representable, so plain equality suffices.
 */
#include "engine/core/Vector2.h"

#include <gtest/gtest.h>

using namespace Orvane;

TEST(Vector2, Arithmetic)
{
    const Vector2<float> a(3, -4);
    const Vector2<float> b(1, 2);
    EXPECT_EQ(a + b, Vector2<float>(4, -2));
    EXPECT_EQ(a - b, Vector2<float>(2, -6));
    EXPECT_EQ(-a, Vector2<float>(-3, 4));
    EXPECT_EQ(a * b, Vector2<float>(3, -8));
    EXPECT_EQ(a * 2.0f, Vector2<float>(6, -8));
    EXPECT_EQ(a / 2.0f, Vector2<float>(1.5f, -2));
    EXPECT_EQ(Vector2<float>::lerp(a, b, 0.25f), Vector2<float>(2.5f, -2.5f));
    EXPECT_EQ(Vector2<int>(2, 3) + Vector2<int>(1, -1), Vector2<int>(3, 2));
    EXPECT_FALSE(Vector2<int>(2, 3) == Vector2<int>(3, 2));
    // The products 3.5 and -2.5 lose their fraction toward zero; flooring would give -3 for y.
    EXPECT_EQ(Vector2<int>(7, -5) * 0.5f, Vector2<int>(3, -2));
    EXPECT_EQ(Vector2<int>(7, -5) * 2, Vector2<int>(14, -10));
}
