/*
 * Moves objects in a straight line to a destination. add stores the target's position as the
 * start, and update computes the position from start, end and progress instead of adding up steps,
 * so rounding errors do not build up.
 */
#include "engine/graphics/AnimBatchLinearMoveTo.h"
#include "engine/core/Object2d.h"

namespace Orvane
{
AnimBatchLinearMoveTo::AnimBatchLinearMoveTo()
{
    name = "AnimBatchLinearMoveTo";
    set_enabled(true);
}

void AnimBatchLinearMoveTo::add(Object2d* target, const Vector2<float>& destination, float duration,
                                bool release_target, const cb::Callback1<void, Object2d*>* callback)
{
    if (target == nullptr)
        return;
    MoveToEntry* entry = take_entry(duration);
    entry->target = target;
    target->add_listener(this);
    add_listener(target);
    entry->from = target->position;
    entry->to = destination;
    entry->time_left = duration;
    entry->duration = duration;
    entry->done = false;
    entry->release_target = release_target;
    entry->callbacks.clear();
    if (callback != nullptr)
        entry->callbacks.push_back(*callback);
}

void AnimBatchLinearMoveTo::update(float& elapsed_ms)
{
    // At progress 0.5 from 10 to 30, the first step gives 10 + 20 * 0.5 = 20; the second sets the
    // exact destination. No turning step is passed, as add takes no return trip.
    run_tweens(
        elapsed_ms,
        [](MoveToEntry& entry, Object2d& object)
        { object.position = entry.from + (entry.to - entry.from) * progress(entry); },
        [](MoveToEntry& entry, Object2d& object) { object.position = entry.to; });
}
} // namespace Orvane
