// The hero's field of view and what the hero has seen: line of sight, the in-view flags around a centre, and the
// explored and room-revealed flags. Sight is recomputed when the hero moves or its sight changes, never per frame.
#include "game/world/Floor.h"

#include "game/world/Door.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <cstdlib>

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
} // namespace

bool Floor::has_line_of_sight(int x0, int y0, int x1, int y1, int range) const
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    if (ax < 1 && ay < 1)
        return true;
    if (dx * dx + dy * dy > range * range)
        return false;
    // Every tile of the walk lies within the box of the two ends, so two ends inside the grid keep it inside.
    if (get_tile(x0, y0) == nullptr || get_tile(x1, y1) == nullptr)
        return false;

    // Integer Bresenham from the start, stopping before the target: the target itself is never tested, so a wall
    // or closed door at the end of the line is seen.
    int x = x0;
    int y = y0;
    if (2 * ax >= 2 * ay)
    {
        int err = 2 * ay - ax;
        while (x != x1)
        {
            if (blocks_sight(tiles[x][y]))
                return false;
            if (err > 0)
            {
                y += sy;
                err -= 2 * ax;
            }
            x += sx;
            err += 2 * ay;
        }
    }
    else
    {
        int err = 2 * ax - ay;
        while (y != y1)
        {
            if (blocks_sight(tiles[x][y]))
                return false;
            if (err > 0)
            {
                x += sx;
                err -= 2 * ay;
            }
            y += sy;
            err += 2 * ax;
        }
    }
    return true;
}

void Floor::clear_view()
{
    for (std::vector<Tile*>& column : tiles)
    {
        for (Tile* tile : column)
            tile->in_view = false;
    }
}

void Floor::update_visibility(const Orvane::Vector2<int>& centre, int radius)
{
    clear_view();
    const Tile* centre_tile = get_tile(centre.x, centre.y);
    if (centre_tile == nullptr || centre_tile->type == Tile_Wall)
        return;

    const int cx = centre.x;
    const int cy = centre.y;
    const int r = radius;
    const int j_last = last_offset(cy, r, grid_size.y);
    const int i_first = -std::min(cx, r);
    const int i_last = last_offset(cx, r, grid_size.x);
    for (int j = -std::min(cy, r); j <= j_last; ++j)
    {
        for (int i = i_first; i <= i_last; ++i)
        {
            if (i * i + j * j <= r * r && has_line_of_sight(cx, cy, cx + i, cy + j, r))
                tiles[cx + i][cy + j]->in_view = true;
        }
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

void Floor::explore_tile(int x, int y)
{
    Tile* tile = get_tile(x, y);
    if (tile == nullptr || tile->explored)
        return;
    int room = tile->room;
    if (descriptor != nullptr && x < descriptor->size.x && y < descriptor->size.y)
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
    const int r = EXPLORE_RADIUS;
    const int i_last = last_offset(cx, r, grid_size.x);
    const int j_first = -std::min(cy, r);
    const int j_last = last_offset(cy, r, grid_size.y);
    for (int i = -std::min(cx, r); i <= i_last; ++i)
    {
        for (int j = j_first; j <= j_last; ++j)
        {
            if (i * i + j * j <= r * r && has_line_of_sight(cx, cy, cx + i, cy + j, r))
                explore_tile(cx + i, cy + j);
        }
    }
}

bool Floor::is_tile_in_view(int x, int y) const
{
    const Tile* tile = get_tile(x, y);
    return tile != nullptr && tile->in_view;
}
} // namespace Murkhollow
