#include "engine/graphics/AnimBatchColorLerp.h"

namespace Orvane
{
AnimBatchColorLerp::AnimBatchColorLerp()
{
    name = "AnimBatchColorLerp";
    set_enabled(true);
}

AnimBatchColorLerp::~AnimBatchColorLerp()
{
    for (ColorLerpEntry*& entry : slots)
    {
        delete entry;
        entry = nullptr;
    }
    set_enabled(false);
}

void AnimBatchColorLerp::prepare(int entries)
{
    for (int i = 0; i < entries && i < MAX_TWEENS; ++i)
    {
        if (slots[i] == nullptr)
            slots[i] = new ColorLerpEntry();
    }
}

// The tweens themselves are not running yet: requests are accepted and have no effect.
void AnimBatchColorLerp::add(Object2d*, const Color&, float, bool, bool, const cb::Callback1<void, Object2d*>*)
{
}
} // namespace Orvane
