#pragma once
#include "engine/core/Reference.h"

namespace Orvane
{
class ovAStarNode;

// A pool of nodes for one kind of world: the search takes nodes from it and gives every node it drops back,
// so that a running game allocates almost no node after its first searches. The factory owns what it was given
// back; a node taken belongs to the taker until given back.
class ovAStarNodeFactory : public Reference
{
public:
    // A node to use, new or reused; its fields are whatever they were and are set by the taker.
    virtual ovAStarNode* take() = 0;
    virtual void give_back(ovAStarNode* node) = 0;
};
} // namespace Orvane
