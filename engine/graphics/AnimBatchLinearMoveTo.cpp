#include "engine/graphics/AnimBatchLinearMoveTo.h"

namespace Orvane
{
AnimBatchLinearMoveTo::AnimBatchLinearMoveTo()
{
    name = "AnimBatchLinearMoveTo";
    set_enabled(true);
}

AnimBatchLinearMoveTo::~AnimBatchLinearMoveTo()
{
    for (MoveToEntry*& entry : slots)
    {
        delete entry;
        entry = nullptr;
    }
    set_enabled(false);
}

void AnimBatchLinearMoveTo::prepare(int entries)
{
    for (int i = 0; i < entries && i < MAX_TWEENS; ++i)
    {
        if (slots[i] == nullptr)
            slots[i] = new MoveToEntry();
    }
}

// The tweens themselves are not running yet: requests are accepted and have no effect.
void AnimBatchLinearMoveTo::add(Object2d*, const Vector2<float>&, float, bool, const cb::Callback1<void, Object2d*>*)
{
}
} // namespace Orvane
