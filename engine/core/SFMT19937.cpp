#include "engine/core/SFMT19937.h"
#include "engine/core/SFMT19937Blocks.h"

#include <chrono>

#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvane
{
namespace
{
// The published parameters of the 19937 variant.
constexpr int POS1 = 122;
constexpr int SL1 = 18;
constexpr int SL2 = 1; // in bytes: the 128-bit left shift is by 8 bits
constexpr int SR1 = 11;
constexpr int SR2 = 1; // in bytes: the 128-bit right shift is by 8 bits
constexpr uint32_t MSK[4] = {0xdfffffefu, 0xddfecb7fu, 0xbffaffffu, 0xbffffff6u};
constexpr uint32_t PARITY[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};

constexpr uint64_t pair_of(uint32_t low, uint32_t high)
{
    return (uint64_t(high) << 32) | low;
}

// One 128-bit word as two 64-bit halves, lanes 0 and 1 in `low` (lane 0 the least significant): the 128-bit shifts
// are then two 64-bit shifts, and the lane-wise ones one shift and a mask per half. What a machine without SSE2
// runs, and what the tests hold the SSE2 words to.
struct PlainWords
{
    struct Word
    {
        uint64_t low;
        uint64_t high;
    };

    static Word load(const uint32_t* lanes)
    {
        return {(uint64_t(lanes[1]) << 32) | lanes[0], (uint64_t(lanes[3]) << 32) | lanes[2]};
    }

    static void store(uint32_t* lanes, const Word& word)
    {
        lanes[0] = uint32_t(word.low);
        lanes[1] = uint32_t(word.low >> 32);
        lanes[2] = uint32_t(word.high);
        lanes[3] = uint32_t(word.high >> 32);
    }

    // The bits a lane keeps after a lane-wise shift, in both lanes of a half; MSK folded into the right shift's.
    static constexpr uint64_t RIGHT_KEPT = pair_of(0xffffffffu >> SR1, 0xffffffffu >> SR1);
    static constexpr uint64_t RIGHT_LOW = RIGHT_KEPT & pair_of(MSK[0], MSK[1]);
    static constexpr uint64_t RIGHT_HIGH = RIGHT_KEPT & pair_of(MSK[2], MSK[3]);
    static constexpr uint64_t LEFT_KEPT = pair_of(0xffffffffu << SL1, 0xffffffffu << SL1);
    static constexpr int SL2_BITS = SL2 * 8;
    static constexpr int SR2_BITS = SR2 * 8;

    // a ^ (a << SL2 bytes) ^ ((b >> SR1) & MSK) ^ (c >> SR2 bytes) ^ (d << SL1), lane-wise where not 128-bit.
    static Word recursion(const Word& a, const Word& b, const Word& c, const Word& d)
    {
        Word r;
        r.low = a.low ^ (a.low << SL2_BITS) ^ ((b.low >> SR1) & RIGHT_LOW) ^
                ((c.low >> SR2_BITS) | (c.high << (64 - SR2_BITS))) ^ ((d.low << SL1) & LEFT_KEPT);
        r.high = a.high ^ ((a.high << SL2_BITS) | (a.low >> (64 - SL2_BITS))) ^ ((b.high >> SR1) & RIGHT_HIGH) ^
                 (c.high >> SR2_BITS) ^ ((d.high << SL1) & LEFT_KEPT);
        return r;
    }
};

#if defined(__SSE2__)
// One 128-bit word in one register, lane 0 in the lowest 32 bits as in memory: the 128-bit shifts are byte shifts
// of the register, the lane-wise ones shifts of its four lanes, four instructions where plain code needs dozens.
struct SimdWords
{
    using Word = __m128i;

    static Word load(const uint32_t* lanes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes)); }

    static void store(uint32_t* lanes, const Word& word) { _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), word); }

    // a ^ (a << SL2 bytes) ^ ((b >> SR1) & MSK) ^ (c >> SR2 bytes) ^ (d << SL1), lane-wise where not 128-bit.
    static Word recursion(const Word& a, const Word& b, const Word& c, const Word& d)
    {
        const __m128i mask = _mm_set_epi32(int(MSK[3]), int(MSK[2]), int(MSK[1]), int(MSK[0]));
        __m128i r = _mm_xor_si128(a, _mm_slli_si128(a, SL2));
        r = _mm_xor_si128(r, _mm_and_si128(_mm_srli_epi32(b, SR1), mask));
        r = _mm_xor_si128(r, _mm_srli_si128(c, SR2));
        return _mm_xor_si128(r, _mm_slli_epi32(d, SL1));
    }
};
using FastestWords = SimdWords;
#else
using FastestWords = PlainWords;
#endif

