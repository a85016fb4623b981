#pragma once
#include <cstdint>

// The two ways SFMT19937 makes its next block, both compiled on every machine: plain 64-bit arithmetic, and the
// fastest the machine has (SSE2 on x86-64, else the plain one). They must give the same numbers; the tests hold
// them to it.
namespace Orvane::SFMTBlocks
{
// Rebuilds the SFMT19937::N32 lanes of `state` in place into the next block.
void rebuild_plain(uint32_t* state);
void rebuild_fastest(uint32_t* state);
} // namespace Orvane::SFMTBlocks
