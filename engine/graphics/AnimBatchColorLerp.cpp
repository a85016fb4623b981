/*
 * Fades object colours over time. add records a start and an end colour for a target and links
 * pool and target to each other; update hands run_tweens the steps for blending, finishing and
 * turning back. An object has at most one fade, so add first looks for an entry it can take over.
 */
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
        entry = take_entry(duration);
        entry->target = target;
        target->add_listener(this);
        add_listener(target);
    }
    entry->release_target = release_target;
    // A replaced fade starts from the colour reached so far, not from its old start, so the colour
    // does not jump.
    entry->from = target->color;
    entry->to = to;
    entry->time_left = duration;
    entry->duration = duration;
    entry->done = false;
    entry->return_trip = return_trip;
    // Records are reused, so callbacks left from an earlier fade must go.
    entry->callbacks.clear();
    if (callback != nullptr)
        entry->callbacks.push_back(*callback);
}

void AnimBatchColorLerp::update(float& elapsed_ms)
{
    run_tweens(
        elapsed_ms,
        [](ColorLerpEntry& entry, Object2d& object)
        { object.color = Color::lerp(entry.from, entry.to, progress(entry)); },
        [](ColorLerpEntry& entry, Object2d& object) { object.color = entry.to; },
        [](ColorLerpEntry& entry, Object2d& object)
        {
            // The old start must be saved here before from is overwritten: red to blue becomes
            // blue to red.
            entry.to = entry.from;
            entry.from = object.color;
        },
        AfterTurn::NextFrame);
}
} // namespace Orvane
