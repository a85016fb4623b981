#pragma once
#include "engine/core/ovAStarNode.h"
#include "engine/core/ovAStarNodeFactory.h"
#include "engine/core/ovAStarWorld.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

// A small grid world for exercising the generic search: a map of text rows ('#' is a wall, anything else is
// open), four-way steps, a pooling node factory that counts what it hands out, and a Manhattan heuristic.
// Shared by the search tests and the search benchmark; header-only so the benchmark can use it too.
namespace GridSearch
{
class GridNode : public Orvane::ovAStarNode
{
public:
    GridNode() = default;
    GridNode(int x, int y) : x(x), y(y) {}

    float heuristic(const Orvane::ovAStarNode* goal) override
    {
        const GridNode* target = static_cast<const GridNode*>(goal);
        estimate = float(std::abs(x - target->x) + std::abs(y - target->y)) * heuristic_scale;
        return estimate;
    }
    Orvane::ovAStarNode* clone(Orvane::ovAStarNodeFactory* factory) const override
    {
        GridNode* copy = factory != nullptr ? static_cast<GridNode*>(factory->take()) : new GridNode();
        copy->x = x;
        copy->y = y;
        copy->heuristic_scale = heuristic_scale;
        copy->keyed = keyed;
        return copy;
    }
    bool equals(const Orvane::ovAStarNode* other) const override
    {
        const GridNode* node = static_cast<const GridNode*>(other);
        return node->x == x && node->y == y;
    }
    bool position_key(std::uint64_t& key) const override
    {
        if (!keyed)
            return false;
        key = std::uint64_t(std::uint32_t(x)) | std::uint64_t(std::uint32_t(y)) << 32;
        return true;
    }

    int x = 0;
    int y = 0;
    float heuristic_scale = 1.0f;
    bool keyed = true; // false: no position key, the search compares nodes one by one
};

// First in, first out, like the game's level pool, so a node given back is not the next one handed out.
class GridNodePool : public Orvane::ovAStarNodeFactory
{
public:
    ~GridNodePool() override
    {
        for (GridNode* node : free_nodes)
            delete node;
    }

    Orvane::ovAStarNode* take() override
    {
        if (free_nodes.empty())
        {
            ++created;
            return new GridNode();
        }
        ++reused;
        GridNode* node = free_nodes.front();
        free_nodes.pop_front();
        return node;
    }
    void give_back(Orvane::ovAStarNode* node) override
    {
        ++given_back;
        free_nodes.push_back(static_cast<GridNode*>(node));
    }

    // Nodes handed out and not yet given back.
    int outstanding() const { return created - int(free_nodes.size()); }

    std::deque<GridNode*> free_nodes;
    int created = 0;
    int reused = 0;
    int given_back = 0;
};

class GridWorld : public Orvane::ovAStarWorld
{
public:
    // The rows of the map, all of one width. `step_cost` is the cost of every step, `heuristic_scale` the
    // estimate per cell of Manhattan distance; with_pool false leaves the world without a node factory.
    explicit GridWorld(std::vector<std::string> rows, float step_cost = 1.0f, float heuristic_scale = 1.0f,
                       bool with_pool = true)
        : rows(std::move(rows)), step_cost(step_cost), heuristic_scale(heuristic_scale)
    {
        if (with_pool)
            set_node_factory(new GridNodePool());
    }

    GridNodePool* pool() const { return static_cast<GridNodePool*>(node_factory); }
    int width() const { return rows.empty() ? 0 : int(rows[0].size()); }
    int height() const { return int(rows.size()); }
    bool is_open(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width() && y < height() && rows[size_t(y)][size_t(x)] != '#';
    }
    // A template node on (x, y), for ovAStarSolution::start; the caller owns it.
    GridNode node_at(int x, int y) const
    {
        GridNode node(x, y);
        node.heuristic_scale = heuristic_scale;
        node.keyed = keyed;
        return node;
    }
    // The first cell holding `mark`, scanning rows top to bottom.
    bool find(char mark, int& x, int& y) const
    {
        for (y = 0; y < height(); ++y)
        {
            x = int(rows[size_t(y)].find(mark));
            if (x >= 0)
                return true;
        }
        return false;
    }

    // Up, down, left, right, the order of the game's level world.
    void get_neighbours(Orvane::ovAStarNode* node, std::vector<Orvane::ovAStarNode*>& out, Orvane::ovAStarNode*,
                        Orvane::ovAStarParams*) override
    {
        const GridNode* from = static_cast<const GridNode*>(node);
        const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& step : steps)
        {
            const int x = from->x + step[0];
            const int y = from->y + step[1];
            if (!is_open(x, y))
                continue;
            GridNode* next = static_cast<GridNode*>(node_at(x, y).clone(node_factory));
            next->cost = step_cost;
            next->parent = nullptr;
            out.push_back(next);
        }
    }

    std::vector<std::string> rows;
    float step_cost;
    float heuristic_scale;
    bool keyed = true; // whether the nodes have position keys
};
} // namespace GridSearch
