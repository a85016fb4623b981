/*
 * Checks the debug drawing of a 2D light and the size of its sprite. The light draws through the
 * primitive batch, so a recording batch stands in for it and copies each vertex list just before
 * the base class flushes. The tests then compare the copied vertices, colour and depth with the
 * light's position and extent.
 */
#include "engine/graphics/Light2d.h"

#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/PrimitiveVertexList.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvane;

namespace
{
// Keeps what each flushed list held, since the batch empties its lists when flushing.
class LightRecordingBatch : public PrimitiveBatch
{
public:
    struct Drawn
    {
        int primitive_type;
        bool textured;
        std::vector<PrimitiveVertex> vertices;
    };

    // Lets the base class pick or create the list and only remembers the pointer; vertices are
    // added after this returns, so there is nothing to copy yet.
    PrimitiveVertexList* begin(int primitive_type, Texture* texture) override
    {
        PrimitiveVertexList* list = PrimitiveBatch::begin(primitive_type, texture);
        open.push_back(list);
        return list;
    }
    void flush() override
    {
        // The copy has to come before the base flush, and the remembered pointers are dropped so
        // that a later flush does not record the same lists twice.
        for (PrimitiveVertexList* list : open)
            drawn.push_back({list->primitive_type, list->texture != nullptr,
                             std::vector<PrimitiveVertex>(list->vertices, list->vertices + list->vertex_count)});
        open.clear();
        PrimitiveBatch::flush();
    }

    std::vector<PrimitiveVertexList*> open;
    std::vector<Drawn> drawn;
};

const uint32_t OPAQUE_YELLOW = 0xFF00FFFFu; // red, green, blue, alpha bytes in memory order
} // namespace

TEST(Light2d, OutlineIsAClosedYellowFanOfTheExtentWhateverTheLightsColour)
{
    // The light's draw() is given no batch, so this one must already exist when it is called.
    LightRecordingBatch batch;
    FakeTexture glow(128, 128);
    Light2d light(Vector2<float>(100, 100), Color(10, 20, 200, 90), 50.0f, 32.0f, &glow);
    light.depth = 0.3f;
    light.draw();

    ASSERT_EQ(batch.drawn.size(), 1u); // flushed by the draw itself
    const LightRecordingBatch::Drawn& fan = batch.drawn[0];
    EXPECT_EQ(fan.primitive_type, 7);
    EXPECT_FALSE(fan.textured);
    // The centre plus 21 rim points, 18 degrees apart: point i lies at (i - 1) * 18 degrees, so
    // point 6 is at 90 and point 21 is back at 360.
    ASSERT_EQ(fan.vertices.size(), 22u);
    struct Expected
    {
        int index;
        float x;
        float y;
    };
    const Expected POINTS[] = {
        {0, 100, 100},  // the centre
        {1, 132, 100},  // angle 0
        {6, 100, 132},  // a quarter turn, y down on screen
        {11, 68, 100},  // half a turn
        {21, 132, 100}, // the last repeats the first direction
    };
    for (const Expected& p : POINTS)
    {
        SCOPED_TRACE(p.index);
        EXPECT_NEAR(fan.vertices[p.index].x, p.x, 1e-4f);
        EXPECT_NEAR(fan.vertices[p.index].y, p.y, 1e-4f);
    }
    for (const PrimitiveVertex& vertex : fan.vertices)
    {
        EXPECT_EQ(vertex.color, OPAQUE_YELLOW);
        EXPECT_EQ(vertex.z, 0.3f);
    }
}

TEST(Light2d, SpriteQuadIsTheExtentAndOnlyTheOutlineFollowsALaterExtent)
{
    LightRecordingBatch batch;
    FakeTexture glow(128, 128);
    Light2d light(Vector2<float>(0, 0), Color(255, 255, 255, 255), 50.0f, 32.0f, &glow);
    EXPECT_EQ(light.get_width(), 32.0f);
    EXPECT_EQ(light.get_source_rectangle(), Rectangle<float>(0, 0, 128, 128));
    EXPECT_EQ(light.get_texture(), &glow);

    // A changed radius must not show: the first rim point lies at 10, the new extent, while the
    // sprite width stays at the 32 given on construction.
    light.radius = 500.0f;
    light.extent = 10.0f;
    light.draw();
    ASSERT_EQ(batch.drawn.size(), 1u);
    EXPECT_NEAR(batch.drawn[0].vertices[1].x, 10.0f, 1e-4f);
    EXPECT_EQ(light.get_width(), 32.0f);
}
