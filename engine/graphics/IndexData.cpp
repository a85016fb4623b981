#include "engine/graphics/IndexData.h"

#include <cstring>
#include <initializer_list>

namespace Orvane
{
namespace
{
// Doubles a full list (plus two, so that a tiny one grows at all), keeping its first count indices.
template <typename Index>
void grow(Index*& indices, int& capacity, int count)
{
    const int grown = capacity * 2 + 2;
    Index* bigger = new Index[grown];
    std::memcpy(bigger, indices, sizeof(Index) * count);
    delete[] indices;
    indices = bigger;
    capacity = grown;
}
} // namespace

IndexData::~IndexData()
{
    delete[] indices16;
    delete[] indices32;
}

void IndexData::add_index(uint32_t index)
{
    if (index > 65535 && !use_32bit)
    {
        // Widen: the 32-bit array takes over the 16-bit entries already queued.
        int needed = capacity16 > FIRST_CAPACITY ? capacity16 : FIRST_CAPACITY;
        if (capacity32 < needed)
        {
            delete[] indices32;
            indices32 = new uint32_t[needed];
            capacity32 = needed;
        }
        for (int i = 0; i < count; i++)
            indices32[i] = indices16[i];
        use_32bit = true;
    }

    if (use_32bit)
    {
        if (indices32 == nullptr)
        {
            indices32 = new uint32_t[FIRST_CAPACITY];
            capacity32 = FIRST_CAPACITY;
        }
        if (count >= capacity32)
        {
            grow(indices32, capacity32, count);
        }
        indices32[count++] = index;
        return;
    }

    if (indices16 == nullptr)
    {
        indices16 = new uint16_t[FIRST_CAPACITY];
        capacity16 = FIRST_CAPACITY;
    }
    if (count >= capacity16)
    {
        grow(indices16, capacity16, count);
    }
    indices16[count++] = static_cast<uint16_t>(index);
}

void IndexData::add_quad(uint32_t first)
{
    constexpr int QUAD = 6;
    // The sprite batch's common case: a 16-bit list with room or one growth away; the rest goes index by index.
    if (use_32bit || first > 65535 - 3 || indices16 == nullptr)
    {
        for (uint32_t offset : {0u, 1u, 2u, 2u, 1u, 3u})
            add_index(first + offset);
        return;
    }
    if (count + QUAD > capacity16)
    {
        // Six single adds would grow once, at the same size (the capacity is never below FIRST_CAPACITY).
        grow(indices16, capacity16, count);
    }
    uint16_t* at = indices16 + count;
    const auto corner = [first](uint32_t offset) { return static_cast<uint16_t>(first + offset); };
    at[0] = corner(0);
    at[1] = corner(1);
    at[2] = corner(2);
    at[3] = corner(2);
    at[4] = corner(1);
    at[5] = corner(3);
    count += QUAD;
}

void IndexData::clear()
{
    count = 0;
    use_32bit = false;
}

const void* IndexData::get_data() const
{
    if (use_32bit)
        return indices32;
    return indices16;
}

uint32_t IndexData::get_index(int position) const
{
    if (use_32bit)
        return indices32[position];
    return indices16[position];
}
} // namespace Orvane
