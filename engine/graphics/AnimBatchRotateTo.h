#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Reference.h"

namespace Orvane
{
// One tween record of the rotation pool; owned by the pool and reused once its tween is over.
struct RotateToEntry
{
};

// Advances up to MAX_TWEENS rotation tweens per frame, one entry each. Registers itself with the AnimationManager
// when built; the manager owns it and releases it at shut-down.
class AnimBatchRotateTo : public Reference, public AnimationController
{
public:
    static constexpr int MAX_TWEENS = 100;

    AnimBatchRotateTo();
    ~AnimBatchRotateTo() override;

    // Creates spare entries in the first `count` slots so the first tweens need no allocation.
    void prepare(int entries);

private:
    RotateToEntry* slots[MAX_TWEENS] = {};
    int count = 0;
};
}