// Word i is rebuilt from itself, the word POS1 ahead (wrapping into the already rebuilt start of the block) and the
// two words rebuilt just before it.
template <typename Words>
void rebuild_block(uint32_t* state)
{
    using Word = typename Words::Word;
    constexpr int N = SFMT19937::N;
    Word r1 = Words::load(&state[(N - 2) * 4]);
    Word r2 = Words::load(&state[(N - 1) * 4]);
    const auto rebuild = [&](int i, int ahead)
    {
        uint32_t* word = &state[i * 4];
        const Word next = Words::recursion(Words::load(word), Words::load(&state[ahead * 4]), r1, r2);
        Words::store(word, next);
        r1 = r2;
        r2 = next;
    };
    // Two words a step, so that the two words just rebuilt trade places without a copy.
    static_assert((N - POS1) % 2 == 0 && N % 2 == 0, "both runs hold an even number of words");
    int i = 0;
    for (; i < N - POS1; i += 2)
    {
        rebuild(i, i + POS1);
        rebuild(i + 1, i + 1 + POS1);
    }
    for (; i < N; i += 2)
    {
        rebuild(i, i + POS1 - N);
        rebuild(i + 1, i + 1 + POS1 - N);
    }
}

#if defined(__x86_64__)
// Two words a step in one 256-bit register for the part of the recursion that reads only the two words being
// rebuilt and the two POS1 ahead; the part that reads the two words rebuilt just before stays a chain of 128-bit
// words. The 256-bit byte shift shifts each 128-bit half on its own, which is what a word's 128-bit shift is.
__attribute__((target("avx2"), always_inline)) inline void rebuild_pair(uint32_t* words, const uint32_t* ahead,
                                                                        const __m256i& mask, __m128i& r1, __m128i& r2)
{
    __m256i* pair = reinterpret_cast<__m256i*>(words);
    const __m256i a = _mm256_loadu_si256(pair);
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ahead));
    const __m256i own = _mm256_xor_si256(_mm256_xor_si256(a, _mm256_slli_si256(a, SL2)),
                                         _mm256_and_si256(_mm256_srli_epi32(b, SR1), mask));
    const __m128i first =
        _mm_xor_si128(_mm_xor_si128(_mm256_castsi256_si128(own), _mm_srli_si128(r1, SR2)), _mm_slli_epi32(r2, SL1));
    const __m128i second = _mm_xor_si128(_mm_xor_si128(_mm256_extracti128_si256(own, 1), _mm_srli_si128(r2, SR2)),
                                         _mm_slli_epi32(first, SL1));
    _mm256_storeu_si256(pair, _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1));
    r1 = first;
    r2 = second;
}

__attribute__((target("avx2"))) void rebuild_block_avx2(uint32_t* state)
{
    constexpr int N = SFMT19937::N;
    const __m256i mask = _mm256_set_epi32(int(MSK[3]), int(MSK[2]), int(MSK[1]), int(MSK[0]), int(MSK[3]),
                                          int(MSK[2]), int(MSK[1]), int(MSK[0]));
    __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[(N - 2) * 4]));
    __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[(N - 1) * 4]));
    // Past the end the words ahead wrap to the start, rebuilt by then (POS1 > 2); a pair never straddles the wrap.
    static_assert((N - POS1) % 2 == 0 && N % 2 == 0, "both runs hold an even number of words");
    int i = 0;
    for (; i < N - POS1; i += 2)
        rebuild_pair(&state[i * 4], &state[(i + POS1) * 4], mask, r1, r2);
    for (; i < N; i += 2)
        rebuild_pair(&state[i * 4], &state[(i + POS1 - N) * 4], mask, r1, r2);
}
#endif

