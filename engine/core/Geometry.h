#pragma once
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

namespace Orvane
{
// Overlap: touching edges count, so tiles that share a border intersect.
bool rectangles_intersect(const Rectangle<float>& a, const Rectangle<float>& b);
// The culling test of scenes and floors. Only the view's left edge is strict: an object
// that merely touches it from the left is culled, one touching the right edge is drawn.
bool rectangle_in_view(const Rectangle<float>& object, const Rectangle<float>& view);
// All four edges included.
bool rectangle_contains(const Rectangle<float>& rect, const Vector2<float>& point);
bool rectangle_contains(const Rectangle<int>& rect, const Vector2<int>& point);
}
