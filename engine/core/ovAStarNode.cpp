/*
 * Defaults for search nodes: print does nothing, and position_key reports no key, leaving its
 * argument untouched.
 */
#include "engine/core/ovAStarNode.h"

namespace Orvane
{
ovAStarNode::ovAStarNode() = default;

ovAStarNode::~ovAStarNode() = default;

void ovAStarNode::print() const
{
}

bool ovAStarNode::position_key(std::uint64_t&) const
{
    return false;
}
} // namespace Orvane
