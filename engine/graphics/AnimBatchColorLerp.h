#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Reference.h"

namespace Orvane
{
// One tween record of the colour pool; owned by the pool and reused once its tween is over.
struct ColorLerpEntry
{
};

// Advances up to MAX_TWEENS colour tweens per frame, one entry each. Registers itself with the AnimationManager
// when built; the manager owns it and releases it at shut-down.
class AnimBatchColorLerp : public Reference, public AnimationController
{
public:
    static constexpr int MAX_TWEENS = 100;

    AnimBatchColorLerp();
    ~AnimBatchColorLerp() override;

    // Creates spare entries in the first `count` slots so the first tweens need no allocation.
    void prepare(int entries);

private:
    ColorLerpEntry* slots[MAX_TWEENS] = {};
    int count = 0;
};
}
