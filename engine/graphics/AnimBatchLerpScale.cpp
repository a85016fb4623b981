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
}
