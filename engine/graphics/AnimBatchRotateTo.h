#pragma once
#include "engine/graphics/TweenPool.h"
#include "engine/core/Callback.h"

#include <vector>

namespace Orvane
{
class Object2d;

// A rotation tween record; owned by its pool and reused once its tween is over. Times are milliseconds.
struct RotateToEntry
{
    float time_left = 0.0f;
    bool done = false;
    bool return_trip = false;
    float duration = 0.0f;
    Object2d* target = nullptr;
    bool release_target = false;
    std::vector<cb::Callback1<void, Object2d*>> callbacks;
    double angular_speed = 0.0; // radians per millisecond
    bool clockwise = false;     // the angle increases
    float target_degrees = 0.0f;
    float start_degrees = 0.0f;
};

// Animates up to MAX_TWEENS rotation tweens per frame, one entry each, for the AnimationManager's shortcuts.
// Registers itself with the AnimationManager when built; the manager owns it and releases it at shut-down.
class AnimBatchRotateTo : public TweenPool<RotateToEntry>
{
public:
    AnimBatchRotateTo();

    // Turns to `degrees` the way `clockwise` says, the long way round if need be.
    // The callback, when given, is copied. A request beyond MAX_TWEENS running tweens jumps to its end next frame.
    void add(Object2d* target, float degrees, bool clockwise, float duration, bool return_trip, bool release_target,
             const cb::Callback1<void, Object2d*>* callback);

    void update(float& elapsed_ms) override;
};
} // namespace Orvane
