// What the rest of the game asks the live floor about its tiles, and how creatures and objects are put on them:
// coordinate conversion, walkability and the nearest free tile, the object a click or a step addresses,
// proximity tests, and placement and removal. Unless an operation says otherwise, callers pass tiles inside the
// grid; the operations that take coordinates from outside (clicks, AI targets) check them anyway.
#include "game/world/Floor.h"

#include "engine/core/Random.h"
#include "engine/core/Sprite.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "game/world/Door.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GameObject.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Murkhollow
{
namespace
{
// Which ring tiles a nearest-walkable search admits.
enum class RingFilter
{
    Any,
    InLine,  // column x or row y
    OffLine, // neither column x nor row y
};

constexpr float SHADOW_ON_EMPTY_TILE = 0.97999f;
constexpr float SHADOW_ABOVE_STACK = 0.0001f;
constexpr int BOSS_DISTANCE = 5;
constexpr int SHOPKEEPER_DISTANCE = 2;

GameObject* hero_in_play()
{
    return Run::current_hero();
}

bool is_boss(const GameObject* occupant)
{
    const Enemy* enemy = dynamic_cast<const Enemy*>(occupant);
    return enemy != nullptr && enemy->kind == Creature_Enemy && enemy->is_boss;
}

bool is_npc(const GameObject* occupant)
{
    const LiveObject* creature = dynamic_cast<const LiveObject*>(occupant);
    return creature != nullptr && creature->kind == Creature_NPC;
}

// Some tile within `distance` columns and rows of the hero's tile is seen now and holds an occupant `wanted`
// accepts.
bool seen_near_hero(const Floor& floor, int distance, bool (*wanted)(const GameObject*))
{
    const GameObject* hero = hero_in_play();
    if (hero == nullptr)
        return false;
    const Orvane::Vector2<int> at = hero->tile;
    const int x_first = std::max(0, at.x - distance);
    const int x_last = std::min(floor.grid_size.x - 1, at.x + distance);
    const int y_first = std::max(0, at.y - distance);
    const int y_last = std::min(floor.grid_size.y - 1, at.y + distance);
    for (int x = x_first; x <= x_last; ++x)
    {
        for (int y = y_first; y <= y_last; ++y)
        {
            const Tile* tile = floor.tiles[x][y];
            if (tile->explored && tile->in_view && tile->occupant != nullptr && wanted(tile->occupant))
                return true;
        }
    }
    return false;
}
} // namespace

bool objects_adjacent(GameObject* a, GameObject* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    const Orvane::Vector2<int> p = a->tile;
    const Orvane::Vector2<int> q = b->tile;
    return (p.y == q.y && std::abs(p.x - q.x) == 1) || (p.x == q.x && std::abs(p.y - q.y) == 1);
}

// ---- Coordinates

bool Floor::pixel_to_tile(const Orvane::Vector2<float>& pixel, int& x, int& y) const
{
    // Truncation toward zero: a pixel less than one tile left of or above the grid still maps to column or row 0.
    // The range is checked before converting, so no pixel (a NaN or a huge one) converts out of the int range.
    const float column = pixel.x / static_cast<float>(tile_size.x);
    const float row = pixel.y / static_cast<float>(tile_size.y);
    if (!(column > -1.0f && row > -1.0f && column < static_cast<float>(grid_size.x) &&
          row < static_cast<float>(grid_size.y)))
        return false;
    x = static_cast<int>(column);
    y = static_cast<int>(row);
    return true;
}

Orvane::Vector2<float> Floor::tile_to_pixel_center(int x, int y) const
{
    const float w = static_cast<float>(tile_size.x);
    const float h = static_cast<float>(tile_size.y);
    return Orvane::Vector2<float>(static_cast<float>(x) * w + w * 0.5f, static_cast<float>(y) * h + h * 0.5f);
}

Orvane::Vector2<float> Floor::tile_to_character_position(int x, int y) const
{
    const float w = static_cast<float>(tile_size.x);
    const float h = static_cast<float>(tile_size.y);
    return Orvane::Vector2<float>(static_cast<float>(x) * w + w * 0.5f, static_cast<float>(y) * h + h * 0.7f);
}

void Floor::place_object_at_tile(GameObject* object, int x, int y)
{
    object->position = tile_to_pixel_center(x, y);
    object->tile = Orvane::Vector2<int>(x, y);
}

// ---- Walkability and free tiles

[[gnu::always_inline]] inline bool Floor::walkable(int x, int y, AStarGridParams* mover) const
{
    // Every step of every path search asks this four times: the grid is read here rather than through get_tile.
    if (x < 0 || y < 0 || x >= grid_size.x || y >= grid_size.y)
        return false;
    const Tile* tile = tiles[x][y];
    if (tile->occupant != nullptr)
        return false;
    const bool allow_pads = mover != nullptr && mover->allow_pads;
    for (const GameObject* object : tile->objects)
    {
        if (!object->is_walkable() || (!allow_pads && object->type == Object_TeleportPad))
            return false;
    }
    if (tile->door != nullptr)
        return tile->door->open;
    if (tile->type == Tile_StairsDown || tile->type == Tile_StairsUp)
        return mover != nullptr && mover->allow_stairs;
    return tile->type == Tile_Walkable;
}

bool Floor::is_walkable(int x, int y, AStarGridParams* mover) const
{
    return walkable(x, y, mover);
}

void Floor::walkable_steps(const int cells[4][2], AStarGridParams* mover, bool out[4]) const
{
    // One call a step of the path search instead of four, the test inlined in it.
    for (int i = 0; i < 4; ++i)
        out[i] = walkable(cells[i][0], cells[i][1], mover);
}

// The ring search shared by the three nearest-walkable operations: squares of growing half-size k around (x, y),
// clamped to the grid (and kept off column and row 0 when `lower` is 1), whose border tiles are scored by the
// rounded-up distance to `reference`; the first ring that holds a walkable tile decides, ties at random.
static Orvane::Vector2<int> ring_search(const Floor& floor, const Orvane::Vector2<int>& reference, int x, int y,
                                        AStarGridParams* mover, int lower, RingFilter filter)
{
    const int width = floor.grid_size.x;
    const int height = floor.grid_size.y;
    Orvane::Vector2<int> best = reference;
    int best_distance = INT_MAX;
    for (int k = 1; k < width; ++k)
    {
        const int x_first = std::max(lower, x - k);
        const int x_last = std::min(width - 1, x + k);
        const int y_first = std::max(lower, y - k);
        const int y_last = std::min(height - 1, y + k);
        bool found = false;
        for (int cx = x_first; cx <= x_last; ++cx)
        {
            const bool edge_column = cx == x_first || cx == x_last;
            for (int cy = y_first; cy <= y_last; ++cy)
            {
                // Inside the square only the first and last rows belong to the ring.
                if (!edge_column && cy != y_first && cy != y_last)
                    continue;
                const bool in_line = cx == x || cy == y;
                if ((filter == RingFilter::InLine && !in_line) || (filter == RingFilter::OffLine && in_line))
                    continue;
                if (!floor.is_walkable(cx, cy, mover))
                    continue;
                const float dx = static_cast<float>(cx - reference.x);
                const float dy = static_cast<float>(cy - reference.y);
                const int distance = static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy)));
                if (distance < best_distance || (distance == best_distance && Orvane::random_chance(0.5f)))
                {
                    best_distance = distance;
                    best = Orvane::Vector2<int>(cx, cy);
                }
                found = true;
            }
        }
        if (found)
            return best;
    }
    return reference;
}

