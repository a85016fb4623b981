#pragma once
#include <cstdint>

// Counts calls of the global operator new in this test executable, to check that steady-state paths allocate
// nothing. Under AddressSanitizer the sanitizer owns operator new and nothing is counted.
namespace TestSupport
{
bool allocation_counting_available();
uint64_t allocation_count();
} // namespace TestSupport
