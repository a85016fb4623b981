#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace Orvane
{
class Texture;

// One 24-byte vertex as the device's client arrays read it: position at 0, texture coordinate at 12, colour
// bytes (red, green, blue, alpha in memory order) at 20.
struct PrimitiveVertex
{
    float x, y, z;
    float u, v;
    uint32_t color;
};
static_assert(sizeof(PrimitiveVertex) == 24, "the device's array strides assume 24-byte vertices");

// A list of vertices of one primitive type and texture, queued in the PrimitiveBatch until it is flushed.
// Storage is fixed, so appending never allocates; the batch owns the lists.
class PrimitiveVertexList
{
public:
    static constexpr int MAX_VERTICES = 81920;

    PrimitiveVertexList();
    PrimitiveVertexList(const PrimitiveVertexList&) = delete;
    PrimitiveVertexList& operator=(const PrimitiveVertexList&) = delete;
    ~PrimitiveVertexList();

    // Index of the new vertex; a full list drops the vertex and answers 0.
    int add_vertex(const Vector3<float>& position, float u, float v, const Color& color);

    PrimitiveVertex* vertices;
    int vertex_count = 0;
    Texture* texture = nullptr; // none = untextured; not owned
    int primitive_type = 0;     // PrimitiveType
};
} // namespace Orvane
