#include "engine/core/Random.h"
#include "engine/core/LogManager.h"
#include "engine/core/SFMT19937.h"

#include <climits>

namespace Orvane
{
namespace
{
constexpr int STORED_SEED = 10;

SFMT19937& engine_generator()
{
    static SFMT19937 generator;
    return generator;
}

using RandomDetail::finish_uniform;
using RandomDetail::seeded;

// A uniform draw in [0, range]: no modulo bias, and the rejection only costs a second draw for ranges close to
// 2^32.
uint32_t uniform_up_to(SFMT19937& generator, uint32_t range)
{
    if (range == UINT32_MAX)
        return generator.gen_rand32();
    const uint32_t span = range + 1;
    const uint64_t product = uint64_t(generator.gen_rand32()) * span;
    if (uint32_t(product) < span)
        return finish_uniform(generator, span, product);
    return uint32_t(product >> 32);
}

// Walker's alias table in integer arithmetic, so the probabilities are exact: slot i holds weight * count units
// out of `total` per slot; a slot keeps itself when the second draw falls below its threshold, else its alias.
struct AliasTable
{
    std::vector<int64_t> threshold;
    std::vector<int> alias;
    std::vector<int> small;
    std::vector<int> large;
    int64_t total = 0;

    bool build(const int* weights, int count)
    {
        if (weights == nullptr || count <= 0)
        {
            log_message(LogLevel_Error, "RandomSelect: Zero total weight");
            return false;
        }
        total = 0;
        for (int i = 0; i < count; ++i)
        {
            if (weights[i] < 0)
            {
                log_message(LogLevel_Error, "RandomSelect: Illegal weight");
                return false;
            }
            total += weights[i];
        }
        if (total == 0)
        {
            log_message(LogLevel_Error, "RandomSelect: Zero total weight");
            return false;
        }
        if (total > INT_MAX)
        {
            log_message(LogLevel_Error, "RandomSelect: Overflow");
            return false;
        }
        threshold.assign(size_t(count), 0);
        alias.assign(size_t(count), 0);
        small.clear();
        large.clear();
        for (int i = 0; i < count; ++i)
        {
            threshold[size_t(i)] = int64_t(weights[i]) * count;
            alias[size_t(i)] = i;
            (threshold[size_t(i)] < total ? small : large).push_back(i);
        }
        while (!small.empty() && !large.empty())
        {
            const int under = small.back();
            small.pop_back();
            const int over = large.back();
            alias[size_t(under)] = over;
            threshold[size_t(over)] -= total - threshold[size_t(under)];
            if (threshold[size_t(over)] < total)
            {
                large.pop_back();
                small.push_back(over);
            }
        }
        // Exact arithmetic leaves every remaining slot at exactly `total`: it always keeps itself.
        for (int i : small)
            threshold[size_t(i)] = total;
        for (int i : large)
            threshold[size_t(i)] = total;
        return true;
    }

    int pick(SFMT19937& generator) const
    {
        const int count = int(alias.size());
        if (count == 1)
            return 0;
        const int slot = int(uniform_up_to(generator, uint32_t(count - 1)));
        const int64_t draw = int64_t(uniform_up_to(generator, uint32_t(total - 1)));
        return draw < threshold[size_t(slot)] ? slot : alias[size_t(slot)];
    }
};

// Reused by every weighted pick so that the per-tile picks of a floor build do not allocate.
AliasTable& scratch_table()
{
    static AliasTable table;
    return table;
}

SFMT19937& seeded_generator()
{
    if (seeded == nullptr)
    {
        engine_generator().seed_from_system();
        seeded = &engine_generator();
        RandomDetail::drawn = seeded;
    }
    return *seeded;
}

// Made at compile time, so that a draw during another file's static initialisation already finds it used up.
constinit SFMT19937 used_up_generator{SFMT19937::UsedUp{}};

} // namespace

SFMT19937* RandomDetail::seeded = nullptr;
constinit SFMT19937* RandomDetail::drawn = &used_up_generator;

// Only when the first product's low half fell below the span can the draw be biased: it is redrawn while its low
// half lies below 2^32 mod span.
uint32_t RandomDetail::finish_uniform(SFMT19937& generator, uint32_t span, uint64_t product)
{
    const uint32_t threshold = (0u - span) % span;
    while (uint32_t(product) < threshold)
        product = uint64_t(generator.gen_rand32()) * span;
    return uint32_t(product >> 32);
}

int RandomDetail::random_int_slow(int a, int b)
{
    SFMT19937& generator = seeded_generator();
    if (a >= b)
        return a;
    const uint32_t range = uint32_t(b) - uint32_t(a);
    return int(uint32_t(a) + uniform_up_to(generator, range));
}

SFMT19937& random_generator()
{
    return seeded_generator();
}

void random_set_seed(uint32_t seed)
{
    engine_generator().init_gen_rand(seed);
    seeded = &engine_generator();
    RandomDetail::drawn = seeded;
}

bool RandomDetail::random_chance_drawn(float p)
{
    SFMT19937& generator = seeded_generator();
    if (!(p > 0.0f))
        return false;
    if (p >= 1.0f)
        return true;
    return generator.gen_rand64() < chance_limit(p);
}

float random_float(float a, float b)
{
    SFMT19937& generator = seeded_generator();
    const float unit = float(generator.gen_rand32()) * 2.3283064365386963e-10f; // 2^-32
    const float value = a + unit * (b - a);
    // a + 1 * (b - a) can round past b: keep the promise that the result lies between the two ends.
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

int random_weighted_index(const int* weights, int count)
{
    SFMT19937& generator = seeded_generator();
    AliasTable& table = scratch_table();
    if (!table.build(weights, count))
        return 0;
    return table.pick(generator);
}

std::vector<int>& random_weighted_picks(std::vector<int>& out, int n, const int* weights, int count)
{
    SFMT19937& generator = seeded_generator();
    out.clear();
    if (n <= 0)
        n = 0;
    out.reserve(size_t(n));
    AliasTable& table = scratch_table();
    if (!table.build(weights, count))
    {
        out.assign(size_t(n), 0);
        return out;
    }
    for (int i = 0; i < n; ++i)
        out.push_back(table.pick(generator));
    return out;
}

int random_seed()
{
    random_generator(); // like every random function, it makes sure the generator is seeded
    return STORED_SEED;
}
} // namespace Orvane
