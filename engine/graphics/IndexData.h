#pragma once
#include <cstdint>

namespace Orvane
{
// A growable index list for a mesh. Indices are kept 16-bit until one above 65535 arrives, then the list widens
// to 32 bits for the rest of its fill; clear() narrows it again but keeps both arrays' storage so a list refilled
// every frame stops allocating once it has reached its working size.
class IndexData
{
public:
    IndexData() = default;
    ~IndexData();
    IndexData(const IndexData&) = delete;
    IndexData& operator=(const IndexData&) = delete;

    void add_index(uint32_t index);
    // The six indices of a quad whose corners are vertices first..first + 3 (top-left, top-right, bottom-left,
    // bottom-right): first, +1, +2, +2, +1, +3, as six add_index calls would add them.
    void add_quad(uint32_t first);
    void clear();

    bool is_32bit() const { return use_32bit; }
    int get_count() const { return count; }
    int get_capacity() const { return use_32bit ? capacity32 : capacity16; }
    // The array for the current width; the other one is null or stale.
    const void* get_data() const;
    uint32_t get_index(int position) const;

private:
    static constexpr int FIRST_CAPACITY = 1500;

    bool use_32bit = false;
    uint16_t* indices16 = nullptr;
    uint32_t* indices32 = nullptr;
    int count = 0;
    // Each width keeps its own capacity, so narrowing after a clear does not forget the 16-bit array's size.
    int capacity16 = 0;
    int capacity32 = 0;
};
} // namespace Orvane
