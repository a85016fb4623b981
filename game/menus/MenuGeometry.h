#pragma once
#include "engine/core/Vector2.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
// How far the pointer moved between two points: the item windows tell a click from a drag by it.
inline float distance_between(const Orvane::Vector2<float>& a, const Orvane::Vector2<float>& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Layout values come from a file anyone can edit: what is not a usable number counts as missing.
constexpr float MENU_LAYOUT_LIMIT = 100000.0f;

inline float sane_layout_number(float value)
{
    return std::isfinite(value) ? std::clamp(value, -MENU_LAYOUT_LIMIT, MENU_LAYOUT_LIMIT) : 0.0f;
}

inline Orvane::Vector2<float> sane_layout_position(const Orvane::Vector2<float>& value)
{
    return Orvane::Vector2<float>(sane_layout_number(value.x), sane_layout_number(value.y));
}
} // namespace Murkhollow
