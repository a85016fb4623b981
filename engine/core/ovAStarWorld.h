#pragma once
#include "engine/core/Reference.h"

#include <vector>

namespace Orvane
{
class ovAStarNode;
class ovAStarNodeFactory;
class ovAStarParams;

// The space a search runs over: which nodes are reachable from a node, and at what cost. A game derives it.
// The world owns its node factory and releases it when the world goes away or gets another one.
class ovAStarWorld : public Reference
{
public:
    ovAStarWorld();
    ~ovAStarWorld() override;

    // Takes ownership; a previous, different factory is released.
    virtual void set_node_factory(ovAStarNodeFactory* factory);
    virtual ovAStarNodeFactory* get_node_factory() const;
    // Appends to `out` one new node (from the node factory when there is one) for every position reachable from
    // `node` in one step, each node's cost holding that step's cost. `params` may be null.
    virtual void get_neighbours(ovAStarNode* node, std::vector<ovAStarNode*>& out, ovAStarNode* goal,
                                ovAStarParams* params) = 0;

    ovAStarNodeFactory* node_factory = nullptr;

protected:
    void release_node_factory();
};
} // namespace Orvane
