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
    ScaleLerpEntry* entry = take_entry();
    if (entry == nullptr)
        return;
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
    for (int i = 0; i < count; ++i)
    {
        ScaleLerpEntry* entry = slots[i];
        entry->time_left -= elapsed_ms;
        Object2d* object = entry->target;
        if (object == nullptr)
        {
            remove_at(i);
            continue;
        }
        // A zero duration would divide by zero; it completes below in this same step anyway.
        const float t = entry->duration > 0.0f ? 1.0f - entry->time_left / entry->duration : 1.0f;
        object->set_scale(entry->from + (entry->to - entry->from) * t);
        if (entry->time_left >= 0.0f)
            continue;

        if (entry->return_trip)
        {
            // Back to where it started, silently: the callbacks belong to the outward half. The end value is set
            // exactly first so the way back starts from it and not from the last step's slight overshoot.
            object->set_scale(entry->to);
            entry->to = entry->from;
            entry->from = object->get_scale();
            entry->time_left = entry->duration;
            entry->return_trip = false;
            entry->done = false;
            entry->callbacks.clear();
            continue;
        }

        object->set_scale(entry->to);
        complete_at(i);
    }
}
} // namespace Orvane
