#pragma once
#include "engine/core/Reference.h"

namespace Orvane
{
// The base of every scene a screen shows; the 2D one is Scene2d.
class Scene : public Reference
{
public:
    Scene();
};
} // namespace Orvane