Orvane::Vector2<int> Floor::nearest_walkable(const Orvane::Vector2<int>& reference, int x, int y,
                                             AStarGridParams* mover) const
{
    if (is_walkable(x, y, mover))
        return Orvane::Vector2<int>(x, y);
    // Column and row 0 are kept out: the walls around every floor stand there.
    return ring_search(*this, reference, x, y, mover, 1, RingFilter::Any);
}

Orvane::Vector2<int> Floor::nearest_walkable_in_line(const Orvane::Vector2<int>& reference, int x, int y,
                                                     AStarGridParams* mover) const
{
    // A walk's target: a free tile is its own, or every step of a walk would aim one tile short of the last.
    if (is_walkable(x, y, mover))
        return Orvane::Vector2<int>(x, y);
    return ring_search(*this, reference, x, y, mover, 0, RingFilter::InLine);
}

Orvane::Vector2<int> Floor::nearest_walkable_off_line(const Orvane::Vector2<int>& reference, int x, int y) const
{
    return ring_search(*this, reference, x, y, nullptr, 0, RingFilter::OffLine);
}

bool Floor::has_hazard_at(int x, int y) const
{
    const Tile* tile = get_tile(x, y);
    return tile != nullptr && tile->has_object_of_type(Object_Hazard);
}

