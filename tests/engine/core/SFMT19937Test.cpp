#include "engine/core/SFMT19937.h"
#include "engine/core/SFMT19937Blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvane;

namespace
{
std::vector<uint32_t> first_outputs(SFMT19937& generator, int count)
{
    std::vector<uint32_t> outputs;
    for (int i = 0; i < count; ++i)
        outputs.push_back(generator.gen_rand32());
    return outputs;
}
} // namespace

// The published reference sequence. Seed 1234 also needs the period certification to flip a bit, so this
// checks the certification, the recursion and the lane order at once.
TEST(SFMT19937, InitGenRandGivesReferenceOutput)
{
    SFMT19937 generator;
    generator.init_gen_rand(1234);
    EXPECT_EQ(first_outputs(generator, 5),
              std::vector<uint32_t>({3440181298u, 1564997079u, 1510669302u, 2930277156u, 1452439940u}));
}

// The plain block maker is what machines without SSE2 run, the word one what those without AVX2 run: they must make
// the same blocks as the fastest one, and the generator's own blocks are the fastest one's, for several seeds and
// several blocks in a row.
TEST(SFMT19937, EveryBlockMakerMakesTheSameBlocks)
{
    for (const uint32_t seed : {1u, 1234u, 5489u, 4000000000u})
    {
        SCOPED_TRACE(seed);
        SFMT19937 generator;
        generator.init_gen_rand(seed);
        std::vector<uint32_t> plain(generator.block(), generator.block() + SFMT19937::N32);
        std::vector<uint32_t> words = plain;
        std::vector<uint32_t> fastest = plain;
        for (int block = 0; block < 4; ++block)
        {
            SFMTBlocks::rebuild_plain(plain.data());
            SFMTBlocks::rebuild_words(words.data());
            SFMTBlocks::rebuild_fastest(fastest.data());
            ASSERT_EQ(plain, words) << "block " << block;
            ASSERT_EQ(plain, fastest) << "block " << block;
            EXPECT_EQ(first_outputs(generator, SFMT19937::N32), plain) << "block " << block;
        }
    }
}

TEST(SFMT19937, ReseedingRestartsTheSequenceAcrossBlocks)
{
    // 1500 outputs cross two regenerations of the 624-lane block.
    SFMT19937 generator;
    generator.init_gen_rand(77);
    const std::vector<uint32_t> first = first_outputs(generator, 1500);
    generator.init_gen_rand(77);
    EXPECT_EQ(first_outputs(generator, 1500), first);
    generator.init_gen_rand(78);
    EXPECT_NE(first_outputs(generator, 1500), first);
}

TEST(SFMT19937, Rand64JoinsTwoOutputsLowFirst)
{
    SFMT19937 a;
    SFMT19937 b;
    a.init_gen_rand(9);
    b.init_gen_rand(9);
    for (int i = 0; i < 700; ++i)
    {
        const uint64_t low = a.gen_rand32();
        const uint64_t high = a.gen_rand32();
        ASSERT_EQ(b.gen_rand64(), low | (high << 32)) << "pair " << i;
    }
}

TEST(SFMT19937, ArraySeedingDependsOnEveryKeyWord)
{
    const uint32_t key[4] = {0x1234, 0x5678, 0x9abc, 0xdef0};
    SFMT19937 generator;
    generator.init_by_array(key, 4);
    const std::vector<uint32_t> reference = first_outputs(generator, 8);
    generator.init_by_array(key, 4);
    EXPECT_EQ(first_outputs(generator, 8), reference);
    for (int changed = 0; changed < 4; ++changed)
    {
        SCOPED_TRACE(changed);
        uint32_t other[4] = {key[0], key[1], key[2], key[3]};
        other[changed] ^= 1u;
        generator.init_by_array(other, 4);
        EXPECT_NE(first_outputs(generator, 8), reference);
    }
    generator.init_by_array(key, 3);
    EXPECT_NE(first_outputs(generator, 8), reference);
}

TEST(SFMT19937, EmptyKeyIsSeedingFromZero)
{
    const uint32_t zero = 0;
    SFMT19937 a;
    SFMT19937 b;
    a.init_by_array(nullptr, 0);
    b.init_by_array(&zero, 1);
    EXPECT_EQ(first_outputs(a, 8), first_outputs(b, 8));
}

// Two runs of the program must not repeat each other; two seedings a moment apart stand in for them, as the
// high-resolution counter moves between them.
TEST(SFMT19937, SystemSeedingDiffersBetweenSeedings)
{
    SFMT19937 a;
    SFMT19937 b;
    a.seed_from_system();
    b.seed_from_system();
    EXPECT_NE(first_outputs(a, 8), first_outputs(b, 8));
}
