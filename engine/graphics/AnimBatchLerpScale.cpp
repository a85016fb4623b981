/*
 * Scales objects over time. add takes a pool entry, links pool and target to each other and stores
 * the current scale as the start; update gives run_tweens the steps for blending, finishing and
 * turning back. add does not look for an earlier tween of the same target, so several can run,
 * each setting the whole scale.
 */
#include "engine/graphics/AnimBatchLerpScale.h"
#include "engine/core/Object2d.h"

namespace Orvane
{
AnimBatchLerpScale::AnimBatchLerpScale()
{
    name = "AnimBatchLerpScale";
    set_enabled(true);
}

void AnimBatchLerpScale::add(Object2d* target, const Vector2<float>& to_scale, float duration, bool return_trip,
                             bool release_target, const cb::Callback1<void, Object2d*>* callback)
{
    if (target == nullptr)
        return;
    ScaleLerpEntry* entry = take_entry(duration);
    entry->target = target;
    target->add_listener(this);
    add_listener(target);
    entry->from = target->get_scale();
    entry->to = to_scale;
    entry->time_left = duration;
    entry->duration = duration;
    entry->done = false;
    entry->release_target = release_target;
    entry->return_trip = return_trip;
    entry->callbacks.clear();
    if (callback != nullptr)
        entry->callbacks.push_back(*callback);
}

void AnimBatchLerpScale::update(float& elapsed_ms)
{
    run_tweens(
        elapsed_ms,
        [](ScaleLerpEntry& entry, Object2d& object)
        { object.set_scale(entry.from + (entry.to - entry.from) * progress(entry)); },
        [](ScaleLerpEntry& entry, Object2d& object) { object.set_scale(entry.to); },
        [](ScaleLerpEntry& entry, Object2d& object)
        {
            // Order matters, as from is overwritten next. A tween from 1 to 2 whose object now
            // stands at 2 becomes 2 to 1.
            entry.to = entry.from;
            entry.from = object.get_scale();
        },
        AfterTurn::NextTween);
}
} // namespace Orvane
