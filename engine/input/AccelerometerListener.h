#pragma once
#include "engine/core/Vector3.h"

namespace Orvane
{
// Told by the Accelerometer in a frame in which a new acceleration arrived.
class AccelerometerListener
{
public:
    virtual ~AccelerometerListener() = default;
    virtual void on_acceleration(Vector3<float>& acceleration) { (void)acceleration; }
};
} // namespace Orvane
