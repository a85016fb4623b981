// The hero's field of view and what the hero has seen: line of sight, the in-view flags around a centre, and the
// explored and room-revealed flags. Sight is recomputed when the hero moves or its sight changes, never per frame.
//
// Sections: the line walk and the sight tree; line of sight; the field of view; exploring.
#include "game/world/Floor.h"

#include "game/world/Door.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Murkhollow
{
namespace
{
constexpr int EXPLORE_RADIUS = 4;

// Closed doors, walls and the outside block sight; floors, stairs, liquids, open doors, objects and creatures do
// not. A door decides for its tile, whatever the tile's type.
bool blocks_sight(const Tile* tile)
{
    if (tile->door != nullptr)
        return !tile->door->open;
    return tile->type == Tile_Wall || tile->type == Tile_Empty;
}

// The last offset of a scan that runs from the centre c toward the far edge of a grid of n cells, at most r away.
int last_offset(int c, int r, int n)
{
    return c + r < n ? r : n - 1 - c;
}

// The integer Bresenham walk from (x0, y0) toward (x1, y1): every tile from the start up to, not including, the
// target is asked whether it blocks. The target itself is never asked, so a wall or closed door at the end of a
// line is seen. True when nothing blocked.
template <typename Blocked>
bool walk_line(int x0, int y0, int x1, int y1, const Blocked& blocked)
{
    const int ax = std::abs(x1 - x0);
    const int ay = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    int x = x0;
    int y = y0;
    if (2 * ax >= 2 * ay)
    {
        int err = 2 * ay - ax;
        while (x != x1)
        {
            if (blocked(x, y))
                return false;
            if (err > 0)
            {
                y += sy;
                err -= 2 * ax;
            }
            x += sx;
            err += 2 * ay;
        }
        return true;
    }
    int err = 2 * ax - ay;
    while (y != y1)
    {
        if (blocked(x, y))
            return false;
        if (err > 0)
        {
            x += sx;
            err -= 2 * ay;
        }
        y += sy;
        err += 2 * ax;
    }
    return true;
}

// The walks of one radius, from the centre to every tile of the disc but the centre, merged into one tree. A
// Bresenham walk depends only on the offset from its start to its target, so one tree serves every centre; walks
// toward neighbouring targets share their first steps, so a tile on a shared beginning is asked once, and a tile
// that blocks cuts off every walk passing through it at once. A node is one step: the tile a walk asks about, and
// the targets whose walks end right after it, which are in sight when no step from the root down to the node
// blocks. The nodes are kept in depth-first order, each knowing where its subtree ends.
class SightTree
{
public:
    struct Node
    {
        int dx, dy;  // the tile asked about, from the centre
        int skip;    // the node after this one's subtree
        int targets; // its targets are targets[targets] up to, not including, the next node's first
    };

    explicit SightTree(int r) : radius(r)
    {
        // The root is the centre, the first step of every walk.
        std::vector<Building> built(1);
        for (int dy = -r; dy <= r; ++dy)
        {
            for (int dx = -r; dx <= r; ++dx)
            {
                if (dx * dx + dy * dy > r * r || (dx == 0 && dy == 0))
                    continue;
                int at = -1;
                walk_line(0, 0, dx, dy,
                          [&](int x, int y)
                          {
                              at = at < 0 ? 0 : child(built, at, x, y);
                              return false;
                          });
                built[static_cast<size_t>(at)].targets.push_back(Orvane::Vector2<int>(dx, dy));
            }
        }
        flatten(built, 0);
        // The end: its first target closes the last node's targets.
        nodes.push_back(Node{0, 0, static_cast<int>(nodes.size()) + 1, static_cast<int>(targets.size())});
    }

    const int radius;
    std::vector<Node> nodes; // depth-first, then one closing node that is not walked
    std::vector<Orvane::Vector2<int>> targets;

private:
    struct Building
    {
        int dx = 0, dy = 0;
        std::vector<int> children;
        std::vector<Orvane::Vector2<int>> targets;
    };

    static int child(std::vector<Building>& built, int parent, int dx, int dy)
    {
        for (int index : built[static_cast<size_t>(parent)].children)
        {
            if (built[static_cast<size_t>(index)].dx == dx && built[static_cast<size_t>(index)].dy == dy)
                return index;
        }
        const int index = static_cast<int>(built.size());
        built.push_back(Building{dx, dy, {}, {}});
        built[static_cast<size_t>(parent)].children.push_back(index);
        return index;
    }

    void flatten(const std::vector<Building>& built, int index)
    {
        const Building& node = built[static_cast<size_t>(index)];
        const size_t slot = nodes.size();
        nodes.push_back(Node{node.dx, node.dy, 0, static_cast<int>(targets.size())});
        targets.insert(targets.end(), node.targets.begin(), node.targets.end());
        for (int next : node.children)
            flatten(built, next);
        nodes[slot].skip = static_cast<int>(nodes.size());
    }
};

// Trees are built on first use of a radius and kept: the hero's sight radius changes rarely. Larger radii, which
// would need large trees, walk their lines one by one.
constexpr int MAX_TREE_RADIUS = 24;

const SightTree* sight_tree(int r)
{
    static std::vector<std::unique_ptr<SightTree>> trees(MAX_TREE_RADIUS + 1);
    if (r < 0 || r > MAX_TREE_RADIUS)
        return nullptr;
    if (!trees[r])
        trees[r] = std::make_unique<SightTree>(r);
    return trees[r].get();
}

// Walks the tree from (cx, cy). Near the edges (`Edge`) a tile outside the grid blocks, as no walk between two
// tiles of the grid goes there, and a target outside the grid is not seen.
template <bool Edge, typename Seen>
void walk_tree(const Floor& floor, const SightTree& tree, int cx, int cy, const Seen& seen)
{
    const SightTree::Node* nodes = tree.nodes.data();
    const Orvane::Vector2<int>* targets = tree.targets.data();
    const int count = static_cast<int>(tree.nodes.size()) - 1;
    const int width = floor.grid_size.x;
    const int height = floor.grid_size.y;
    for (int i = 0; i < count;)
    {
        const SightTree::Node& node = nodes[i];
        const int x = cx + node.dx;
        const int y = cy + node.dy;
        if ((Edge && (x < 0 || y < 0 || x >= width || y >= height)) || blocks_sight(floor.tiles[x][y]))
        {
            i = node.skip;
            continue;
        }
        for (int t = node.targets; t < nodes[i + 1].targets; ++t)
        {
            const int tx = cx + targets[t].x;
            const int ty = cy + targets[t].y;
            if (!Edge || (tx >= 0 && ty >= 0 && tx < width && ty < height))
                seen(tx, ty);
        }
        ++i;
    }
}

// Calls seen(x, y) for every tile of the grid within r of (cx, cy) (the disc, its rim included) that a line from
// the centre reaches: what has_line_of_sight (cx, cy, x, y, r) answers for each, computed together. The centre
// itself always qualifies.
template <typename Seen>
void for_each_in_sight(const Floor& floor, int cx, int cy, int r, const Seen& seen)
{
    const SightTree* tree = sight_tree(r);
    if (tree == nullptr)
    {
        for (int dx = -std::min(cx, r); dx <= last_offset(cx, r, floor.grid_size.x); ++dx)
        {
            for (int dy = -std::min(cy, r); dy <= last_offset(cy, r, floor.grid_size.y); ++dy)
            {
                if (dx * dx + dy * dy <= r * r && floor.has_line_of_sight(cx, cy, cx + dx, cy + dy, r))
                    seen(cx + dx, cy + dy);
            }
        }
        return;
    }
    seen(cx, cy);
    if (cx >= r && cy >= r && cx + r < floor.grid_size.x && cy + r < floor.grid_size.y)
        walk_tree<false>(floor, *tree, cx, cy, seen);
    else
        walk_tree<true>(floor, *tree, cx, cy, seen);
}

// Every tile of the grid is within this many tiles of any other, so a larger radius sees nothing more; it keeps
// the squares of a damaged radius from overflowing.
int useful_radius(const Floor& floor, int radius)
{
    return std::min(radius, floor.grid_size.x + floor.grid_size.y);
}
} // namespace

// ---- Line of sight

bool Floor::has_line_of_sight(int x0, int y0, int x1, int y1, int range) const
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    if (std::abs(dx) < 1 && std::abs(dy) < 1)
        return true;
    const long long reach = range;
    if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy > reach * reach)
        return false;
    // Every tile of the walk lies within the box of the two ends, so two ends inside the grid keep it inside.
    if (get_tile(x0, y0) == nullptr || get_tile(x1, y1) == nullptr)
        return false;
    return walk_line(x0, y0, x1, y1, [this](int x, int y) { return blocks_sight(tiles[x][y]); });
}

