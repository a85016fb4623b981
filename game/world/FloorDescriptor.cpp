#include "game/world/FloorDescriptor.h"

#include "engine/core/AddressSanitizer.h"
#include "game/world/DungeonProp.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace Murkhollow
{
namespace
{
// Blocks of cells of floors that went, kept for the next grids of the same size. A load replaces every floor of the
// game by floors of the same size: made by the heap, each new block was split from its free memory, and each old one
// given back made the heap merge all its small free chunks, some 6 % of a load's time between the two. Only floor-sized
// blocks are kept, at most a dungeon's worth; the others, and all of them under AddressSanitizer (so that a use after
// the give-back is still reported), go back to the heap.
class SpareBlocks
{
public:
    void* take(std::size_t bytes)
    {
        for (std::size_t i = count; i > 0; --i)
        {
            if (sizes[i - 1] == bytes)
            {
                void* block = blocks[i - 1];
                --count;
                blocks[i - 1] = blocks[count];
                sizes[i - 1] = sizes[count];
                return block;
            }
        }
        return nullptr;
    }
    bool keep(void* block, std::size_t bytes)
    {
        if (OV_ADDRESS_SANITIZER || bytes < MIN_BYTES || count == MAX_BLOCKS)
            return false;
        blocks[count] = block;
        sizes[count] = bytes;
        ++count;
        return true;
    }

private:
    // A floor of 40 x 40 cells and up; room templates are smaller and are not replaced by the dozen.
    static constexpr std::size_t MIN_BYTES = 40 * 40 * sizeof(FloorCell);
    static constexpr std::size_t MAX_BLOCKS = 16;
    // Kept blocks are never given back at exit: the program's end frees them.
    void* blocks[MAX_BLOCKS] = {};
    std::size_t sizes[MAX_BLOCKS] = {};
    std::size_t count = 0;
};

constinit SpareBlocks spare_blocks;
} // namespace

void FloorGrid::ReleaseBlock::operator()(FloorCell* block) const
{
    if (!spare_blocks.keep(block, cell_count * sizeof(FloorCell)))
        ::operator delete(block);
}

FloorGrid::Block FloorGrid::allocate(std::size_t count)
{
    if (count == 0)
        return Block();
    void* block = spare_blocks.take(count * sizeof(FloorCell));
    if (block == nullptr)
        block = ::operator new(count * sizeof(FloorCell));
    return Block(static_cast<FloorCell*>(block), ReleaseBlock(count));
}

FloorGrid::FloorGrid(const FloorGrid& other)
    : cells(allocate(other.count())), columns(other.columns), rows(other.rows)
{
    std::uninitialized_copy_n(other.cells.get(), count(), cells.get());
}

FloorGrid& FloorGrid::operator=(const FloorGrid& other)
{
    if (this != &other)
        *this = FloorGrid(other);
    return *this;
}

FloorGrid::FloorGrid(FloorGrid&& other) noexcept
    : cells(std::move(other.cells)), columns(std::exchange(other.columns, 0)), rows(std::exchange(other.rows, 0)),
      stamp(std::exchange(other.stamp, 0))
{
}

FloorGrid& FloorGrid::operator=(FloorGrid&& other) noexcept
{
    cells = std::move(other.cells);
    columns = std::exchange(other.columns, 0);
    rows = std::exchange(other.rows, 0);
    // The cells move with their number.
    stamp = std::exchange(other.stamp, 0);
    return *this;
}

std::uint64_t FloorGrid::cells_stamp() const
{
    static std::atomic<std::uint64_t> last_given{0};
    if (stamp == 0)
        stamp = last_given.fetch_add(1, std::memory_order_relaxed) + 1;
    return stamp;
}

void FloorGrid::assign(int width, int height, const FloorCell& fill)
{
    assign_unset(width, height);
    // The cell's 16 bytes copied whole, four cells a step: filled field by field, a cell took five instructions, and
    // every floor made fills its grid.
    static_assert(std::is_trivially_copyable_v<FloorCell>, "a cell is copied as its bytes");
    unsigned char* out = reinterpret_cast<unsigned char*>(cells.get());
    // A local copy, which the writes cannot change for all the compiler knows.
    unsigned char value[sizeof(FloorCell)];
    std::memcpy(value, &fill, sizeof(value));
    const std::size_t total = count();
    std::size_t i = 0;
    for (; i + 4 <= total; i += 4)
    {
        unsigned char* four = out + i * sizeof(FloorCell);
        std::memcpy(four, value, sizeof(value));
        std::memcpy(four + sizeof(value), value, sizeof(value));
        std::memcpy(four + 2 * sizeof(value), value, sizeof(value));
        std::memcpy(four + 3 * sizeof(value), value, sizeof(value));
    }
    for (; i < total; ++i)
        std::memcpy(out + i * sizeof(FloorCell), value, sizeof(value));
}

void FloorGrid::assign_unset(int width, int height)
{
    stamp = 0;
    const std::size_t old_count = count();
    columns = std::max(width, 0);
    rows = std::max(height, 0);
    // A floor is usually replaced by one of its own size: the block is kept.
    if (count() != old_count || cells == nullptr)
        cells = allocate(count());
}

void FloorGrid::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == columns && height == rows)
        return;
    FloorGrid resized;
    resized.assign(width, height);
    const int kept_columns = std::min(width, columns);
    const int kept_rows = std::min(height, rows);
    for (int x = 0; x < kept_columns; ++x)
        std::copy_n((*this)[static_cast<std::size_t>(x)].data(), kept_rows,
                    resized[static_cast<std::size_t>(x)].data());
    *this = std::move(resized);
}

FloorDescriptor::FloorDescriptor() = default;

FloorDescriptor::~FloorDescriptor()
{
    for (DungeonProp* prop : props)
        delete prop;
    props.clear();
}

std::string FloorDescriptor::get_floor_name() const
{
    return theme_name;
}
} // namespace Murkhollow
