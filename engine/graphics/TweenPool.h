#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Object2d.h"
#include "engine/core/Reference.h"

#include <algorithm>
#include <vector>

namespace Orvane
{
// The bookkeeping every tween pool shares: entries of one kind, reused once their tween is over, the two-way
// listener links with the objects they work on, and the frame loop they all run. An Entry has at least `target`,
// `done`, `release_target`, `callbacks`, `time_left` and `duration` (and `return_trip` when the kind can go back to
// where it started); the pools add their own values and say how a tween steps.
// Targets are not owned unless a tween asks to release its target when it ends.
//
// Whoever starts a tween with a callback may hold something until it comes (the turn waits for a push, a
// projectile, a teleport), so every tween with callbacks ends through them exactly once: when it completes, when
// it could not be animated (MAX_TWEENS already running) and when its target goes away first.
template <typename Entry>
class TweenPool : public Reference, public AnimationController
{
public:
    static constexpr int MAX_TWEENS = 100;

    TweenPool() { slots.reserve(MAX_TWEENS); }
    ~TweenPool() override;

    // Creates spare entries in the first slots so the first tweens need no allocation.
    void prepare(int entries);
    // Ends every running tween of the object that goes away (released, or told to let go of it) without its final
    // value, calling its callbacks with the object, which is still whole while its listeners are told. Told from
    // the object's destructor, when what the callbacks would reach of it is already gone, the tweens end without
    // callbacks. Whoever deletes a tweened object instead of releasing it tells the tweens' owners itself.
    void unlink(Reference* other) override;

    int get_count() const { return count; }

protected:
    // Where the frame loop goes on after a tween turned back for its return trip.
    enum class AfterTurn
    {
        NextTween,
        NextFrame, // the later tweens of the pool wait a frame
    };

    // One frame of every running tween: its time runs down, then `step(entry, object)` applies the value for the
    // time left. Once the time is over, `finish(entry, object)` sets the end value exactly; a tween with a return
    // trip to go is then turned by `turn(entry, object)` and runs again, silently (the callbacks belong to the
    // outward half); any other completes. A tween whose target went is dropped. As with remove_at, the entry
    // moved into a freed slot waits for the next frame.
    template <typename Step, typename Finish, typename Turn>
    void run_tweens(float elapsed_ms, Step step, Finish finish, Turn turn, AfterTurn after_turn);
    template <typename Step, typename Finish>
    void run_tweens(float elapsed_ms, Step step, Finish finish)
    {
        run_tweens(
            elapsed_ms, step, finish, [](Entry&, Object2d&) {}, AfterTurn::NextTween);
    }
    // How far the tween is, 0 to 1 and a little past 1 on its last step; a zero duration is at its end at once.
    static float progress(const Entry& entry)
    {
        return entry.duration > 0.0f ? 1.0f - entry.time_left / entry.duration : 1.0f;
    }

    // A free entry. Beyond MAX_TWEENS running tweens the tween is not animated: `duration` becomes 0, so it reaches
    // its end on the pool's next frame and completes as any other, callbacks and release included.
    Entry* take_entry(float& duration);
    // Swaps the entry with the last running one; the entry moved into `index` waits for the next frame.
    void remove_at(int index);
    // Whether a running tween other than `except` still works on the object, so the links must stay.
    bool is_targeted(const Object2d* object, const Entry* except) const;
    // Cuts the links with the entry's target unless another running tween still needs them.
    void unlink_target(Entry* entry);
    // Ends the tween at `index`, whose target already holds its end value: tells its callbacks and releases the
    // target when asked. Like remove_at, it moves another running entry into `index`.
    void complete_at(int index);

