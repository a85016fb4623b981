#pragma once
#include "engine/core/Reference.h"

namespace Orvane
{
// What a world needs to know about the mover (which tiles it may enter); the search only hands it on to
// ovAStarWorld::get_neighbours. Games derive their own.
class ovAStarParams : public Reference
{
};
} // namespace Orvane
