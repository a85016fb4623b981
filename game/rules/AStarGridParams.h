#pragma once
#include "engine/core/ovAStarParams.h"

namespace Murkhollow
{
// What the level's path world needs to know about a walker: which kinds of tile it may enter. Each walker owns one
// (through its search) and sets the flags before searching; the floor's walkability test reads allow_pads and
// allow_stairs, and a null set of params means a mover that may do neither.
class AStarGridParams : public Orvane::ovAStarParams
{
public:
    // Copied from the walker before every search. The walkability test does not read it: flying creatures path
    // like walking ones.
    bool flying = false;
    // Tiles holding a teleport pad may be entered (only the hero sets it: monsters must not be carried off).
    bool allow_pads = false;
    // Stair tiles may be entered (only the hero sets it).
    bool allow_stairs = false;
};
} // namespace Murkhollow