    std::vector<Entry*> slots; // 0 .. count-1 running, the rest spare; beyond MAX_TWEENS only while overrun
    int count = 0;
};

template <typename Entry>
TweenPool<Entry>::~TweenPool()
{
    for (int i = 0; i < count; ++i)
    {
        Object2d* object = slots[i]->target;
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
    for (Entry*& entry : slots)
    {
        delete entry;
        entry = nullptr;
    }
    set_enabled(false);
}

template <typename Entry>
void TweenPool<Entry>::prepare(int entries)
{
    while (static_cast<int>(slots.size()) < std::min(entries, MAX_TWEENS))
        slots.push_back(new Entry());
}

template <typename Entry>
Entry* TweenPool<Entry>::take_entry(float& duration)
{
    if (count == static_cast<int>(slots.size()))
        slots.push_back(new Entry());
    if (count >= MAX_TWEENS)
        duration = 0.0f;
    return slots[count++];
}

template <typename Entry>
void TweenPool<Entry>::remove_at(int index)
{
    Entry* entry = slots[index];
    slots[index] = slots[count - 1];
    slots[count - 1] = entry;
    --count;
}

template <typename Entry>
bool TweenPool<Entry>::is_targeted(const Object2d* object, const Entry* except) const
{
    for (int i = 0; i < count; ++i)
    {
        if (slots[i] != except && slots[i]->target == object)
            return true;
    }
    return false;
}

template <typename Entry>
void TweenPool<Entry>::unlink_target(Entry* entry)
{
    Object2d* object = entry->target;
    if (object == nullptr || is_targeted(object, entry))
        return;
    object->unlink(this);
    Reference::unlink(object);
}

template <typename Entry>
void TweenPool<Entry>::complete_at(int index)
{
    Entry* entry = slots[index];
    Object2d* object = entry->target;
    // The entry leaves the running set before anything is called, so a callback that starts or drops
    // tweens finds the pool consistent and cannot reuse the record we still read from.
    const auto callbacks = std::move(entry->callbacks);
    entry->callbacks.clear();
    const bool release = entry->release_target;
    unlink_target(entry);
    entry->done = true;
    entry->target = nullptr;
    remove_at(index);
    for (const auto& callback : callbacks)
        callback(object);
    if (release)
        object->release();
}

template <typename Entry>
template <typename Step, typename Finish, typename Turn>
void TweenPool<Entry>::run_tweens(float elapsed_ms, Step step, Finish finish, Turn turn, AfterTurn after_turn)
{
    for (int i = 0; i < count; ++i)
    {
        Entry* entry = slots[i];
        entry->time_left -= elapsed_ms;
        Object2d* object = entry->target;
        if (object == nullptr)
        {
            remove_at(i);
            continue;
        }
        step(*entry, *object);
        if (entry->time_left >= 0.0f)
            continue;
        finish(*entry, *object);
        if constexpr (requires { entry->return_trip; })
        {
            if (entry->return_trip)
            {
                // The end value stands exactly, so the way back starts from it and not from the last step's
                // slight overshoot.
                turn(*entry, *object);
                entry->time_left = entry->duration;
                entry->return_trip = false;
                entry->done = false;
                entry->callbacks.clear();
                if (after_turn == AfterTurn::NextFrame)
                    return;
                continue;
            }
        }
        complete_at(i);
    }
}

template <typename Entry>
void TweenPool<Entry>::unlink(Reference* other)
{
    Object2d* object = nullptr;
    decltype(Entry::callbacks) owed;
    for (int i = 0; i < count;)
    {
        Entry* entry = slots[i];
        if (entry->target != nullptr && entry->target == other)
        {
            object = entry->target;
            owed.insert(owed.end(), entry->callbacks.begin(), entry->callbacks.end());
            entry->callbacks.clear();
            entry->target = nullptr;
            entry->done = true;
            remove_at(i);
        }
        else
        {
            ++i;
        }
    }
    Reference::unlink(other);
    // Called once the pool is whole again, as a callback may start tweens of its own.
    if (object == nullptr || other->is_being_destroyed())
        return;
    for (const auto& callback : owed)
        callback(object);
}
} // namespace Orvane
