/*
 * Moves the target by elapsed share of time: 25 of 100 ms gives t = 0.25. Starting records both
 * endpoints and enables updates; each update lowers time_left until it drops below zero. The move
 * then snaps to its destination and notifies callbacks.
 */
#include "engine/graphics/AnimLinearMoveTo.h"
#include "engine/core/Object2d.h"

namespace Orvane
{
AnimLinearMoveTo::AnimLinearMoveTo()
{
    name = "AnimLinearMoveTo";
}

void AnimLinearMoveTo::start(Object2d* new_target, const Vector2<float>& destination, float duration_ms)
{
    if (new_target != target)
    {
        unlink_target();
        link_target(new_target);
    }
    if (target == nullptr)
        return;
    from = target->position;
    to = destination;
    time_left = duration_ms;
    duration = duration_ms;
    set_enabled(true);
    finished = false;
}

void AnimLinearMoveTo::update(float& elapsed_ms)
{
    if (target == nullptr || finished)
        return;
    time_left -= elapsed_ms;
    // A zero duration would divide by zero; the final value below is set at once anyway.
    const float t = duration > 0.0f ? 1.0f - time_left / duration : 1.0f;
    target->position = from + (to - from) * t;
    if (time_left >= 0.0f)
        return;
    // The finished state is set before the callbacks run, so one of them can call start again
    // without this code undoing it.
    finished = true;
    target->position = to;
    set_enabled(false);
    call_callbacks();
}

void AnimLinearMoveTo::stop()
{
    time_left = 0.0f;
    finished = true;
    set_enabled(false);
    call_callbacks();
}
} // namespace Orvane
