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
}
