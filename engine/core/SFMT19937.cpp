#include "engine/core/SFMT19937.h"

#include <chrono>

#include <unistd.h>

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

// 128-bit shifts of a word held as four lanes, lane 0 the least significant.
void shift_left_128(uint32_t out[4], const uint32_t* in, int bytes)
{
    const int bits = bytes * 8;
    const uint64_t high = (uint64_t(in[3]) << 32) | in[2];
    const uint64_t low = (uint64_t(in[1]) << 32) | in[0];
    const uint64_t out_high = (high << bits) | (low >> (64 - bits));
    const uint64_t out_low = low << bits;
    out[0] = uint32_t(out_low);
    out[1] = uint32_t(out_low >> 32);
    out[2] = uint32_t(out_high);
    out[3] = uint32_t(out_high >> 32);
}

void shift_right_128(uint32_t out[4], const uint32_t* in, int bytes)
{
    const int bits = bytes * 8;
    const uint64_t high = (uint64_t(in[3]) << 32) | in[2];
    const uint64_t low = (uint64_t(in[1]) << 32) | in[0];
    const uint64_t out_low = (low >> bits) | (high << (64 - bits));
    const uint64_t out_high = high >> bits;
    out[0] = uint32_t(out_low);
    out[1] = uint32_t(out_low >> 32);
    out[2] = uint32_t(out_high);
    out[3] = uint32_t(out_high >> 32);
}

// r = a ^ (a << SL2 bytes) ^ ((b >> SR1) & MSK) ^ (c >> SR2 bytes) ^ (d << SL1), lane-wise where not 128-bit.
// r may be a itself: every lane of a is read before r is written.
void recursion(uint32_t* r, const uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d)
{
    uint32_t x[4];
    uint32_t y[4];
    shift_left_128(x, a, SL2);
    shift_right_128(y, c, SR2);
    for (int lane = 0; lane < 4; ++lane)
        r[lane] = a[lane] ^ x[lane] ^ ((b[lane] >> SR1) & MSK[lane]) ^ y[lane] ^ (d[lane] << SL1);
}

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

uint32_t SFMT19937::gen_rand32()
{
    if (index >= N32)
    {
        gen_rand_all();
        index = 0;
    }
    return state[index++];
}

uint64_t SFMT19937::gen_rand64()
{
    const uint64_t low = gen_rand32();
    const uint64_t high = gen_rand32();
    return low | (high << 32);
}

void SFMT19937::gen_rand_all()
{
    // Word i is rebuilt from itself, the word POS1 ahead (wrapping into the already rebuilt start of the block)
    // and the two words rebuilt just before it.
    const uint32_t* r1 = &state[(N - 2) * 4];
    const uint32_t* r2 = &state[(N - 1) * 4];
    for (int i = 0; i < N; ++i)
    {
        uint32_t* word = &state[i * 4];
        const int ahead = i + POS1 < N ? i + POS1 : i + POS1 - N;
        recursion(word, word, &state[ahead * 4], r1, r2);
        r1 = r2;
        r2 = word;
    }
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
