#pragma once
#include "engine/graphics/TweenPool.h"
#include "engine/core/Callback.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class Object2d;

// A scale tween record; owned by its pool and reused once its tween is over. Times are milliseconds.
struct ScaleLerpEntry
{
    float time_left = 0.0f;
    bool done = false;
    float duration = 0.0f;
    Object2d* target = nullptr;
    bool release_target = false;
    Vector2<float> from;
    Vector2<float> to;
    bool return_trip = false;
    std::vector<cb::Callback1<void, Object2d*>> callbacks;
};

// Animates up to MAX_TWEENS scale tweens per frame, one entry each, for the AnimationManager's shortcuts.
// Registers itself with the AnimationManager when built; the manager owns it and releases it at shut-down.
class AnimBatchLerpScale : public TweenPool<ScaleLerpEntry>
{
public:
    AnimBatchLerpScale();

    // Several scale tweens may run on one object.
    // The callback, when given, is copied. A request beyond MAX_TWEENS running tweens jumps to its end next frame.
    void add(Object2d* target, const Vector2<float>& to_scale, float duration, bool return_trip, bool release_target,
             const cb::Callback1<void, Object2d*>* callback);

    void update(float& elapsed_ms) override;
};
} // namespace Orvane
