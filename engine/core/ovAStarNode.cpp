#include "engine/core/ovAStarNode.h"

namespace Orvane
{
ovAStarNode::ovAStarNode() = default;

ovAStarNode::~ovAStarNode() = default;

void ovAStarNode::print() const
{
}
} // namespace Orvane
