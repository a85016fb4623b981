#pragma once
#include "engine/core/Vector2.h"

namespace Orvane
{
// One touch point. Owned by the TouchManager and reused through its pool.
class Touch
{
public:
    Vector2<float> get_position() const { return position; }

    Vector2<float> position;
};
} // namespace Orvane
