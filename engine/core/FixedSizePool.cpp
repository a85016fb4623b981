#include "engine/core/FixedSizePool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define OV_POOL_SLOTS_APART 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_POOL_SLOTS_APART 1
#endif
#endif
#ifndef OV_POOL_SLOTS_APART
#define OV_POOL_SLOTS_APART 0
#endif

namespace Orvane
{
void* FixedSizePool::take()
{
#if OV_POOL_SLOTS_APART
    return ::operator new(slot_size);
#else
    if (free_slots != nullptr)
    {
        FreeSlot* slot = free_slots;
        free_slots = slot->next;
        return slot;
    }
    if (fresh == fresh_end)
    {
        // The block is reachable only through its slots: it lives as long as the program.
        fresh = static_cast<std::byte*>(::operator new(slot_size * per_block));
        fresh_end = fresh + slot_size * per_block;
        ++block_count;
    }
    void* slot = fresh;
    fresh += slot_size;
    return slot;
#endif
}

void FixedSizePool::give_back(void* slot)
{
    if (slot == nullptr)
        return;
#if OV_POOL_SLOTS_APART
    ::operator delete(slot);
#else
    free_slots = ::new (slot) FreeSlot{free_slots};
#endif
}
} // namespace Orvane
