/*
 * Replaces the global operator new and delete with malloc and free and bumps one process-wide
 * atomic counter per request, so a caller reads the count before and after some code and compares.
 * Where the replacements are compiled out the count stays 0.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MKH_COUNT_ALLOCATIONS 0
#else
#define MKH_COUNT_ALLOCATIONS 1
#endif

namespace
{
std::atomic<uint64_t> allocations{0};
}

namespace TestSupport
{
bool allocation_counting_available()
{
    return MKH_COUNT_ALLOCATIONS != 0;
}

uint64_t allocation_count()
{
    return allocations.load(std::memory_order_relaxed);
}
} // namespace TestSupport

#if MKH_COUNT_ALLOCATIONS
namespace
{
void* counted_allocation(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhausted memory, so an empty request takes
    // one byte.
    if (void* block = std::malloc(size > 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return counted_allocation(size);
}

void* operator new[](std::size_t size)
{
    return counted_allocation(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
#endif
