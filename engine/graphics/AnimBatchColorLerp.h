#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Callback.h"
#include "engine/core/Color.h"
#include "engine/core/Reference.h"

#include <vector>

namespace Orvane
{
class Object2d;

// A colour tween record; owned by its pool and reused once its tween is over. Times are milliseconds.
struct ColorLerpEntry
{
    float time_left = 0.0f;
    bool done = false;
    float duration = 0.0f;
    Object2d* target = nullptr;
    bool release_target = false;
    Color from;
    Color to;
    bool return_trip = false;
    std::vector<cb::Callback1<void, Object2d*>> callbacks;
};

// Advances up to MAX_TWEENS colour tweens per frame, one entry each, for the AnimationManager's shortcuts.
// Registers itself with the AnimationManager when built; the manager owns it and releases it at shut-down.
// Targets are not owned unless a tween asks to release its target when it ends.
class AnimBatchColorLerp : public Reference, public AnimationController
{
public:
    static constexpr int MAX_TWEENS = 100;

    AnimBatchColorLerp();
    ~AnimBatchColorLerp() override;

    // Creates spare entries in the first slots so the first tweens need no allocation.
    void prepare(int entries);
    // A second request for an object that already fades replaces that fade.
    // The callback, when given, is copied. A request beyond MAX_TWEENS running tweens is dropped silently.
    void add(Object2d* target, const Color& to, float duration, bool return_trip, bool release_target,
             const cb::Callback1<void, Object2d*>* callback);

    // Drops every running tween of the released object, silently: no callbacks, no final value.
    void unlink(Reference* other) override;
    void update(float& elapsed_ms) override;

    int get_count() const { return count; }

private:
    // Swaps the entry with the last running one; the entry moved into `index` waits for the next frame.
    void remove_at(int index);
    // Whether a running tween other than `except` still works on the object, so the links must stay.
    bool is_targeted(const Object2d* object, const ColorLerpEntry* except) const;
    void unlink_target(ColorLerpEntry* entry);
    ColorLerpEntry* take_entry();

    ColorLerpEntry* slots[MAX_TWEENS] = {};
    int count = 0;
};
} // namespace Orvane
