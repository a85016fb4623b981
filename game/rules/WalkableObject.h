#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Vector2.h"
#include "game/world/GameObject.h"

#include <vector>

namespace Orvane
{
class ovAStarNode;
class ovAStarSolution;
} // namespace Orvane

namespace Murkhollow
{
class AStarGridParams;

enum Direction
{
    Direction_Up = 0,
    Direction_Down = 1,
    Direction_Right = 2,
    Direction_Left = 3,
};

// A floor object that moves from tile to tile. Each move searches the floor's path world, keeps only the first
// step, claims the destination tile at once and then glides the sprite there over the following frames. Every
// creature is one.
class WalkableObject : public GameObject, public Orvane::AnimationController
{
public:
    static constexpr int WALK_STATE_STANDING = 0;
    static constexpr int WALK_STATE_WALKING = 2;
    // More search steps than this and the destination counts as unreachable, whether a path exists or not.
    static constexpr int MAX_SEARCH_STEPS = 80;
    static constexpr float WALK_SPEED = 18.0f;
    static constexpr float GAMEPAD_WALK_SPEED = 16.0f;
    // Closer than this to the tile's anchor, the sprite snaps onto it.
    static constexpr float SNAP_DISTANCE = 5.0f;

    WalkableObject();
    ~WalkableObject() override;
    WalkableObject(const WalkableObject&) = delete;
    WalkableObject& operator=(const WalkableObject&) = delete;

    // Starts a one-tile move toward tile (x, y). False (and standing still) on the own tile or when no path is
    // found within MAX_SEARCH_STEPS.
    virtual bool move_to(int x, int y);
    virtual void set_direction(Direction value);
    virtual void on_move_finished(bool arrived);
    virtual void on_walk_started();
    virtual void on_walk_stopped();

    void step_along_path(float& elapsed_ms);
    void face_point(const Orvane::Vector2<float>& point);
    void update(float& elapsed_ms) override;

    Direction get_direction() const { return direction; }
    bool is_walking() const { return walk_state == WALK_STATE_WALKING; }
    AStarGridParams* get_params() const { return params; }

    int walk_state = WALK_STATE_STANDING;
    Direction direction = Direction_Down;
    float walk_speed = WALK_SPEED; // pixels per 100 ms, fixed at construction
    int steps_per_move = 1;
    Orvane::ovAStarSolution* solution = nullptr; // owned; owns params
    AStarGridParams* params = nullptr;
    std::vector<Orvane::ovAStarNode*>* path = nullptr; // the solution's
    int path_index = 0;
    Orvane::Vector2<int> target_tile = Orvane::Vector2<int>(0, 0);
    bool flying = false;
    bool hopping = false;

private:
    // Depth of the walker standing on row y of the current floor.
    void set_depth_for_row(int y);
};
} // namespace Murkhollow
