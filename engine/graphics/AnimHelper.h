#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Callback.h"
#include "engine/core/Reference.h"

#include <vector>

namespace Orvane
{
class Object2d;

// Base of the single-object tweens: the object worked on and the callbacks told when a move completes.
// The target is not owned; target and helper are listeners of each other, so whichever is released first
// tells the other and no pointer dangles.
class AnimHelper : public Reference, public AnimationController
{
public:
    AnimHelper();
    ~AnimHelper() override;

    // When the released object is the target: forgets it and stops updating.
    void unlink(Reference* other) override;
    void update(float& elapsed_ms) override;

    void add_callback(const cb::Callback1<void, Object2d*>& callback);
    // Every callback in the order added, with the target.
    void call_callbacks();
    Object2d* get_target() const { return target; }

protected:
    // Drops the two-way link with the current target, if any.
    void unlink_target();
    void link_target(Object2d* new_target);

    Object2d* target = nullptr;
    std::vector<cb::Callback1<void, Object2d*>> callbacks; // kept across moves
};
} // namespace Orvane
