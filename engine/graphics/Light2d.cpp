#include "engine/graphics/Light2d.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/PrimitiveVertexList.h"

#include <cmath>
#include <numbers>

namespace Orvane
{
Light2d::Light2d(const Vector2<float>& at, const Color& light_color, float light_radius, float light_extent,
                 Texture* glow)
    : radius(light_radius), extent(light_extent)
{
    position = at;
    color = light_color;
    set_texture(glow);
    Object2d::set_size(Vector2<float>(extent, extent));
    Object2d::set_scale(Vector2<float>(1.0f, 1.0f));
    draw_scale_dirty = true;
}

void Light2d::draw()
{
    if (PrimitiveBatch::instance == nullptr)
        return;
    const Color yellow(255, 255, 0, 255);
    PrimitiveVertexList* fan = PrimitiveBatch::instance->begin(PrimitiveType_TriangleFan, nullptr);
    if (fan == nullptr)
        return;
    fan->add_vertex(Vector3<float>(position.x, position.y, depth), 0.0f, 0.0f, yellow);
    // One vertex more than segments: the last repeats the first direction and closes the fan.
    for (int i = 0; i <= OUTLINE_SEGMENTS; ++i)
    {
        const float angle = static_cast<float>(i * 2.0 * std::numbers::pi / OUTLINE_SEGMENTS);
        fan->add_vertex(
            Vector3<float>(position.x + std::cos(angle) * extent, position.y + std::sin(angle) * extent, depth), 0.0f,
            0.0f, yellow);
    }
    PrimitiveBatch::instance->flush();
}
} // namespace Orvane
