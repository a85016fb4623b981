#include "engine/core/FixedSizePool.h"

#include "engine/core/AddressSanitizer.h"

#include <new>

namespace Orvane
{
void* FixedSizePool::take()
{
#if OV_ADDRESS_SANITIZER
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
#if OV_ADDRESS_SANITIZER
    ::operator delete(slot);
#else
    free_slots = ::new (slot) FreeSlot{free_slots};
#endif
}
} // namespace Orvane
