#include "engine/core/FixedSizePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace
{
// Each slot filled with its own byte: a slot handed out twice, or two slots that overlap, spoil each other's bytes.
void fill(const std::vector<void*>& slots, std::size_t size)
{
    for (std::size_t i = 0; i < slots.size(); ++i)
        std::memset(slots[i], static_cast<int>(i % 251), size);
}

bool intact(const std::vector<void*>& slots, std::size_t size)
{
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        const auto* bytes = static_cast<const unsigned char*>(slots[i]);
        if (std::any_of(bytes, bytes + size, [&](unsigned char byte) { return byte != i % 251; }))
            return false;
    }
    return true;
}
} // namespace

TEST(FixedSizePool, SlotsAreApartAlignedAndReusedWithoutNewBlocks)
{
    struct Case
    {
        std::size_t object_size;
        std::size_t per_block;
    };
    // A size below a free slot's link, sizes off the alignment, and blocks of one slot.
    const Case CASES[] = {{1, 4}, {24, 7}, {96, 512}, {100, 1}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.object_size);
        Orvane::FixedSizePool pool(c.object_size, c.per_block);
        ASSERT_GE(pool.get_slot_size(), c.object_size);
        const std::size_t count = c.per_block * 3 + 1;
        std::vector<void*> slots;
        for (std::size_t i = 0; i < count; ++i)
            slots.push_back(pool.take());
        EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), count);
        for (void* slot : slots)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
        fill(slots, pool.get_slot_size());
        EXPECT_TRUE(intact(slots, pool.get_slot_size()));
        const std::size_t blocks = pool.get_block_count();

        // Every other slot back, then as many taken again: the others keep their bytes, and no block is added.
        std::vector<void*> kept;
        for (std::size_t i = 0; i < count; ++i)
        {
            if (i % 2 == 0)
                pool.give_back(slots[i]);
            else
                kept.push_back(slots[i]);
        }
        pool.give_back(nullptr);
        std::vector<void*> again;
        for (std::size_t i = 0; i < (count + 1) / 2; ++i)
            again.push_back(pool.take());
        std::set<void*> all(kept.begin(), kept.end());
        all.insert(again.begin(), again.end());
        EXPECT_EQ(all.size(), count);
        EXPECT_EQ(pool.get_block_count(), blocks);
        std::vector<void*> live = kept;
        live.insert(live.end(), again.begin(), again.end());
        fill(live, pool.get_slot_size());
        EXPECT_TRUE(intact(live, pool.get_slot_size()));
        for (void* slot : live)
            pool.give_back(slot);
    }
}
