#pragma once
#include <cstddef>

namespace Orvane
{
// Memory for small objects of one size that are made and dropped by the thousand, taken and given back one at a
// time without the general allocator: slots are cut from blocks of `per_block` slots, and the slot given back last
// is the next one taken. Blocks are never given back to the system (the pool keeps the most slots its objects ever
// held at once), so a pool suits objects whose number stays bounded. One thread only.
// In a build with AddressSanitizer every slot is an allocation of its own, so that a use after the give-back or an
// object never given back is still reported.
class FixedSizePool
{
public:
    // Usable as a constant-initialised global: nothing is allocated before the first take.
    constexpr FixedSizePool(std::size_t object_size, std::size_t per_block)
        : slot_size(round_up(object_size < sizeof(FreeSlot) ? sizeof(FreeSlot) : object_size)),
          per_block(per_block > 0 ? per_block : 1)
    {
    }
    FixedSizePool(const FixedSizePool&) = delete;
    FixedSizePool& operator=(const FixedSizePool&) = delete;

    // Room for one object of at most the pool's size, aligned as operator new aligns; throws std::bad_alloc as
    // operator new does.
    void* take();
    // A slot this pool gave out; null is ignored.
    void give_back(void* slot);

    std::size_t get_slot_size() const { return slot_size; }
    // Blocks made so far (always 0 with AddressSanitizer).
    std::size_t get_block_count() const { return block_count; }

private:
    struct FreeSlot
    {
        FreeSlot* next;
    };

    static constexpr std::size_t ALIGNMENT = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr std::size_t round_up(std::size_t size) { return (size + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT; }

    std::size_t slot_size;
    // Unused with AddressSanitizer, where every slot is an allocation of its own.
    [[maybe_unused]] std::size_t per_block;
    [[maybe_unused]] FreeSlot* free_slots = nullptr;
    // The part of the newest block no slot was cut from yet.
    [[maybe_unused]] std::byte* fresh = nullptr;
    [[maybe_unused]] std::byte* fresh_end = nullptr;
    std::size_t block_count = 0;
};
} // namespace Orvane
