#include "engine/graphics/LineManager.h"

#include "engine/graphics/Gfx.h"
#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/PrimitiveVertexList.h"

namespace Orvane
{
LineManager* LineManager::instance = nullptr;

LineManager::LineManager()
{
    instance = this;
}

LineManager::~LineManager()
{
    if (instance == this)
        instance = nullptr;
}

void LineManager::draw_line(const Color& color, const Vector3<float>& from, const Vector3<float>& to, float)
{
    if (PrimitiveBatch::instance == nullptr)
        return;
    PrimitiveVertexList* list = PrimitiveBatch::instance->begin(PrimitiveType_Lines, nullptr);
    list->add_vertex(from, 0.0f, 0.0f, color);
    list->add_vertex(to, 0.0f, 0.0f, color);
    PrimitiveBatch::instance->flush();
}
} // namespace Orvane
