/*
 * Turns objects to an angle in a chosen direction. add works out the arc in radians and divides it
 * by the duration to get a speed; update changes the rotation by speed times elapsed time, so it
 * can go the long way round, which a plain blend between two angles could not. The completing step
 * sets the target angle itself, so rounding errors from the steps do not remain. The object's
 * rotation and the speed use radians, while the entry keeps its start and target in degrees.
 */
#include "engine/graphics/AnimBatchRotateTo.h"
#include "engine/core/Object2d.h"

#include <cmath>

namespace Orvane
{
namespace
{
constexpr double PI = 3.14159265358979323846;
constexpr float FULL_TURN = 6.2831855f;

// Radians to travel from `current` to `goal` in the given direction, the long way round if need be.
double arc_to(float current, float goal, bool clockwise)
{
    // Clockwise from 6.0 to 0.5 passes the wrap: 0.5 + (6.2832 - 6.0) = 0.7832 radians. Equal
    // angles would give a whole turn.
    if (clockwise)
        return goal > current ? double(goal) - current : double(goal) + (2.0 * PI - current);
    return current > goal ? double(current) - goal : double(current) + (2.0 * PI - goal);
}
} // namespace

AnimBatchRotateTo::AnimBatchRotateTo()
{
    name = "AnimBatchRotateTo";
    set_enabled(true);
}

void AnimBatchRotateTo::add(Object2d* target, float degrees, bool clockwise, float duration, bool return_trip,
                            bool release_target, const cb::Callback1<void, Object2d*>* callback)
{
    if (target == nullptr)
        return;
    const float goal = static_cast<float>(degrees * PI / 180.0);
    const float current = target->rotation;
    // Already there: no entry is taken and the callback is not run.
    if (current == goal)
        return;
    RotateToEntry* entry = take_entry(duration);
    entry->target = target;
    target->add_listener(this);
    add_listener(target);
    entry->time_left = duration;
    entry->duration = duration;
    entry->clockwise = clockwise;
    entry->done = false;
    entry->start_degrees = static_cast<float>(current * 180.0 / PI);
    entry->target_degrees = degrees;
    entry->release_target = release_target;
    entry->return_trip = return_trip;
    entry->callbacks.clear();
    if (callback != nullptr)
        entry->callbacks.push_back(*callback);
    // A zero duration has no speed: the whole turn happens in the completing step.
    entry->angular_speed = duration > 0.0f ? arc_to(current, goal, clockwise) / duration : 0.0;
}

void AnimBatchRotateTo::update(float& elapsed_ms)
{
    const float elapsed = elapsed_ms;
    run_tweens(
        elapsed_ms,
        [elapsed](RotateToEntry& entry, Object2d& object)
        {
            // A turn of 90 degrees in 500 ms is about 0.00314 radians per ms, so a 16 ms frame
            // turns about 0.05.
            const float delta = static_cast<float>(elapsed * entry.angular_speed);
            if (entry.clockwise)
            {
                object.rotation += delta;
                if (object.rotation > FULL_TURN)
                    object.rotation -= FULL_TURN;
            }
            else
            {
                object.rotation -= delta;
                if (object.rotation < 0.0f)
                    object.rotation += FULL_TURN;
            }
        },
        [](RotateToEntry& entry, Object2d& object) { object.set_rotation_degrees(entry.target_degrees); },
        [](RotateToEntry& entry, Object2d& object)
        {
            // Back to the starting angle the other way round.
            const float current = object.rotation;
            // The old start becomes the goal before it is overwritten. With the direction flipped
            // below, 0 to 270 clockwise goes back through the same 270 degrees.
            entry.target_degrees = entry.start_degrees;
            entry.start_degrees = static_cast<float>(current * 180.0 / PI);
            entry.clockwise = !entry.clockwise;
            const float goal = static_cast<float>(entry.target_degrees * PI / 180.0);
            entry.angular_speed = entry.duration > 0.0f ? arc_to(current, goal, entry.clockwise) / entry.duration : 0.0;
        },
        AfterTurn::NextFrame);
}
} // namespace Orvane
