/*
 * Queues vertex lists and hands them to the graphics device together. begin gives the caller a
 * list to fill; flush draws what is queued and resets the count, after which the same lists are
 * reused. A pointer from begin is therefore only good until the next flush.
 */
#include "engine/graphics/PrimitiveBatch.h"

#include "engine/graphics/Gfx.h"
#include "engine/graphics/PrimitiveVertexList.h"

namespace Orvane
{
PrimitiveBatch* PrimitiveBatch::instance = nullptr;

PrimitiveBatch::PrimitiveBatch()
{
    instance = this;
}

PrimitiveBatch::~PrimitiveBatch()
{
    for (PrimitiveVertexList*& list : lists)
    {
        delete list;
        list = nullptr;
    }
    if (instance == this)
        instance = nullptr;
}

PrimitiveVertexList* PrimitiveBatch::begin(int primitive_type, Texture* texture)
{
    if (count >= capacity)
        flush();
    PrimitiveVertexList*& list = lists[count];
    // Made on first use and kept until the destructor, since each list reserves 81920 x 24 =
    // 1966080 bytes of vertices.
    if (list == nullptr)
        list = new PrimitiveVertexList();
    count++;
    list->texture = texture;
    list->primitive_type = primitive_type;
    list->vertex_count = 0;
    return list;
}

void PrimitiveBatch::flush()
{
    if (Gfx::instance != nullptr && count > 0)
        Gfx::instance->draw_vertex_arrays(lists, count);
    // Without a device nothing can be drawn; the lists are emptied all the same so the queue never overflows.
    for (int i = 0; i < count; i++)
    {
        lists[i]->vertex_count = 0;
        lists[i]->texture = nullptr;
    }
    count = 0;
}
} // namespace Orvane
