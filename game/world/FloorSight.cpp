// The hero's field of view and what the hero has seen: line of sight, the in-view flags around a centre, and the
// explored and room-revealed flags. Sight is recomputed when the hero moves or its sight changes, never per frame.
//
// Sections: the line walk and the sight window; line of sight; the field of view; exploring.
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

// The walks of one radius: from the centre to every tile of the disc, as positions in a square window of side
// 2r + 1 around the centre. A Bresenham walk depends only on the offset from its start to its target, so one table
// serves every centre, and a field of view then reads one byte per step instead of a tile, its door and its type.
class SightLines
{
public:
    struct Line
    {
        int dx, dy;      // the target, from the centre
        int first, last; // its steps: steps[first] up to, not including, steps[last]
    };

    explicit SightLines(int r) : radius(r), side(2 * r + 1)
    {
        for (int dy = -r; dy <= r; ++dy)
        {
            for (int dx = -r; dx <= r; ++dx)
            {
                if (dx * dx + dy * dy > r * r)
                    continue;
                Line line{dx, dy, static_cast<int>(steps.size()), 0};
                walk_line(0, 0, dx, dy,
                          [this](int x, int y)
                          {
                              steps.push_back(static_cast<std::uint16_t>(index(x, y)));
                              return false;
                          });
                line.last = static_cast<int>(steps.size());
                lines.push_back(line);
            }
        }
    }

    // The window position of an offset from the centre.
    int index(int dx, int dy) const { return (dx + radius) * side + (dy + radius); }

    const int radius;
    const int side;
    std::vector<Line> lines;
    std::vector<std::uint16_t> steps;
};

// Tables are built on first use of a radius and kept: the hero's sight radius changes rarely. Larger radii, which
// would need large tables, walk their lines one by one.
constexpr int MAX_TABLE_RADIUS = 24;

const SightLines* sight_lines(int r)
{
    static std::vector<std::unique_ptr<SightLines>> tables(MAX_TABLE_RADIUS + 1);
    if (r < 0 || r > MAX_TABLE_RADIUS)
        return nullptr;
    if (!tables[r])
        tables[r] = std::make_unique<SightLines>(r);
    return tables[r].get();
}

// Fills `window` with whether each tile of the square of `lines` around (cx, cy) blocks sight; the part of the
// square outside the grid blocks (no walk between two tiles of the grid goes there).
void fill_window(const Floor& floor, const SightLines& lines, int cx, int cy, std::vector<std::uint8_t>& window)
{
    const int r = lines.radius;
    window.assign(static_cast<size_t>(lines.side * lines.side), 1);
    const int x_first = std::max(0, cx - r);
    const int x_last = std::min(floor.grid_size.x - 1, cx + r);
    const int y_first = std::max(0, cy - r);
    const int y_last = std::min(floor.grid_size.y - 1, cy + r);
    for (int x = x_first; x <= x_last; ++x)
    {
        const std::vector<Tile*>& column = floor.tiles[x];
        std::uint8_t* out = &window[static_cast<size_t>(lines.index(x - cx, y_first - cy))];
        for (int y = y_first; y <= y_last; ++y)
            *out++ = blocks_sight(column[y]) ? 1 : 0;
    }
}

// Calls seen(x, y) for every tile of the grid within r of (cx, cy) (the disc, its rim included) that a line from
// the centre reaches: what has_line_of_sight (cx, cy, x, y, r) answers for each, computed together.
template <typename Seen>
void for_each_in_sight(const Floor& floor, std::vector<std::uint8_t>& window, int cx, int cy, int r, const Seen& seen)
{
    const SightLines* lines = sight_lines(r);
    if (lines == nullptr)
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
    fill_window(floor, *lines, cx, cy, window);
    const std::uint8_t* blocked = window.data();
    const std::uint16_t* steps = lines->steps.data();
    for (const SightLines::Line& line : lines->lines)
    {
        const int x = cx + line.dx;
        const int y = cy + line.dy;
        if (x < 0 || y < 0 || x >= floor.grid_size.x || y >= floor.grid_size.y)
            continue;
        int k = line.first;
        while (k < line.last && blocked[steps[k]] == 0)
            ++k;
        if (k == line.last)
            seen(x, y);
    }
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
        for_each_in_sight(*this, sight_window, centre.x, centre.y, r,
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
    if (descriptor != nullptr && x < static_cast<int>(descriptor->grid.size()) &&
        y < static_cast<int>(descriptor->grid[x].size()))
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
    for_each_in_sight(*this, sight_window, cx, cy, EXPLORE_RADIUS, [this](int x, int y) { explore_tile(x, y); });
}
} // namespace Murkhollow
