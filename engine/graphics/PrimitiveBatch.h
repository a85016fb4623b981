#pragma once

namespace Orvane
{
class PrimitiveVertexList;
class Texture;

// Draws untransformed vertex lists (points, lines, strips, fans, triangles) with the fixed-function pipeline,
// in whatever OpenGL matrices are current. Created by the graphics device's constructor; owns its lists.
class PrimitiveBatch
{
public:
    static PrimitiveBatch* instance;
    static constexpr int CAPACITY = 256;

    PrimitiveBatch();
    virtual ~PrimitiveBatch();
    PrimitiveBatch(const PrimitiveBatch&) = delete;
    PrimitiveBatch& operator=(const PrimitiveBatch&) = delete;

    // An empty list of the given PrimitiveType and texture (none = untextured). A full queue is flushed first.
    virtual PrimitiveVertexList* begin(int primitive_type, Texture* texture);
    // Draws every queued list through the graphics device and empties the queue.
    virtual void flush();

    int get_count() const { return count; }

private:
    PrimitiveVertexList* lists[CAPACITY] = {};
    int capacity = CAPACITY;
    int count = 0;
};
} // namespace Orvane
