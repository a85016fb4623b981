/*
 * Sends lines and vertex lists through the batch to a recording device and checks what arrives.
 * The device's draw call copies each list and then empties it, so type, texture and vertices can
 * still be inspected once the batch uses the list again. The tests reach the queue through the
 * shared PrimitiveBatch::instance, and the last test fills a single list without any device.
 */
#include "engine/graphics/PrimitiveBatch.h"

#include "engine/graphics/LineManager.h"
#include "engine/graphics/PrimitiveVertexList.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Orvane;

namespace
{
// Copies of every list the device is asked to draw.
class ListRecordingGfx : public RecordingGfx
{
public:
    struct DrawnList
    {
        int type;
        Texture* texture;
        std::vector<PrimitiveVertex> vertices;
    };
    // Copying has to come before the reset below: with vertex_count already at 0 the copied range
    // would be empty, and the texture would be recorded as null.
    void draw_vertex_arrays(PrimitiveVertexList** lists, int count) override
    {
        calls_of_draw++;
        for (int i = 0; i < count; i++)
        {
            drawn.push_back(
                {lists[i]->primitive_type, lists[i]->texture,
                 std::vector<PrimitiveVertex>(lists[i]->vertices, lists[i]->vertices + lists[i]->vertex_count)});
            lists[i]->vertex_count = 0;
            lists[i]->texture = nullptr;
        }
    }
    std::vector<DrawnList> drawn;
    int calls_of_draw = 0;
};
} // namespace

TEST(LineManagerTest, DrawLineGoesOutAtOnceAsTwoColouredVertices)
{
    ListRecordingGfx gfx;
    LineManager lines;
    lines.draw_line(Color(255, 0, 0, 255), Vector3<float>(0, 0, 0), Vector3<float>(10, 0, 0.5f));
    ASSERT_EQ(gfx.drawn.size(), 1u);
    const ListRecordingGfx::DrawnList& line = gfx.drawn[0];
    EXPECT_EQ(line.type, PrimitiveType_Lines);
    EXPECT_EQ(line.texture, nullptr);
    ASSERT_EQ(line.vertices.size(), 2u);
    EXPECT_EQ(line.vertices[1].x, 10.0f);
    EXPECT_EQ(line.vertices[1].z, 0.5f);
    uint8_t color[4];
    // Reads the packed colour byte by byte in memory order, red first and alpha last, whatever
    // type the field has.
    std::memcpy(color, &line.vertices[0].color, 4);
    EXPECT_EQ(color[0], 255);
    EXPECT_EQ(color[1], 0);
    EXPECT_EQ(color[3], 255);
    EXPECT_EQ(PrimitiveBatch::instance->get_count(), 0);
}

TEST(PrimitiveBatchTest, TheListAfterAFullQueueIsTheFirstPlaceAgain)
{
    ListRecordingGfx gfx;
    PrimitiveBatch& batch = *PrimitiveBatch::instance;
    PrimitiveVertexList* first = batch.begin(PrimitiveType_Points, nullptr);
    first->add_vertex(Vector3<float>(1, 2, 3), 0, 0, Color(1, 2, 3, 4));
    // Starts at 1 because the begin() above already took the first place. The lists queued here
    // stay without vertices, yet they count towards the 256 that are drawn.
    for (int i = 1; i < PrimitiveBatch::CAPACITY; i++)
        batch.begin(PrimitiveType_TriangleFan, nullptr);
    EXPECT_EQ(gfx.calls_of_draw, 0);
    PrimitiveVertexList* again = batch.begin(PrimitiveType_LineStrip, nullptr);
    EXPECT_EQ(gfx.calls_of_draw, 1);
    EXPECT_EQ(gfx.drawn.size(), 256u);
    EXPECT_EQ(gfx.drawn[0].vertices.size(), 1u);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->vertex_count, 0);
    EXPECT_EQ(batch.get_count(), 1);
}

TEST(PrimitiveBatchTest, AFullListDropsFurtherVertices)
{
    PrimitiveVertexList list;
    for (int i = 0; i < PrimitiveVertexList::MAX_VERTICES; i++)
        ASSERT_EQ(list.add_vertex(Vector3<float>(), 0, 0, Color()), i);
    // The 0 returned by a full list is also the index of a first vertex, so only the unchanged
    // count shows that nothing was added.
    EXPECT_EQ(list.add_vertex(Vector3<float>(), 0, 0, Color()), 0);
    EXPECT_EQ(list.vertex_count, PrimitiveVertexList::MAX_VERTICES);
}
