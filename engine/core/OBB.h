#pragma once
#include "engine/core/Matrix.h"
#include "engine/core/Vector3.h"

namespace Orvane
{
// An oriented bounding box: the centre and full extents of an object's bounds and
// the rotation about the centre. Produced by Sprite::get_obb for picking rotated sprites.
class OBB
{
public:
    OBB() = default;
    OBB(const Vector3<float>& center_value, const Vector3<float>& extents_value, const Matrix& rotation_value)
        : extents(extents_value), center(center_value), rotation(rotation_value)
    {
    }

    int kind = 14;                          // the shape tag; an OBB is always 14
    Vector3<float> extents;
    Vector3<float> center;
    Matrix rotation;
};
}
