#include "engine/graphics/AnimBatchColorLerp.h"
#include "engine/core/Object2d.h"

namespace Orvane
{
AnimBatchColorLerp::AnimBatchColorLerp()
{
    name = "AnimBatchColorLerp";
    set_enabled(true);
}

AnimBatchColorLerp::~AnimBatchColorLerp()
{
    for (int i = 0; i < count; ++i)
    {
        ColorLerpEntry* entry = slots[i];
        Object2d* object = entry->target;
        if (object == nullptr)
            continue;
        // One release per object, however many of its tweens were still running.
        bool release = false;
        for (int j = i; j < count; ++j)
        {
            if (slots[j]->target == object)
            {
                release = release || (slots[j]->release_target && !slots[j]->done);
                slots[j]->target = nullptr;
            }
        }
        object->unlink(this);
        Reference::unlink(object);
        if (release)
            object->release();
    }
    for (ColorLerpEntry*& entry : slots)
    {
        delete entry;
        entry = nullptr;
    }
    set_enabled(false);
}

void AnimBatchColorLerp::prepare(int entries)
{
    for (int i = 0; i < entries && i < MAX_TWEENS; ++i)
    {
        if (slots[i] == nullptr)
            slots[i] = new ColorLerpEntry();
    }
}

ColorLerpEntry* AnimBatchColorLerp::take_entry()
{
    if (count >= MAX_TWEENS)
        return nullptr;
    if (slots[count] == nullptr)
        slots[count] = new ColorLerpEntry();
    return slots[count++];
}

void AnimBatchColorLerp::remove_at(int index)
{
    ColorLerpEntry* entry = slots[index];
    slots[index] = slots[count - 1];
    slots[count - 1] = entry;
    --count;
}

bool AnimBatchColorLerp::is_targeted(const Object2d* object, const ColorLerpEntry* except) const
{
    for (int i = 0; i < count; ++i)
    {
        if (slots[i] != except && slots[i]->target == object)
            return true;
    }
    return false;
}

void AnimBatchColorLerp::unlink_target(ColorLerpEntry* entry)
{
    Object2d* object = entry->target;
    if (object == nullptr || is_targeted(object, entry))
        return;
    object->unlink(this);
    Reference::unlink(object);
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

        // The entry leaves the running set before anything is called, so a callback that starts or drops
        // tweens finds the pool consistent and cannot reuse the record we still read from.
        const std::vector<cb::Callback1<void, Object2d*>> callbacks = std::move(entry->callbacks);
        entry->callbacks.clear();
        const bool release = entry->release_target;
        object->color = entry->to;
        unlink_target(entry);
        entry->done = true;
        entry->target = nullptr;
        remove_at(i);
        for (const cb::Callback1<void, Object2d*>& callback : callbacks)
            callback(object);
        if (release)
            object->release();
    }
}

void AnimBatchColorLerp::unlink(Reference* other)
{
    for (int i = 0; i < count;)
    {
        ColorLerpEntry* entry = slots[i];
        if (entry->target != nullptr && entry->target == other)
        {
            entry->target = nullptr;
            entry->callbacks.clear();
            remove_at(i);
        }
        else
        {
            ++i;
        }
    }
    Reference::unlink(other);
}
} // namespace Orvane
