#include "engine/graphics/PrimitiveVertexList.h"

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
    vertex.color = static_cast<uint32_t>(color.r & 0xff) | static_cast<uint32_t>(color.g & 0xff) << 8 |
                   static_cast<uint32_t>(color.b & 0xff) << 16 | static_cast<uint32_t>(color.a & 0xff) << 24;
    return vertex_count++;
}
} // namespace Orvane
