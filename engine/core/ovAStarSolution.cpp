#include "engine/core/ovAStarSolution.h"
#include "engine/core/LogManager.h"
#include "engine/core/ovAStarNode.h"
#include "engine/core/ovAStarNodeFactory.h"
#include "engine/core/ovAStarParams.h"
#include "engine/core/ovAStarWorld.h"

#include <algorithm>

namespace Orvane
{
[[gnu::always_inline]] inline ovAStarSolution::IndexSlot* ovAStarSolution::index_slot(std::uint64_t key)
{
    if (index_slots.empty())
        return nullptr;
    const std::size_t mask = index_slots.size() - 1;
    // Fibonacci hashing spreads keys packed from two small coordinates over the table.
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (index_slots[at].generation == index_generation && index_slots[at].key != key)
        at = (at + 1) & mask;
    return &index_slots[at];
}

// Every step looks up its node and each neighbour: kept in the step, the lookup costs no call.
[[gnu::always_inline]] inline ovAStarSolution::IndexSlot& ovAStarSolution::index_entry(std::uint64_t key)
{
    IndexSlot* slot = index_slot(key);
    if (slot != nullptr && slot->generation == index_generation) [[likely]]
        return *slot;
    return index_insert(key, slot);
}

[[gnu::always_inline]] inline void ovAStarSolution::give_back(ovAStarNode* node, ovAStarNodeFactory* factory)
{
    if (factory != nullptr)
        factory->give_back(node);
    else
        delete node;
}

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
    ovAStarNodeFactory* factory = world != nullptr ? world->get_node_factory() : nullptr;
    for (const OpenNode& entry : open)
        give_back(entry.node, factory);
    open.clear();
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
    open.push_back({first->total(), first});
    std::uint64_t first_key = 0;
    std::uint64_t goal_key = 0;
    indexed = first->position_key(first_key) && goal->position_key(goal_key);
    if (indexed)
    {
        index_clear();
        index_entry(first_key).open = first;
        index_open = 1;
    }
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

    // Lists changed from outside since the last step: index them again.
    if (indexed && !index_in_step())
        index_rebuild();

    // Among equal totals the order std::sort leaves decides which node is expanded, and with it which of several
    // equally short ways comes out: the walkers' paths depend on it.
    std::sort(open.begin(), open.end(), [](const OpenNode& a, const OpenNode& b) { return a.total > b.total; });
    ovAStarNode* current = open.back().node;
    open.pop_back();
    std::uint64_t current_key = 0;
    if (indexed)
    {
        current->position_key(current_key);
        index_entry(current_key).open = nullptr;
        --index_open;
    }

    if (current->equals(goal))
    {
        for (ovAStarNode* node = current; node != nullptr; node = node->parent)
            path.push_back(node);
        give_back_all_but_path();
        return true;
    }

    neighbours.clear();
    world->get_neighbours(current, neighbours, goal, params);
    // Most neighbours go straight back (already closed or open): the factory is asked for once a step.
    ovAStarNodeFactory* factory = world->get_node_factory();
    for (ovAStarNode* neighbour : neighbours)
    {
        IndexSlot* slot = nullptr;
        std::uint64_t key = 0;
        if (indexed && neighbour->position_key(key))
            slot = &index_entry(key);
        if (slot != nullptr ? slot->closed : find_node(neighbour, closed) != nullptr)
        {
            give_back(neighbour, factory);
            continue;
        }
        neighbour->cost += current->cost;
        neighbour->heuristic(goal);
        ovAStarNode* found = slot != nullptr ? slot->open : find_node(neighbour, open);
        if (found == nullptr)
        {
            neighbour->parent = current;
            open.push_back({neighbour->total(), neighbour});
            if (slot != nullptr)
            {
                slot->open = neighbour;
                ++index_open;
            }
            continue;
        }
        if (found->total() > neighbour->total())
        {
            found->cost = neighbour->cost;
            found->heuristic(goal);
            found->parent = current;
            // Rare (a cheaper way to a node already open): its entry is looked for.
            for (OpenNode& entry : open)
            {
                if (entry.node == found)
                {
                    entry.total = found->total();
                    break;
                }
            }
        }
        give_back(neighbour, factory);
    }
    neighbours.clear();
    closed.push_back(current);
    if (indexed)
    {
        index_entry(current_key).closed = true;
        ++index_closed;
    }
    return true;
}