GameObject* Floor::find_object_of_type(ObjectType object_type, int x, int y) const
{
    const Tile* tile = get_tile(x, y);
    if (tile == nullptr)
        return nullptr;
    for (GameObject* object : tile->objects)
    {
        if (object->type == object_type)
            return object;
    }
    return nullptr;
}

bool Floor::get_stairs_destination(int x, int y, int& floor, Orvane::Vector2<int>& arrival) const
{
    const Tile* tile = get_tile(x, y);
    if (tile == nullptr || descriptor == nullptr || (tile->type != Tile_StairsDown && tile->type != Tile_StairsUp))
        return false;
    for (const StairLink& link : descriptor->stairs)
    {
        if (link.tile.x != x || link.tile.y != y)
            continue;
        if (link.linked_floor == -1)
            return false;
        floor = link.linked_floor;
        arrival = link.arrival;
        return true;
    }
    return false;
}

// ---- Objects

GameObject* Floor::get_object_at(int x, int y, bool check_below, GameObject* exclude) const
{
    const Tile* tile = get_tile(x, y);
    if (tile == nullptr)
        return nullptr;
    // Creatures and doors standing lower down are drawn over this tile, so a click here may mean them.
    if (check_below && y + 1 < grid_size.y)
    {
        const Tile* below = tiles[x][y + 1];
        if (below->occupant != nullptr && below->occupant != exclude &&
            below->occupant->contains(tile_to_pixel_center(x, y)))
            return below->occupant;
        if (below->door != nullptr)
            return below->door;
        if (y + 2 < grid_size.y && tiles[x][y + 2]->door != nullptr)
            return tiles[x][y + 2]->door;
    }
    if (!tile->explored || !tile->in_view)
        return nullptr;
    if (tile->occupant != nullptr && tile->occupant != exclude)
        return tile->occupant;
    for (auto it = tile->objects.rbegin(); it != tile->objects.rend(); ++it)
    {
        GameObject* object = *it;
        if (object != exclude && object->is_interactive() && object->type != Object_Door)
            return object;
    }
    return tile->door;
}

bool Floor::locate_object(const Orvane::Vector2<int>& from, GameObject* object, int radius,
                          Orvane::Vector2<int>& out) const
{
    const int x_first = std::max(0, from.x - radius);
    const int x_last = std::min(grid_size.x - 1, from.x + radius);
    const int y_first = std::max(0, from.y - radius);
    const int y_last = std::min(grid_size.y - 1, from.y + radius);
    for (int x = x_first; x <= x_last; ++x)
    {
        for (int y = y_first; y <= y_last; ++y)
        {
            const Tile* tile = tiles[x][y];
            if (!tile->explored || !tile->in_view)
                continue;
            bool match = tile->occupant == object;
            for (auto it = tile->objects.rbegin(); !match && it != tile->objects.rend(); ++it)
                match = *it == object;
            if (!match)
                match = tile->door != nullptr && tile->door == object;
            if (match)
            {
                out = Orvane::Vector2<int>(x, y);
                return true;
            }
        }
    }
    return false;
}

