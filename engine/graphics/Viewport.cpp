/*
 * Compares two viewports field by field, depth range included, with exact float equality.
 */
#include "engine/graphics/Viewport.h"

namespace Orvane
{
bool Viewport::operator==(const Viewport& other) const
{
    return x == other.x && y == other.y && width == other.width && height == other.height &&
           min_depth == other.min_depth && max_depth == other.max_depth;
}
} // namespace Orvane
