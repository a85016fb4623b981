#pragma once
#include <cstdint>

namespace Orvane
{
// The SIMD-oriented Fast Mersenne Twister with Mersenne exponent 19937 and 32-bit output, written in plain C++.
// The state is 156 words of 128 bits, kept as 624 32-bit lanes in array order (lane j of word i at 4 * i + j);
// outputs are read lane by lane in that order, so a seeded generator gives the published reference sequence.
class SFMT19937
{
public:
    static constexpr int MEXP = 19937;
    static constexpr int N = MEXP / 128 + 1; // 128-bit words of state
    static constexpr int N32 = N * 4;        // 32-bit lanes of state

    // Starts from init_gen_rand(5489) so that an object is usable before anyone seeds it.
    SFMT19937();
    // A generator whose block is used up and whose state is all zero, made at compile time: next_in_block always
    // answers false on it. It stands for "not seeded yet" where a null pointer would cost a test on every draw;
    // nothing may call gen_rand32 on it.
    struct UsedUp
    {
    };
    constexpr explicit SFMT19937(UsedUp) : state{}, index(N32) {}

    // The reference seeding from one 32-bit number (Knuth's multiplier recurrence over the lanes).
    void init_gen_rand(uint32_t seed);
    // Seeds from a list of 32-bit numbers, mixing every one of them into the whole state; used for the
    // system seed, whose entropy does not fit in one 32-bit number. A null or empty key counts as { 0 }.
    void init_by_array(const uint32_t* key, int length);
    // Seeds from the time of day, the process id and the high-resolution counter.
    void seed_from_system();

    // Defined here so that they inline: every random decision of the game draws through them, tens of thousands
    // of times for one floor.
    uint32_t gen_rand32()
    {
        if (index >= N32)
            gen_rand_all();
        return state[index++];
    }
    // The next output when the current block still holds one; false, and nothing drawn, when gen_rand32 would
    // have to make the next block first.
    bool next_in_block(uint32_t& out)
    {
        if (index >= N32)
            return false;
        out = state[index++];
        return true;
    }
    // Two consecutive 32-bit outputs, the first one in the low half.
    uint64_t gen_rand64()
    {
        const uint64_t low = gen_rand32();
        return low | (uint64_t(gen_rand32()) << 32);
    }

    // For a reader that keeps its own place in the block (RandomDraws): the block's outputs, the place of the next
    // one to hand out (N32 when the block is used up), and making the next block, whose place is then 0.
    const uint32_t* block() const { return state; }
    int position() const { return index; }
    void set_position(int position) { index = position; }
    void next_block() { gen_rand_all(); }

private:
    // Makes the next block of N32 outputs and starts handing them out from the first.
    void gen_rand_all();
    // Flips one bit when needed so the state lies on the full period of 2^19937 - 1.
    void period_certification();

    uint32_t state[N32];
    int index = N32; // next lane to hand out; N32 means the block is used up
};
} // namespace Orvane
