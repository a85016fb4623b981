#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Callback.h"
#include "engine/core/Reference.h"

#include <vector>

namespace Orvane
{
class Object2d;

// A rotation tween record; owned by its pool and reused once its tween is over. Times are milliseconds.
struct RotateToEntry
{
    float time_left = 0.0f;
    bool done = false;
    bool return_trip = false;
    float duration = 0.0f;
    Object2d* target = nullptr;
    bool release_target = false;
    std::vector<cb::Callback1<void, Object2d*>> callbacks;
    double angular_speed = 0.0; // radians per millisecond
    bool clockwise = false;     // the angle increases
    float target_degrees = 0.0f;
    float start_degrees = 0.0f;
};

// Advances up to MAX_TWEENS rotation tweens per frame, one entry each, for the AnimationManager's shortcuts.
// Registers itself with the AnimationManager when built; the manager owns it and releases it at shut-down.
// Targets are not owned unless a tween asks to release its target when it ends.
class AnimBatchRotateTo : public Reference, public AnimationController
{
public:
    static constexpr int MAX_TWEENS = 100;

    AnimBatchRotateTo();
    ~AnimBatchRotateTo() override;

    // Creates spare entries in the first slots so the first tweens need no allocation.
    void prepare(int entries);
    // Turns to `degrees` the way `clockwise` says, the long way round if need be.
    // The callback, when given, is copied. A request beyond MAX_TWEENS running tweens is dropped silently.
    void add(Object2d* target, float degrees, bool clockwise, float duration, bool return_trip, bool release_target,
             const cb::Callback1<void, Object2d*>* callback);

    // Drops every running tween of the released object, silently: no callbacks, no final value.
    void unlink(Reference* other) override;
    void update(float& elapsed_ms) override;

    int get_count() const { return count; }

private:
    // Swaps the entry with the last running one; the entry moved into `index` waits for the next frame.
    void remove_at(int index);
    // Whether a running tween other than `except` still works on the object, so the links must stay.
    bool is_targeted(const Object2d* object, const RotateToEntry* except) const;
    void unlink_target(RotateToEntry* entry);
    RotateToEntry* take_entry();

    RotateToEntry* slots[MAX_TWEENS] = {};
    int count = 0;
};
} // namespace Orvane