void ovAStarSolution::give_back_all_but_path()
{
    // Everything but the path goes back, open first, each list in its order. A node's parent was expanded before
    // it, so the path's nodes before the goal lie in closed in the order of expansion, the start first, and one
    // walk through closed meets them all. Nothing on the path is still open.
    const auto path_in_closed = [this] {
        size_t next = path.size();
        for (const ovAStarNode* node : closed)
        {
            if (next > 1 && node == path[next - 1])
                --next;
        }
        return next <= 1;
    };
    ovAStarNodeFactory* factory = world->get_node_factory();
    if (path_in_closed())
    {
        for (const OpenNode& entry : open)
            give_back(entry.node, factory);
        size_t next = path.size();
        for (ovAStarNode* node : closed)
        {
            if (next > 1 && node == path[next - 1])
                --next;
            else
                give_back(node, factory);
        }
    }
    else
    {
        // The lists were changed from outside: each node is looked up in a sorted copy of the path.
        sorted_path.assign(path.begin(), path.end());
        std::sort(sorted_path.begin(), sorted_path.end());
        const auto off_path = [this](const ovAStarNode* node) {
            return !std::binary_search(sorted_path.begin(), sorted_path.end(), node);
        };
        for (const OpenNode& entry : open)
        {
            if (off_path(entry.node))
                give_back(entry.node, factory);
        }
        for (ovAStarNode* node : closed)
        {
            if (off_path(node))
                give_back(node, factory);
        }
        sorted_path.clear();
    }
    open.clear();
    closed.clear();
    index_clear();
}

void ovAStarSolution::free_nodes(std::vector<ovAStarNode*>& list)
{
    ovAStarNodeFactory* factory = world != nullptr ? world->get_node_factory() : nullptr;
    for (ovAStarNode* node : list)
        give_back(node, factory);
    list.clear();
    if (&list == &closed)
        index_clear();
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

ovAStarNode* ovAStarSolution::find_node(const ovAStarNode* node, const std::vector<OpenNode>& list) const
{
    for (const OpenNode& candidate : list)
    {
        if (node->equals(candidate.node))
            return candidate.node;
    }
    return nullptr;
}

void ovAStarSolution::give_back(ovAStarNode* node)
{
    give_back(node, world != nullptr ? world->get_node_factory() : nullptr);
}

ovAStarSolution::IndexSlot& ovAStarSolution::index_insert(std::uint64_t key, IndexSlot* slot)
{
    // Kept at most half full, so probes stay short.
    if ((index_used + 1) * 2 > index_slots.size())
    {
        std::vector<IndexSlot> old;
        old.swap(index_slots);
        index_slots.assign(old.empty() ? 512 : old.size() * 2, IndexSlot());
        for (const IndexSlot& kept : old)
        {
            if (kept.generation == index_generation)
                *index_slot(kept.key) = kept;
        }
        slot = index_slot(key);
    }
    ++index_used;
    *slot = IndexSlot();
    slot->key = key;
    slot->generation = index_generation;
    return *slot;
}

void ovAStarSolution::index_clear()
{
    if (index_used == 0 && index_open == 0 && index_closed == 0)
        return;
    if (++index_generation == 0)
    {
        for (IndexSlot& slot : index_slots)
            slot.generation = 0;
        index_generation = 1;
    }
    index_used = 0;
    index_open = 0;
    index_closed = 0;
}

void ovAStarSolution::index_rebuild()
{
    index_clear();
    std::uint64_t key = 0;
    for (ovAStarNode* node : closed)
    {
        if (node->position_key(key))
        {
            index_entry(key).closed = true;
            ++index_closed;
        }
    }
    for (const OpenNode& entry : open)
    {
        ovAStarNode* node = entry.node;
        if (!node->position_key(key))
            continue;
        IndexSlot& slot = index_entry(key);
        // The first in list order, as a search through the list finds it.
        if (slot.open == nullptr)
            slot.open = node;
        ++index_open;
    }
}

bool ovAStarSolution::index_in_step() const
{
    return index_open == open.size() && index_closed == closed.size();
}
} // namespace Orvane
