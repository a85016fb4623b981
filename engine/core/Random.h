#pragma once
#include "engine/core/SFMT19937.h"

#include <cstdint>
#include <vector>

// Every random decision of the engine and the game goes through these functions, over one global SFMT19937.
// The generator seeds itself from the system (time of day, process id, high-resolution counter) on the first
// call of any of them, unless random_set_seed came first. One thread only: nothing here is locked.
namespace Orvane
{
// False when p <= 0 or p is not a number, true when p >= 1 (neither draws), otherwise true with probability p.
// Defined below.
inline bool random_chance(float p);
// a + u * (b - a) with u = next output * 2^-32, in float; lies between a and b (either order), both included.
float random_float(float a, float b);
// A uniform integer in [a, b], both ends included; a, without a draw, when a >= b. Defined below.
inline int random_int(int a, int b);
// An index in [0, count) drawn with probability weights[i] / (sum of weights), by Walker's alias method.
// One weight gives 0 without a draw. Negative weights, an empty list or a total of zero or above INT_MAX are
// refused with one log line and give 0.
int random_weighted_index(const int* weights, int count);
// Empties out and appends n independent picks by the rule of random_weighted_index, in draw order; the table is
// built once for all n. Refused weights log one line and give n zeros.
std::vector<int>& random_weighted_picks(std::vector<int>& out, int n, const int* weights, int count);
// The seed number stamped into stored floors; always 10.
int random_seed();

// Seeds the global generator with the reference seeding of `seed` and marks it seeded, so that what follows is
// reproducible (tests, and floors generated from a known seed).
void random_set_seed(uint32_t seed);
// The global generator, seeded from the system first if nobody seeded it yet.
SFMT19937& random_generator();

namespace RandomDetail
{
// The global generator once something seeded it, null before: what random_chance's inline part reads.
extern SFMT19937* seeded;
// What random_int's inline part draws from: the global generator once something seeded it, a used-up one before
// (SFMT19937::UsedUp), whose draws all fall to random_int_slow, which seeds.
extern SFMT19937* drawn;
// random_int when its common case does not hold: before any seeding, a >= b, the whole int range, a block of
// outputs used up.
int random_int_slow(int a, int b);
// random_chance when it draws, or before any seeding.
bool random_chance_drawn(float p);
// The rest of Lemire's multiply-and-reject once the first product's low half fell below the span.
uint32_t finish_uniform(SFMT19937& generator, uint32_t span, uint64_t product);
// For 0 < p < 1: the 64-bit draws below this come true with chance p. p * 2^64 is exact in double for every float p
// in (0, 1) (a power of two only moves the exponent), and below 2^64; rounding it up errs by less than 2^-64. The
// rounding up is done on the integer, without a call.
inline uint64_t chance_limit(float p)
{
    const double scaled = double(p) * 0x1p64;
    uint64_t limit = uint64_t(scaled);
    if (double(limit) < scaled)
        ++limit;
    return limit;
}
} // namespace RandomDetail

// Inline, as the floor generator alone makes tens of thousands a floor: the common case (a seeded generator with an
// output left in its block, and a first product that needs no rejection) costs a dozen instructions and no call,
// and draws exactly what the slow path would.
inline int random_int(int a, int b)
{
    SFMT19937* generator = RandomDetail::drawn;
    uint32_t draw = 0;
    const uint32_t span = uint32_t(b) - uint32_t(a) + 1u; // 0 for the whole int range
    if (a < b && span != 0 && generator->next_in_block(draw))
    {
        const uint64_t product = uint64_t(draw) * span;
        if (uint32_t(product) >= span)
            return int(uint32_t(a) + uint32_t(product >> 32));
        return int(uint32_t(a) + RandomDetail::finish_uniform(*generator, span, product));
    }
    return RandomDetail::random_int_slow(a, b);
}

// A hot loop's own hold on the global generator: it keeps the place of the next output in a register instead of
// reading and writing the generator's on every draw, and draws exactly what random_int and random_chance would
// from the same place. Nothing else may draw while it holds the place: store() gives the place back before a call
// that draws on its own, load() takes it again after; the destructor gives it back.
// Its draws are always inlined: in a large unit (the engine and the game compile in batches of files) the compiler
// otherwise calls them out of line, and the floor generator's digging loop, tens of thousands of draws a floor,
// then pays a call and the place's trip through memory for each.
class RandomDraws
{
public:
    RandomDraws() : generator(random_generator()) { load(); }
    ~RandomDraws() { store(); }
    RandomDraws(const RandomDraws&) = delete;
    RandomDraws& operator=(const RandomDraws&) = delete;

    void store() { generator.set_position(static_cast<int>(next - generator.block())); }
    void load()
    {
        next = generator.block() + generator.position();
        end = generator.block() + SFMT19937::N32;
    }

    // As random_int.
    [[gnu::always_inline]] int random_int(int a, int b)
    {
        if (a >= b)
            return a;
        const uint32_t span = uint32_t(b) - uint32_t(a) + 1u;
        if (span == 0) // the whole int range
            return int(uint32_t(a) + draw32());
        uint64_t product = uint64_t(draw32()) * span;
        if (uint32_t(product) < span)
        {
            const uint32_t threshold = (0u - span) % span;
            while (uint32_t(product) < threshold)
                product = uint64_t(draw32()) * span;
        }
        return int(uint32_t(a) + uint32_t(product >> 32));
    }

    // As random_chance.
    [[gnu::always_inline]] bool chance(float p)
    {
        if (!(p > 0.0f))
            return false;
        if (p >= 1.0f)
            return true;
        const uint64_t limit = RandomDetail::chance_limit(p);
        const uint64_t low = draw32();
        return (low | (uint64_t(draw32()) << 32)) < limit;
    }

    // As the generator's gen_rand32.
    [[gnu::always_inline]] uint32_t draw32()
    {
        if (next == end)
        {
            generator.next_block();
            next = generator.block();
        }
        return *next++;
    }

private:
    SFMT19937& generator;
    const uint32_t* next = nullptr;
    const uint32_t* end = nullptr;
};

// Inline for the chances that need no draw (templates and kinds of chance 1 are common): a seeded generator
// answers them without a call.
inline bool random_chance(float p)
{
    if (RandomDetail::seeded != nullptr && !(p > 0.0f && p < 1.0f))
        return p >= 1.0f;
    return RandomDetail::random_chance_drawn(p);
}
} // namespace Orvane
