#pragma once
#include "engine/core/Vector3.h"

#include <vector>

namespace Orvane
{
// The collision outline of a sprite-sheet area, points in file order. The area owns it; the engine only keeps
// it for the game to read.
class ovPolygon
{
public:
    virtual ~ovPolygon() = default;

    std::vector<Vector3<float>> points;
};
} // namespace Orvane