bool Floor::boss_near_hero() const
{
    return seen_near_hero(*this, BOSS_DISTANCE, is_boss);
}

bool Floor::shopkeeper_near_hero() const
{
    return seen_near_hero(*this, SHOPKEEPER_DISTANCE, is_npc);
}

// ---- Placement and removal

void Floor::add_effect_object(Orvane::Object2d* object)
{
    if (object == nullptr)
        return;
    object->add_listener(this);
    effect_objects.push_back(object);
}

bool Floor::put_object_on_tile(GameObject* object, int x, int y)
{
    Tile* tile = get_tile(x, y);
    if (tile == nullptr || object == nullptr || !tile->insert(object))
        return false;
    object->add_listener(this);
    add_listener(object);
    object->position = tile_to_pixel_center(x, y);
    return true;
}

bool Floor::accepts_dropped_item(int x, int y) const
{
    const Tile* tile = get_tile(x, y);
    if (tile == nullptr)
        return false;
    if (tile->occupant != nullptr && tile->occupant != hero_in_play())
        return false;
    if (tile->has_object_of_type(Object_TeleportPad) || tile->has_blocking_object())
        return false;
    if (tile->door != nullptr && !tile->door->open)
        return false;
    return tile->type == Tile_Walkable && tile->objects.size() < static_cast<size_t>(TileSlot::MAX_OBJECTS);
}

bool Floor::drop_item(int x, int y, GameObject* item)
{
    Tile* tile = get_tile(x, y);
    if (item == nullptr || !accepts_dropped_item(x, y) || !tile->push(item, true))
        return false;
    item->add_listener(this);
    add_listener(item);
    place_object_at_tile(item, x, y);
    return true;
}

void Floor::add_character(LiveObject* creature, int x, int y)
{
    Tile* tile = get_tile(x, y);
    if (tile == nullptr || creature == nullptr)
        return;
    tile->occupant = creature;
    creature->tile = Orvane::Vector2<int>(x, y);
    creature->position = tile_to_character_position(x, y);
    creature->depth = creature_depth(y);
    creature->add_listener(this);
    add_listener(creature);
    if (creature->kind == Creature_Enemy)
    {
        enemies.push_back(creature);
        // The running update walks the enemy list; it must not go on over a list that grew under it.
        update_aborted = true;
    }
    else if (creature->kind == Creature_Pet)
    {
        pets.push_back(creature);
    }
}

void Floor::place_character(LiveObject* creature, int x, int y)
{
    if (creature == nullptr)
        return;
    creature->position = tile_to_character_position(x, y);
    set_occupant(creature, x, y, true);
}

void Floor::set_occupant(LiveObject* creature, int x, int y, bool set_depth)
{
    Tile* target = get_tile(x, y);
    if (target == nullptr || creature == nullptr)
        return;
    for (std::vector<Tile*>& column : tiles)
    {
        for (Tile* tile : column)
        {
            if (tile->occupant == creature)
                tile->occupant = nullptr;
        }
    }
    target->occupant = creature;
    creature->tile = Orvane::Vector2<int>(x, y);
    if (set_depth)
        creature->depth = creature_depth(y);
    // The shadow lies just above the tile's objects, so a creature standing on loot keeps its shadow over it.
    if (creature->shadow != nullptr)
        creature->shadow->depth =
            target->objects.empty() ? SHADOW_ON_EMPTY_TILE : target->objects.back()->depth - SHADOW_ABOVE_STACK;
}

bool Floor::remove_object_at(int x, int y, GameObject* object)
{
    const Tile* tile = get_tile(x, y);
    if (object == nullptr || tile == nullptr || !tile->explored || !tile->in_view)
        return false;
    if (std::find(tile->objects.rbegin(), tile->objects.rend(), object) == tile->objects.rend())
        return false;
    // The object stops telling the floor about itself; the floor then forgets it everywhere. It is not released:
    // the caller takes it (a pick-up, for instance).
    object->Orvane::Reference::unlink(this);
    unlink(object);
    return true;
}
} // namespace Murkhollow
