#pragma once
#include <cstdint>

namespace Orvane
{
class ovAStarNodeFactory;

// One position in a search, supplied by the game through derivation: the search only knows its costs, its
// parent link and the four operations below. Nodes are owned by whoever holds them in a search (the solution's
// lists), and go back to the world's node factory, when there is one, instead of being deleted.
class ovAStarNode
{
public:
    ovAStarNode();
    virtual ~ovAStarNode();

    // Computes the estimate from this node to the goal, stores it in `estimate` and returns it.
    virtual float heuristic(const ovAStarNode* goal) = 0;
    // A node on the same position, taken from the factory when one is given, else new.
    virtual ovAStarNode* clone(ovAStarNodeFactory* factory) const = 0;
    // Same position.
    virtual bool equals(const ovAStarNode* other) const = 0;
    // A hook for debugging a node; the search never calls it.
    virtual void print() const;
    // A number unique to the node's position, when the node has one: nodes that are equal must give the same key
    // and nodes that are not, different keys. The search then finds nodes by key instead of comparing against
    // every node it holds; without one (the default) it compares them all.
    virtual bool position_key(std::uint64_t& key) const;

    float total() const { return cost + estimate; }

    // Best known cost from the start; a node fresh from ovAStarWorld::get_neighbours holds its last step's cost.
    float cost = 0.0f;
    float estimate = 0.0f;
    ovAStarNode* parent = nullptr; // null for the start
};
} // namespace Orvane
