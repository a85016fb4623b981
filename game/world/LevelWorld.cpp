/*
 * Adapts the floor's tile grid to a generic A* search. For a node being expanded, get_neighbours
 * asks the live floor which adjacent tiles the mover may enter and wraps each in a node taken from
 * the pool. The node methods give the search its estimate, its equality test and an integer key
 * per tile. Nodes return to the pool without being reset, so code that takes one must fill in
 * whatever it later reads.
 */
#include "game/world/LevelWorld.h"

#include "game/rules/AStarGridParams.h"
#include "game/world/Floor.h"

#include <algorithm>
#include <cstdlib>

namespace Murkhollow
{
float LevelNode::heuristic(const Orvane::ovAStarNode* goal)
{
    const LevelNode* target = static_cast<const LevelNode*>(goal);
    // From (2, 3) to (5, 1) the estimate is (3 + 2) * 10 = 50, while five steps cost only 7.
    estimate = static_cast<float>(std::abs(x - target->x) + std::abs(y - target->y)) * 10.0f;
    return estimate;
}

Orvane::ovAStarNode* LevelNode::clone(Orvane::ovAStarNodeFactory* factory) const
{
    LevelNode* copy = factory != nullptr ? static_cast<LevelNode*>(factory->take()) : new LevelNode();
    copy->x = x;
    copy->y = y;
    return copy;
}

bool LevelNode::equals(const Orvane::ovAStarNode* other) const
{
    const LevelNode* node = static_cast<const LevelNode*>(other);
    return node->x == x && node->y == y;
}

bool LevelNode::position_key(std::uint64_t& key) const
{
    // x fills the low 32 bits and y the high 32, so distinct tiles get distinct keys. Going
    // through uint32_t keeps a negative x from spreading its sign bits into y's half.
    key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) |
          static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32;
    return true;
}

LevelNodeFactory::~LevelNodeFactory()
{
    for (LevelNode* node : free_nodes)
        delete node;
    free_nodes.clear();
}

Orvane::ovAStarNode* LevelNodeFactory::take()
{
    if (free_nodes.empty())
    {
        ++created;
        return new LevelNode();
    }
    ++reused;
    // The node still carries the values of its last use.
    LevelNode* node = free_nodes.front();
    free_nodes.pop_front();
    return node;
}

void LevelNodeFactory::give_back(Orvane::ovAStarNode* node)
{
    if (node != nullptr)
        free_nodes.push_back(static_cast<LevelNode*>(node));
}

LevelWorld::LevelWorld()
{
    LevelNodeFactory* factory = new LevelNodeFactory();
    set_node_factory(factory);
    add_listener(factory);
}

LevelWorld::~LevelWorld()
{
    release_node_factory();
}

void LevelWorld::unlink(Orvane::Reference* released)
{
    // Clearing the pointer makes get_neighbours return early instead of taking nodes from a
    // released pool.
    if (released == node_factory)
        node_factory = nullptr;
    ovAStarWorld::unlink(released);
}

void LevelWorld::get_neighbours(Orvane::ovAStarNode* node, std::vector<Orvane::ovAStarNode*>& out, Orvane::ovAStarNode*,
                                Orvane::ovAStarParams* params)
{
    const Floor* floor = Floor::instance;
    if (floor == nullptr || node_factory == nullptr)
        return;
    const LevelNode* from = static_cast<const LevelNode*>(node);
    AStarGridParams* mover = static_cast<AStarGridParams*>(params);
    const Orvane::Vector2<int> grid = floor->get_grid_size();
    // Clamped at the border, a candidate is the node's own tile; the walls around every floor keep movers off it.
    const int candidates[4][2] = {
        {from->x, std::max(from->y - 1, 0)},
        {from->x, std::min(from->y + 1, grid.y - 1)},
        {std::max(from->x - 1, 0), from->y},
        {std::min(from->x + 1, grid.x - 1), from->y},
    };
    bool walkable[4];
    floor->walkable_steps(candidates, mover, walkable);
    for (int i = 0; i < 4; ++i)
    {
        if (!walkable[i])
            continue;
        LevelNode* next = static_cast<LevelNode*>(node_factory->take());
        next->x = candidates[i][0];
        next->y = candidates[i][1];
        next->cost = STEP_COST;
        out.push_back(next);
    }
}
} // namespace Murkhollow
