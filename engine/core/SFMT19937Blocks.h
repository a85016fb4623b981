#pragma once
#include <cstdint>

// The ways SFMT19937 makes its next block, all compiled on every machine: plain 64-bit arithmetic, a word at a
// time in the widest registers the build assumes (SSE2 on x86-64, else plain), and the fastest this processor has
// (two words at a time with AVX2 where it has it, else the one before). They must give the same numbers; the tests
// hold them to it.
namespace Orvane::SFMTBlocks
{
// Rebuilds the SFMT19937::N32 lanes of `state` in place into the next block.
void rebuild_plain(uint32_t* state);
void rebuild_words(uint32_t* state);
void rebuild_fastest(uint32_t* state);
} // namespace Orvane::SFMTBlocks
