#pragma once
#include "engine/core/Reference.h"

#include <cstdint>
#include <vector>

namespace Orvane
{
class ovAStarNode;
class ovAStarNodeFactory;
class ovAStarParams;
class ovAStarWorld;

// The state of one best-first search, advanced one expansion at a time by its owner (`step`), so the caller
// decides how much work a search may take. Every node in open, closed and path, and the goal, belongs to the
// solution until reset gives them back to the world's node factory (or deletes them when there is none).
// The world is not owned: the solution listens to it and forgets it when it is released. The params are owned.
class ovAStarSolution : public Reference
{
public:
    // A node found and not yet expanded, with its total (ovAStarNode::total) as the search last set it: each step
    // sorts open by these, read from one array rather than from every node. An owner that changes an open node's
    // cost or estimate sets its total here too.
    struct OpenNode
    {
        float total;
        ovAStarNode* node;
    };

    explicit ovAStarSolution(ovAStarParams* params = nullptr);
    ~ovAStarSolution() override;

    void unlink(Reference* other) override;

    void set_world(ovAStarWorld* world);
    // Gives back every node of the search, the goal included.
    void reset();
    // Begins a search from copies of the two templates, which stay the caller's. Params, when given, replace
    // (and free) the current ones. Whatever an earlier search left is given back first.
    void start(const ovAStarNode* start_template, const ovAStarNode* goal_template, ovAStarParams* params = nullptr);
    // One expansion. False when open is empty (nothing changes then); true otherwise, including the step that
    // finds the goal, after which path holds the goal first and the start last, and open and closed are empty.
    bool step();
    // Gives back (or deletes) every node of the list and empties it.
    void free_nodes(std::vector<ovAStarNode*>& list);
    // The first node of the list, in list order, that `node` equals; null when none does.
    ovAStarNode* find_node(const ovAStarNode* node, const std::vector<ovAStarNode*>& list) const;
    ovAStarNode* find_node(const ovAStarNode* node, const std::vector<OpenNode>& list) const;

    ovAStarWorld* world = nullptr;
    std::vector<OpenNode> open;       // found, not yet expanded
    std::vector<ovAStarNode*> closed; // expanded
    ovAStarNode* goal = nullptr;
    std::vector<ovAStarNode*> path; // goal first, then each parent, the start last
    ovAStarParams* params = nullptr;

private:
    void give_back(ovAStarNode* node);
    // The same, to the factory the world has (null: deleted), for loops that give back many.
    static void give_back(ovAStarNode* node, ovAStarNodeFactory* factory);
    // Once the path is found: every node of open and closed not on it goes back, and both lists are emptied.
    void give_back_all_but_path();

    // Which positions open and closed hold, for nodes with a position key: open holds a position at most once
    // (a node is only added when none equals it) and for closed only whether a position is there matters, so a
    // lookup here answers as the search through the lists would. An open-addressed table that never erases:
    // leaving open only clears the slot's node, and emptying the lists moves on to a new generation.
    struct IndexSlot
    {
        std::uint64_t key = 0;
        ovAStarNode* open = nullptr;
        std::uint32_t generation = 0; // the slot is empty unless this is index_generation
        bool closed = false;
    };
    IndexSlot* index_slot(std::uint64_t key);
    IndexSlot& index_entry(std::uint64_t key);
    // The slot for a key not in the table yet; `slot` is where the lookup stopped (null while there is no table).
    IndexSlot& index_insert(std::uint64_t key, IndexSlot* slot);
    void index_clear();
    void index_rebuild();
    bool index_in_step() const;

    std::vector<IndexSlot> index_slots;
    std::uint32_t index_generation = 1;
    std::size_t index_used = 0;            // live slots
    std::size_t index_open = 0;            // nodes of open recorded in the index
    std::size_t index_closed = 0;          // nodes of closed recorded in the index
    bool indexed = false;                  // the current search's nodes have position keys
    std::vector<ovAStarNode*> neighbours;  // reused by every step
    std::vector<ovAStarNode*> sorted_path; // reused when a path is found in lists changed from outside
};
} // namespace Orvane