// ---- Field of view

void Floor::clear_view()
{
    for (std::vector<Tile*>& column : tiles)
    {
        for (Tile* tile : column)
            tile->in_view = false;
    }
    view_cells.clear();
}

void Floor::update_visibility(const Orvane::Vector2<int>& centre, int radius)
{
    // The same as clearing every tile, at the cost of the last view only: see view_cells.
    for (const Orvane::Vector2<int>& cell : view_cells)
    {
        if (Tile* tile = get_tile(cell.x, cell.y))
            tile->in_view = false;
    }
    view_cells.clear();

    const Tile* centre_tile = get_tile(centre.x, centre.y);
    if (centre_tile == nullptr || centre_tile->type == Tile_Wall)
        return;

    const int r = useful_radius(*this, radius);
    if (r >= 0)
    {
        for_each_in_sight(*this, centre.x, centre.y, r,
                          [this](int x, int y)
                          {
                              tiles[x][y]->in_view = true;
                              view_cells.emplace_back(x, y);
                          });
    }

    // The room is revealed once, when the hero first stands in it; a corridor (-1) is in no room.
    if (centre_tile->room_revealed)
        return;
    auto room = room_tiles.find(centre_tile->room);
    if (room == room_tiles.end())
        return;
    for (const Orvane::Vector2<int>& cell : room->second)
    {
        if (Tile* tile = get_tile(cell.x, cell.y))
            tile->room_revealed = true;
    }
}

bool Floor::is_tile_in_view(int x, int y) const
{
    const Tile* tile = get_tile(x, y);
    return tile != nullptr && tile->in_view;
}

// ---- Exploring

void Floor::explore_tile(int x, int y)
{
    Tile* tile = get_tile(x, y);
    if (tile == nullptr || tile->explored)
        return;
    int room = tile->room;
    if (descriptor != nullptr && descriptor->grid.contains(x, y))
        room = descriptor->grid[x][y].room;
    if (room == -1)
    {
        tile->explored = true;
        return;
    }
    auto found = room_tiles.find(room);
    if (found == room_tiles.end())
        return;
    for (const Orvane::Vector2<int>& cell : found->second)
    {
        if (Tile* member = get_tile(cell.x, cell.y))
            member->explored = true;
    }
}

void Floor::explore_around(const Orvane::Vector2<int>& centre)
{
    const int cx = centre.x;
    const int cy = centre.y;
    if (get_tile(cx, cy) == nullptr)
        return;
    // explore_tile changes only the explored flags, which sight does not read, so the tiles may be explored in
    // any order.
    for_each_in_sight(*this, cx, cy, EXPLORE_RADIUS, [this](int x, int y) { explore_tile(x, y); });
}
} // namespace Murkhollow
