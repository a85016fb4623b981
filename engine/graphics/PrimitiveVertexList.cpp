/*
 * Stores vertices in a fixed array allocated once per list, packing each colour into 32 bits on
 * the way in.
 */
#include "engine/graphics/PrimitiveVertexList.h"

#include "engine/graphics/sbVertexData.h"

namespace Orvane
{
PrimitiveVertexList::PrimitiveVertexList() : vertices(new PrimitiveVertex[MAX_VERTICES])
{
}

PrimitiveVertexList::~PrimitiveVertexList()
{
    delete[] vertices;
}

int PrimitiveVertexList::add_vertex(const Vector3<float>& position, float u, float v, const Color& color)
{
    if (vertex_count >= MAX_VERTICES)
        return 0;
    PrimitiveVertex& vertex = vertices[vertex_count];
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.u = u;
    vertex.v = v;
    vertex.color = pack_color(color);
    // The index is the count before the increment: 0 for the first vertex, 81919 for the last that
    // fits.
    return vertex_count++;
}
} // namespace Orvane
