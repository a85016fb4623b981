#include "engine/graphics/AnimBatchRotateTo.h"

namespace Orvane
{
AnimBatchRotateTo::AnimBatchRotateTo()
{
    name = "AnimBatchRotateTo";
    set_enabled(true);
}

AnimBatchRotateTo::~AnimBatchRotateTo()
{
    for (RotateToEntry*& entry : slots)
    {
        delete entry;
        entry = nullptr;
    }
    set_enabled(false);
}

void AnimBatchRotateTo::prepare(int entries)
{
    for (int i = 0; i < entries && i < MAX_TWEENS; ++i)
    {
        if (slots[i] == nullptr)
            slots[i] = new RotateToEntry();
    }
}

// The tweens themselves are not running yet: requests are accepted and have no effect.
void AnimBatchRotateTo::add(Object2d*, float, bool, float, bool, bool, const cb::Callback1<void, Object2d*>*)
{
}
} // namespace Orvane
