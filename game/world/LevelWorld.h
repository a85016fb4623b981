#pragma once
#include "engine/core/ovAStarNode.h"
#include "engine/core/ovAStarNodeFactory.h"
#include "engine/core/ovAStarWorld.h"

#include <cstdint>
#include <deque>

namespace Murkhollow
{
// One tile of the live floor in a path search.
class LevelNode : public Orvane::ovAStarNode
{
public:
    LevelNode() = default;
    LevelNode(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    // Manhattan distance times 10. A step costs only 1.4, so the search runs almost greedily toward the goal and
    // turns aside only where the direct way is blocked.
    float heuristic(const Orvane::ovAStarNode* goal) override;
    // Only x and y are copied; the search sets the other fields of the copy.
    Orvane::ovAStarNode* clone(Orvane::ovAStarNodeFactory* factory) const override;
    bool equals(const Orvane::ovAStarNode* other) const override;
    bool position_key(std::uint64_t& key) const override;

    std::int32_t x = 0; // tile column
    std::int32_t y = 0; // tile row
};

// The pool of level nodes: the nodes given back are kept for the floor's whole life and handed out again first in,
// first out, so that after the first searches almost no node is allocated. Owns the nodes it holds.
class LevelNodeFactory : public Orvane::ovAStarNodeFactory
{
public:
    ~LevelNodeFactory() override;

    Orvane::ovAStarNode* take() override;
    void give_back(Orvane::ovAStarNode* node) override;

    std::deque<LevelNode*> free_nodes;
    int created = 0; // nodes made new
    int reused = 0;  // takes served from free_nodes
};

// The search space over Floor::instance: from a tile, the four orthogonal tiles the floor lets the mover enter,
// each step costing 1.4. The floor creates one and keeps it; every walker's search runs over it. The world owns
// its LevelNodeFactory.
class LevelWorld : public Orvane::ovAStarWorld
{
public:
    static constexpr float STEP_COST = 1.4f;

    LevelWorld();
    ~LevelWorld() override;

    void unlink(Orvane::Reference* released) override;
    // Up, down, left, right, in that order. `params` must be the mover's AStarGridParams or null. Without a floor
    // nothing is reachable.
    void get_neighbours(Orvane::ovAStarNode* node, std::vector<Orvane::ovAStarNode*>& out, Orvane::ovAStarNode* goal,
                        Orvane::ovAStarParams* params) override;
};
} // namespace Murkhollow
