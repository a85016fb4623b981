#pragma once
#include "engine/graphics/TweenPool.h"
#include "engine/core/Callback.h"
#include "engine/core/Color.h"

#include <vector>

namespace Orvane
{
class Object2d;

// A colour tween record; owned by its pool and reused once its tween is over. Times are milliseconds.
struct ColorLerpEntry
{
    float time_left = 0.0f;
    bool done = false;
    float duration = 0.0f;
    Object2d* target = nullptr;
    bool release_target = false;
    Color from;
    Color to;
    bool return_trip = false;
    std::vector<cb::Callback1<void, Object2d*>> callbacks;
};

// Animates up to MAX_TWEENS colour tweens per frame, one entry each, for the AnimationManager's shortcuts.
// Registers itself with the AnimationManager when built; the manager owns it and releases it at shut-down.
class AnimBatchColorLerp : public TweenPool<ColorLerpEntry>
{
public:
    AnimBatchColorLerp();

    // A second request for an object that already fades replaces that fade.
    // The callback, when given, is copied. A request beyond MAX_TWEENS running tweens jumps to its end next frame.
    void add(Object2d* target, const Color& to, float duration, bool return_trip, bool release_target,
             const cb::Callback1<void, Object2d*>* callback);

    void update(float& elapsed_ms) override;
};
} // namespace Orvane