using Rebuild = void (*)(uint32_t*);

Rebuild choose_fastest()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return rebuild_block_avx2;
#endif
    return rebuild_block<FastestWords>;
}

// Chosen once: every block of the game's draws goes through it.
const Rebuild fastest_rebuild = choose_fastest();

uint32_t mix_add(uint32_t x)
{
    return (x ^ (x >> 27)) * 1664525u;
}

uint32_t mix_xor(uint32_t x)
{
    return (x ^ (x >> 27)) * 1566083941u;
}
} // namespace

SFMT19937::SFMT19937()
{
    init_gen_rand(5489u);
}

void SFMT19937::init_gen_rand(uint32_t seed)
{
    state[0] = seed;
    for (int i = 1; i < N32; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + uint32_t(i);
    index = N32;
    period_certification();
}

void SFMT19937::init_by_array(const uint32_t* key, int length)
{
    const uint32_t zero = 0;
    if (key == nullptr || length <= 0)
    {
        key = &zero;
        length = 1;
    }
    // Two passes over the lanes: an additive one that folds the key in, then a xor one that spreads it, each
    // lane depending on three others at fixed distances so every key word reaches the whole state.
    constexpr int LAG = 11;
    constexpr int MID = (N32 - LAG) / 2;
    for (int i = 0; i < N32; ++i)
        state[i] = 0x8b8b8b8bu;
    const int count = length + 1 > N32 ? length + 1 : N32;

    uint32_t r = mix_add(state[0] ^ state[MID] ^ state[N32 - 1]);
    state[MID] += r;
    r += uint32_t(length);
    state[(MID + LAG) % N32] += r;
    state[0] = r;
    int i = 1;
    for (int j = 1; j < count; ++j)
    {
        r = mix_add(state[i] ^ state[(i + MID) % N32] ^ state[(i + N32 - 1) % N32]);
        state[(i + MID) % N32] += r;
        r += uint32_t(i);
        if (j - 1 < length)
            r += key[j - 1];
        state[(i + MID + LAG) % N32] += r;
        state[i] = r;
        i = (i + 1) % N32;
    }
    for (int j = 0; j < N32; ++j)
    {
        r = mix_xor(state[i] + state[(i + MID) % N32] + state[(i + N32 - 1) % N32]);
        state[(i + MID) % N32] ^= r;
        r -= uint32_t(i);
        state[(i + MID + LAG) % N32] ^= r;
        state[i] = r;
        i = (i + 1) % N32;
    }
    index = N32;
    period_certification();
}

void SFMT19937::seed_from_system()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const uint64_t micros = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    const uint64_t counter = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint64_t pid = uint64_t(getpid());
    const uint32_t key[6] = {
        uint32_t(micros / 1000000u), uint32_t(micros % 1000000u), uint32_t(pid),
        uint32_t(pid >> 32),         uint32_t(counter),           uint32_t(counter >> 32),
    };
    init_by_array(key, 6);
}

void SFMT19937::gen_rand_all()
{
    fastest_rebuild(state);
    index = 0;
}

void SFMTBlocks::rebuild_plain(uint32_t* state)
{
    rebuild_block<PlainWords>(state);
}

void SFMTBlocks::rebuild_words(uint32_t* state)
{
    rebuild_block<FastestWords>(state);
}

void SFMTBlocks::rebuild_fastest(uint32_t* state)
{
    fastest_rebuild(state);
}

void SFMT19937::period_certification()
{
    uint32_t inner = 0;
    for (int i = 0; i < 4; ++i)
        inner ^= state[i] & PARITY[i];
    for (int shift = 16; shift > 0; shift >>= 1)
        inner ^= inner >> shift;
    if ((inner & 1u) == 1u)
        return;
    for (int i = 0; i < 4; ++i)
    {
        for (int bit = 0; bit < 32; ++bit)
        {
            const uint32_t work = 1u << bit;
            if ((work & PARITY[i]) != 0)
            {
                state[i] ^= work;
                return;
            }
        }
    }
}
} // namespace Orvane
