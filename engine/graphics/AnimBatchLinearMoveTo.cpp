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
    MoveToEntry* entry = take_entry();
    if (entry == nullptr)
        return;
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
    for (int i = 0; i < count; ++i)
    {
        MoveToEntry* entry = slots[i];
        entry->time_left -= elapsed_ms;
        Object2d* object = entry->target;
        if (object == nullptr)
        {
            remove_at(i);
            continue;
        }
        // A zero duration would divide by zero; it completes below in this same step anyway.
        const float t = entry->duration > 0.0f ? 1.0f - entry->time_left / entry->duration : 1.0f;
        object->position = entry->from + (entry->to - entry->from) * t;
        if (entry->time_left >= 0.0f)
            continue;

        object->position = entry->to;
        complete_at(i);
    }
}
} // namespace Orvane
