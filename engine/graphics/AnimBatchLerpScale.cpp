#include "engine/graphics/AnimBatchLerpScale.h"

namespace Orvane
{
AnimBatchLerpScale::AnimBatchLerpScale()
{
    name = "AnimBatchLerpScale";
    set_enabled(true);
}

AnimBatchLerpScale::~AnimBatchLerpScale()
{
    for (ScaleLerpEntry*& entry : slots)
    {
        delete entry;
        entry = nullptr;
    }
    set_enabled(false);
}

void AnimBatchLerpScale::prepare(int entries)
{
    for (int i = 0; i < entries && i < MAX_TWEENS; ++i)
    {
        if (slots[i] == nullptr)
            slots[i] = new ScaleLerpEntry();
    }
}

// The tweens themselves are not running yet: requests are accepted and have no effect.
void AnimBatchLerpScale::add(Object2d*, const Vector2<float>&, float, bool, bool, const cb::Callback1<void, Object2d*>*)
{
}
} // namespace Orvane
