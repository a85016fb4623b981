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
}
