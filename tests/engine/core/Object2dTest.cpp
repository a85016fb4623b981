/*
 * Checks the state an Object2d keeps about its place on screen: rotation, size, scale, flip bits
 * and the bounds derived from them. Setters are called and the stored fields or getters read back,
 * with no graphics device involved. For the debug outline a recording batch stands in the drawing
 * path and copies each vertex list at flush time, so the drawn lines can be compared point by
 * point.
 */
#include "engine/core/Object2d.h"
#include "engine/graphics/LineManager.h"
#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/PrimitiveVertexList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Orvane;

namespace
{
// Keeps what each flushed list held, since the batch empties its lists when flushing.
class RecordingBatch : public PrimitiveBatch
{
public:
    struct Line
    {
        int primitive_type;
        std::vector<PrimitiveVertex> vertices;
    };

    // The list is still empty when begin returns and is filled by the caller later, so just its
    // pointer is kept here and the copying waits for flush.
    PrimitiveVertexList* begin(int primitive_type, Texture* texture) override
    {
        PrimitiveVertexList* list = PrimitiveBatch::begin(primitive_type, texture);
        open.push_back(list);
        return list;
    }
    void flush() override
    {
        // The copy has to come before the base class flushes. The pointers are dropped as well, or
        // the next flush would record the same lists again.
        for (PrimitiveVertexList* list : open)
            lines.push_back({list->primitive_type, std::vector<PrimitiveVertex>(list->vertices,
                                                                                list->vertices + list->vertex_count)});
        open.clear();
        PrimitiveBatch::flush();
    }

    // Borrowed from the base batch; this class must not delete them.
    std::vector<PrimitiveVertexList*> open;
    std::vector<Line> lines;
};
}

TEST(Object2d, SetRotationDegreesWrapsIntoOneTurn)
{
    struct Case
    {
        float degrees;
        // A negative value means that no exact angle is expected and only the range is checked.
        double expected_degrees;
    };
    // At 1e30 neighbouring floats lie much further apart than 360, so subtracting a turn changes
    // nothing and a loop doing only that would never end.
    const Case CASES[] = {
        {720.0f, 0.0},      // 720 -> 360 by subtraction, and 360 becomes 0
        {360.0f, 0.0},
        {-90.0f, 270.0},
        {360.5f, 0.5},
        {-720.0f, 0.0},     // -720 -> 0 by addition; 0 is not below 0
        {-1e-10f, 0.0},     // adding 360 rounds to exactly 360, which becomes 0
        {45.0f, 45.0},
        {1e30f, -1.0},      // far out: any angle in one turn, as long as it returns
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.degrees);
        Object2d object;
        object.set_rotation_degrees(c.degrees);
        EXPECT_GE(object.rotation, 0.0f);
        // The upper limit is excluded: a full turn must be stored as 0.
        EXPECT_LT(object.rotation, static_cast<float>(2 * M_PI));
        if (c.expected_degrees >= 0)
        {
            EXPECT_FLOAT_EQ(object.rotation, static_cast<float>(c.expected_degrees * M_PI / 180.0));
        }
    }
}

TEST(Object2d, SetRotationDegreesIgnoresNonFiniteAngles)
{
    Object2d object;
    // Neither value can be wrapped into a turn, so the call must leave the initial rotation of 0
    // alone.
    object.set_rotation_degrees(std::numeric_limits<float>::infinity());
    EXPECT_EQ(object.rotation, 0.0f);
    object.set_rotation_degrees(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(object.rotation, 0.0f);
}

TEST(Object2d, SettingOneSideResetsOnlyThatScale)
{
    Object2d object;
    object.size = Vector2<float>(10, 10);
    object.set_scale(2, 3);
    // The given width is the final one on screen, so the x scale goes back to 1. The height keeps
    // its scale: 10 * 3 = 30.
    object.set_width(100);
    EXPECT_EQ(object.get_scale(), Vector2<float>(1, 3));
    EXPECT_EQ(object.get_width(), 100);
    EXPECT_EQ(object.get_height(), 30);
    object.set_size(4, 5);
    EXPECT_EQ(object.get_scale(), Vector2<float>(1, 1));
    // The factors multiply the current scale of (1, 1), turning 4 by 5 into 8 by 2.5.
    object.scale_by(Vector2<float>(2, 0.5f));
    EXPECT_EQ(object.get_scaled_size(), Vector2<float>(8, 2.5f));
}

TEST(Object2d, BoundsScaleAroundTheOriginAndIgnoreRotation)
{
    Object2d object;
    object.position = Vector2<float>(100, 50);
    object.origin = Vector2<float>(8, 8);
    object.size = Vector2<float>(16, 16);
    object.set_scale(2.0f);
    object.rotation = 1.0f;
    // The origin is scaled along with the size: 100 - 8 * 2 = 84 and 50 - 8 * 2 = 34, with sides
    // of 16 * 2 = 32. The rotation of 1 is set to show that it has no influence.
    EXPECT_EQ(object.get_bounds(), Rectangle<float>(84, 34, 32, 32));
    EXPECT_TRUE(object.contains(84, 34));
    // The far corner, 84 + 32 and 34 + 32, still counts as inside.
    EXPECT_TRUE(object.contains(Vector2<float>(116, 66)));
    EXPECT_FALSE(object.contains(116.5f, 50));
}

TEST(Object2d, FlipsKeepTheOtherBits)
{
    Object2d object;
    EXPECT_EQ(object.name, "Unnamed Object");
    object.set_flip_x(true);
    object.set_flip_y(true);
    // Bit 1 is set from construction, 2 is the x flip and 4 the y flip. Clearing the x flip must
    // take away 2 alone and leave 5.
    EXPECT_EQ(object.flags, 1 | 2 | 4);
    object.set_flip_x(false);
    EXPECT_FALSE(object.is_flipped_x());
    EXPECT_TRUE(object.is_flipped_y());
    EXPECT_EQ(object.flags, 1 | 4);
}

TEST(Object2d, DebugBoundsOutlineTheBoundsInWhiteAtTheObjectsDepth)
{
    Object2d object;
    object.position = Vector2<float>(100, 50);
    object.origin = Vector2<float>(8, 8);
    object.size = Vector2<float>(16, 16);
    object.set_scale(2.0f);
    object.depth = 0.25f;

    object.draw_debug_bounds();             // no line manager yet: nothing happens

    // Nothing is passed to the object; it is enough that the batch and the line manager exist when
    // it draws.
    RecordingBatch batch;
    LineManager lines;
    object.draw_debug_bounds();
    // The first corner is repeated at the end, so that side i always runs from point i to point i
    // + 1 and the fourth closes the outline.
    const float expected[5][2] = {{84, 34}, {116, 34}, {116, 66}, {84, 66}, {84, 34}};
    // The recording fills only in flush, which the test does not call, so drawing the outline has
    // to flush by itself.
    ASSERT_EQ(batch.lines.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const RecordingBatch::Line& line = batch.lines[i];
        EXPECT_EQ(line.primitive_type, 2);  // lines
        ASSERT_EQ(line.vertices.size(), 2u);
        EXPECT_EQ(line.vertices[0].x, expected[i][0]);
        EXPECT_EQ(line.vertices[0].y, expected[i][1]);
        EXPECT_EQ(line.vertices[1].x, expected[i + 1][0]);
        EXPECT_EQ(line.vertices[1].y, expected[i + 1][1]);
        EXPECT_EQ(line.vertices[0].z, 0.25f);
        EXPECT_EQ(line.vertices[1].z, 0.25f);
        EXPECT_EQ(line.vertices[0].color, 0xFFFFFFFFu);
    }
}
