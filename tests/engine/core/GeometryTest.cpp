/*
 * Pins down the edge rules of the rectangle helpers with rectangles given as x, y, width and
 * height, y growing downwards. Overlap and point tests count a shared edge as a hit, while the
 * view test refuses contact on the view's left edge alone. Each rule is tried exactly on the edge
 * and slightly past it, so swapping < for <= in a helper makes a row fail.
 */
#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

using namespace Orvane;

namespace
{
// Order matters for rectangle_in_view, where a is the object and b the view. The text in why names
// the failing row.
struct RectPair
{
    Rectangle<float> a;
    Rectangle<float> b;
    bool expected;
    const char* why;
};
}

TEST(Geometry, RectanglesIntersectCountsTouchingEdges)
{
    const Rectangle<float> base(0, 0, 10, 10);
    const RectPair CASES[] = {
        {base, {10, 0, 5, 5}, true, "touching on the right edge"},
        {base, {10.5f, 0, 5, 5}, false, "a gap to the right"},
        {base, {-5, 0, 5, 5}, true, "touching on the left edge"},
        {base, {0, 10, 5, 5}, true, "touching on the bottom edge"},
        {base, {0, -5.5f, 5, 5}, false, "a gap above"},
        {base, {2, 2, 3, 3}, true, "inside"},
        {base, {10, 10, 1, 1}, true, "corner to corner"},
    };
    for (const RectPair& c : CASES)
    {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(rectangles_intersect(c.a, c.b), c.expected);
        // The swapped call demands a symmetric result, which also covers the opposite side for
        // every row.
        EXPECT_EQ(rectangles_intersect(c.b, c.a), c.expected);
    }
}

TEST(Geometry, RectangleInViewIsStrictOnlyOnTheLeftEdge)
{
    // On the left, -10 + 10 = 0 equals the view's edge and is out, yet on the right x = 100 equals
    // 0 + 100 and is in.
    const Rectangle<float> view(0, 0, 100, 100);
    const RectPair CASES[] = {
        {{-10, 0, 10, 10}, view, false, "right edge on the view's left edge"},
        {{-10, 0, 10.5f, 10}, view, true, "overlapping the left edge"},
        {{100, 0, 10, 10}, view, true, "left edge on the view's right edge"},
        {{100.5f, 0, 10, 10}, view, false, "beyond the right edge"},
        {{0, -10, 10, 10}, view, true, "bottom edge on the view's top edge"},
        {{0, 100, 10, 10}, view, true, "top edge on the view's bottom edge"},
        {{0, 100.5f, 10, 10}, view, false, "below the view"},
        {{-50, -50, 300, 300}, view, true, "covering the view"},
    };
    for (const RectPair& c : CASES)
    {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(rectangle_in_view(c.a, c.b), c.expected);
    }
}

TEST(Geometry, RectangleContainsIncludesAllFourEdges)
{
    const Rectangle<float> rect(0, 0, 10, 10);
    struct Case
    {
        Vector2<float> point;
        bool expected;
    };
    const Case CASES[] = {
        {{0, 0}, true},   {{10, 10}, true}, {{10, 0}, true},   {{0, 10}, true},
        {{5, 5}, true},   {{10.01f, 5}, false}, {{5, -0.01f}, false}, {{-0.01f, 5}, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(rectangle_contains(rect, c.point), c.expected);
    }
    // The far edges are 2 + 4 = 6 and 3 + 5 = 8, so (6, 8) is still inside for whole numbers too,
    // and 7 is the first column outside.
    const Rectangle<int> tiles(2, 3, 4, 5);
    EXPECT_TRUE(rectangle_contains(tiles, Vector2<int>(6, 8)));
    EXPECT_TRUE(rectangle_contains(tiles, Vector2<int>(2, 3)));
    EXPECT_FALSE(rectangle_contains(tiles, Vector2<int>(7, 8)));
    EXPECT_FALSE(rectangle_contains(tiles, Vector2<int>(2, 2)));
}

TEST(Geometry, RectangleCornersAndCentre)
{
    // The odd height makes the centre fall on a half: 20 + 41 / 2 = 40.5, which integer division
    // would cut to 40.
    const Rectangle<float> rect(10, 20, 30, 41);
    EXPECT_EQ(rect.top_left(), Vector2<float>(10, 20));
    EXPECT_EQ(rect.top_right(), Vector2<float>(40, 20));
    EXPECT_EQ(rect.bottom_right(), Vector2<float>(40, 61));
    EXPECT_EQ(rect.bottom_left(), Vector2<float>(10, 61));
    EXPECT_EQ(rect.get_center(), Vector2<float>(25, 40.5f));
}
