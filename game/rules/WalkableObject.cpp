/*
 * Turns a request to go to a tile into one glide of the sprite. move_to() searches the level
 * world, trims the result to its last nodes, faces the walker and claims the new tile; update()
 * then runs step_along_path() frame by frame until the sprite snaps onto the tile's anchor.
 * walk_state, path and path_index carry the move between the two, and path points into the
 * solution, so it holds only until the next search resets it. The hooks with empty bodies let a
 * subclass react to the start and end of a walk.
 */
#include "game/rules/WalkableObject.h"

#include "engine/core/ovAStarNodeFactory.h"
#include "engine/core/ovAStarSolution.h"
#include "game/data/RunRecord.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/LiveObject.h"
#include "game/world/Floor.h"
#include "game/world/LevelWorld.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
float distance_between(const Orvane::Vector2<float>& a, const Orvane::Vector2<float>& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Unchecked downcast: it holds because the nodes come from the level world's factory, the one
// move_to() takes its own LevelNodes from.
const LevelNode* level_node(const Orvane::ovAStarNode* node)
{
    return static_cast<const LevelNode*>(node);
}
} // namespace

WalkableObject::WalkableObject() : GameObject(Object_Entity)
{
    name = "Unknown Walkable Object";
    if (RunRecord::current() != nullptr && RunRecord::current()->gamepad_mode)
        walk_speed = GAMEPAD_WALK_SPEED;
    params = new AStarGridParams();
    solution = new Orvane::ovAStarSolution(params);
}

WalkableObject::~WalkableObject()
{
    path = nullptr;
    // The solution owns params and holds the path vector, so a single release covers all three and
    // the other pointers are merely cleared.
    Orvane::ovAStarSolution* owned = solution;
    solution = nullptr;
    params = nullptr;
    owned->release();
}

bool WalkableObject::move_to(int x, int y)
{
    // Both assignments take effect even if the call then fails: the new target stays recorded, and
    // a walk in progress ends without on_move_finished() or on_walk_stopped().
    target_tile = Orvane::Vector2<int>(x, y);
    walk_state = WALK_STATE_STANDING;
    if (tile.x == x && tile.y == y)
        return false;
    Floor* floor = Floor::instance;
    if (floor == nullptr || floor->level_world == nullptr)
        return false;
    // Copied before each search because flying may have changed since the last one.
    params->flying = flying;
    if (solution->world == nullptr)
        solution->set_world(floor->level_world);
    Orvane::ovAStarNodeFactory* factory = solution->world->get_node_factory();
    auto* start = static_cast<LevelNode*>(factory->take());
    start->x = tile.x;
    start->y = tile.y;
    auto* goal = static_cast<LevelNode*>(factory->take());
    goal->x = x;
    goal->y = y;
    solution->reset();
    solution->start(start, goal);
    factory->give_back(start);
    factory->give_back(goal);
    for (int step = 0; step < MAX_SEARCH_STEPS; ++step)
    {
        if (!solution->step())
            break;
    }
    std::vector<Orvane::ovAStarNode*>& found = solution->path;
    if (found.empty())
        return false;
    // The path runs from the goal back to the start, so the far end is cut from the front. With
    // steps_per_move 1, a path of five nodes loses three; the start remains at index 1 and the
    // neighbouring tile at index 0.
    while (static_cast<int>(found.size()) > steps_per_move + 1)
    {
        factory->give_back(found.front());
        found.erase(found.begin());
    }
    path = &found;
    path_index = 0;
    walk_state = WALK_STATE_WALKING;

    const LevelNode* next = level_node(found[0]);
    face_point(floor->tile_to_character_position(next->x, next->y));
    // Going down, the walker takes the new row's depth at once; going up, it keeps the old row's
    // until the walk has ended.
    if (next->y > tile.y)
        set_depth_for_row(next->y);
    // The hook runs before the claim, so it still sees the old tile.
    on_walk_started();
    // The destination is claimed before the sprite moves, so nothing else steps onto it meanwhile.
    if (auto* creature = dynamic_cast<LiveObject*>(this))
        floor->set_occupant(creature, next->x, next->y, false);
    else
        tile = Orvane::Vector2<int>(next->x, next->y);
    return true;
}

void WalkableObject::set_direction(Direction value)
{
    direction = value;
}

void WalkableObject::on_move_finished(bool)
{
}

void WalkableObject::on_walk_started()
{
}

void WalkableObject::on_walk_stopped()
{
}

void WalkableObject::face_point(const Orvane::Vector2<float>& point)
{
    // Later tests override earlier ones: a diagonal point faces up or down.
    Direction facing = direction;
    if (point.x > position.x)
        facing = Direction_Right;
    if (position.x > point.x)
        facing = Direction_Left;
    if (point.y > position.y)
        facing = Direction_Down;
    if (position.y > point.y)
        facing = Direction_Up;
    set_direction(facing);
}

void WalkableObject::step_along_path(float& elapsed_ms)
{
    Floor* floor = Floor::instance;
    // After the snap path_index is -1, so arrival is reported on the following update. walk_state
    // is reset first: is_walking() is already false inside the hooks.
    if (path_index < 0 || path == nullptr || floor == nullptr || path_index >= static_cast<int>(path->size()))
    {
        walk_state = WALK_STATE_STANDING;
        on_move_finished(true);
        on_walk_stopped();
        set_depth_for_row(tile.y);
        return;
    }
    const LevelNode* node = level_node((*path)[static_cast<size_t>(path_index)]);
    const Orvane::Vector2<float> target = floor->tile_to_character_position(node->x, node->y);
    const float distance = distance_between(position, target);
    if (distance < SNAP_DISTANCE)
    {
        position = target;
        tile = Orvane::Vector2<int>(static_cast<int>(position.x / static_cast<float>(floor->tile_size.x)),
                                    static_cast<int>(position.y / static_cast<float>(floor->tile_size.y)));
        --path_index;
        return;
    }
    // No division by zero: distances below SNAP_DISTANCE have returned above.
    const Orvane::Vector2<float> unit((target.x - position.x) / distance, (target.y - position.y) / distance);
    const float frames = elapsed_ms / 100.0f;
    float factor = 1.0f;
    float rise = 0.0f;
    if (hopping)
    {
        // A level hop climbs one pixel per call, whatever the elapsed time, until the sprite is
        // about five pixels above its target; from then on, as on vertical moves, it glides at 0.8
        // speed instead.
        if (target.y >= position.y - SNAP_DISTANCE && target.y < position.y + SNAP_DISTANCE)
            rise = -1.0f;
        else
            factor = 0.8f;
    }
    position.x += unit.x * walk_speed * factor * frames;
    position.y += unit.y * walk_speed * factor * frames + rise;
    // A long frame may overshoot. From 6 pixels away, a step of 18 ends 12 beyond the target,
    // farther than before, so the sprite is put on the target.
    if (distance_between(position, target) > distance)
        position = target;
}

void WalkableObject::update(float& elapsed_ms)
{
    if (walk_state == WALK_STATE_WALKING)
        step_along_path(elapsed_ms);
}

void WalkableObject::set_depth_for_row(int y)
{
    if (Floor::instance != nullptr)
        depth = Floor::instance->creature_depth(y);
}
} // namespace Murkhollow
