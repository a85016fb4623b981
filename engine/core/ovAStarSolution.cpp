#include "engine/core/ovAStarSolution.h"
#include "engine/core/LogManager.h"
#include "engine/core/ovAStarNode.h"
#include "engine/core/ovAStarNodeFactory.h"
#include "engine/core/ovAStarParams.h"
#include "engine/core/ovAStarWorld.h"

#include <algorithm>

namespace Orvane
{
ovAStarSolution::ovAStarSolution(ovAStarParams* params) : params(params)
{
}

ovAStarSolution::~ovAStarSolution()
{
    reset();
    // The world outlives searches but not necessarily this one: stop listening, or its release would tell a
    // solution that no longer exists.
    if (world != nullptr)
        world->Reference::unlink(this);
    world = nullptr;
    ovAStarParams* owned = params;
    params = nullptr;
    delete owned;
}

void ovAStarSolution::unlink(Reference* other)
{
    if (other == params)
        params = nullptr;
    if (other == world)
        world = nullptr;
    Reference::unlink(other);
}

void ovAStarSolution::set_world(ovAStarWorld* new_world)
{
    if (new_world == world)
        return;
    if (world != nullptr)
        world->Reference::unlink(this);
    world = new_world;
    if (world != nullptr)
        world->add_listener(this);
}

void ovAStarSolution::reset()
{
    free_nodes(open);
    free_nodes(closed);
    free_nodes(path);
    if (goal != nullptr)
        give_back(goal);
    goal = nullptr;
}

void ovAStarSolution::start(const ovAStarNode* start_template, const ovAStarNode* goal_template,
                            ovAStarParams* new_params)
{
    if (goal != nullptr || !open.empty() || !closed.empty() || !path.empty())
        reset();
    if (new_params != nullptr && new_params != params)
    {
        delete params;
        params = new_params;
    }
    if (start_template == nullptr || goal_template == nullptr)
    {
        log_message(LogLevel_Error, "AStar: search started without a start or a goal node");
        return;
    }
    ovAStarNodeFactory* factory = world != nullptr ? world->get_node_factory() : nullptr;
    ovAStarNode* first = start_template->clone(factory);
    goal = goal_template->clone(factory);
    first->cost = 0.0f;
    first->heuristic(goal);
    first->parent = nullptr;
    open.push_back(first);
}

bool ovAStarSolution::step()
{
    if (open.empty())
        return false;
    if (world == nullptr)
    {
        log_message(LogLevel_Error, "AStar: search stepped without a world");
        return false;
    }

    std::sort(open.begin(), open.end(),
              [](const ovAStarNode* a, const ovAStarNode* b) { return a->total() > b->total(); });
    ovAStarNode* current = open.back();
    open.pop_back();

    if (current->equals(goal))
    {
        for (ovAStarNode* node = current; node != nullptr; node = node->parent)
        {
            path.push_back(node);
            take_out(open, node);
            take_out(closed, node);
        }
        free_nodes(open);
        free_nodes(closed);
        return true;
    }

    neighbours.clear();
    world->get_neighbours(current, neighbours, goal, params);
    for (ovAStarNode* neighbour : neighbours)
    {
        if (find_node(neighbour, closed) != nullptr)
        {
            give_back(neighbour);
            continue;
        }
        neighbour->cost += current->cost;
        neighbour->heuristic(goal);
        ovAStarNode* found = find_node(neighbour, open);
        if (found == nullptr)
        {
            neighbour->parent = current;
            open.push_back(neighbour);
            continue;
        }
        if (found->total() > neighbour->total())
        {
            found->cost = neighbour->cost;
            found->heuristic(goal);
            found->parent = current;
        }
        give_back(neighbour);
    }
    neighbours.clear();
    closed.push_back(current);
    return true;
}

void ovAStarSolution::free_nodes(std::vector<ovAStarNode*>& list)
{
    for (ovAStarNode* node : list)
        give_back(node);
    list.clear();
}

ovAStarNode* ovAStarSolution::find_node(const ovAStarNode* node, const std::vector<ovAStarNode*>& list) const
{
    for (ovAStarNode* candidate : list)
    {
        if (node->equals(candidate))
            return candidate;
    }
    return nullptr;
}

void ovAStarSolution::give_back(ovAStarNode* node)
{
    ovAStarNodeFactory* factory = world != nullptr ? world->get_node_factory() : nullptr;
    if (factory != nullptr)
        factory->give_back(node);
    else
        delete node;
}

void ovAStarSolution::take_out(std::vector<ovAStarNode*>& list, const ovAStarNode* node)
{
    auto found = std::find(list.begin(), list.end(), node);
    if (found != list.end())
        list.erase(found);
}
} // namespace Orvane
