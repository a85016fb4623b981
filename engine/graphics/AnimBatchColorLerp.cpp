#include "engine/graphics/AnimBatchColorLerp.h"
#include "engine/core/Object2d.h"

namespace Orvane
{
AnimBatchColorLerp::AnimBatchColorLerp()
{
    name = "AnimBatchColorLerp";
    set_enabled(true);
}

void AnimBatchColorLerp::add(Object2d* target, const Color& to, float duration, bool return_trip, bool release_target,
                             const cb::Callback1<void, Object2d*>* callback)
{
    if (target == nullptr)
        return;
    // One fade per object: a new request replaces the running one, whose links stand.
    ColorLerpEntry* entry = nullptr;
    for (int i = 0; i < count; ++i)
    {
        if (slots[i]->target == target)
        {
            if (target->color == to)
                return;
            entry = slots[i];
            break;
        }
    }
    if (entry == nullptr)
    {
        entry = take_entry();
        if (entry == nullptr)
            return;
        entry->target = target;
        target->add_listener(this);
        add_listener(target);
    }
    entry->release_target = release_target;
    entry->from = target->color;
    entry->to = to;
    entry->time_left = duration;
    entry->duration = duration;
    entry->done = false;
    entry->return_trip = return_trip;
    entry->callbacks.clear();
    if (callback != nullptr)
        entry->callbacks.push_back(*callback);
}

void AnimBatchColorLerp::update(float& elapsed_ms)
{
    for (int i = 0; i < count; ++i)
    {
        ColorLerpEntry* entry = slots[i];
        entry->time_left -= elapsed_ms;
        Object2d* object = entry->target;
        if (object == nullptr)
        {
            remove_at(i);
            continue;
        }
        // A zero duration would divide by zero; it completes below in this same step anyway.
        const float t = entry->duration > 0.0f ? 1.0f - entry->time_left / entry->duration : 1.0f;
        object->color = Color::lerp(entry->from, entry->to, t);
        if (entry->time_left >= 0.0f)
            continue;

        if (entry->return_trip)
        {
            // Back to where it started, silently: the callbacks belong to the outward half. The end value is set
            // exactly first so the way back starts from it and not from the last step's slight overshoot.
            object->color = entry->to;
            entry->to = entry->from;
            entry->from = object->color;
            entry->time_left = entry->duration;
            entry->return_trip = false;
            entry->done = false;
            entry->callbacks.clear();
            // The later fades advance next frame.
            return;
        }

        object->color = entry->to;
        complete_at(i);
    }
}
} // namespace Orvane
