#pragma once
#include <cstdint>
#include <vector>

// Every random decision of the engine and the game goes through these functions, over one global SFMT19937.
// The generator seeds itself from the system (time of day, process id, high-resolution counter) on the first
// call of any of them, unless random_set_seed came first. One thread only: nothing here is locked.
namespace Orvane
{
class SFMT19937;

// False when p <= 0 or p is not a number, true when p >= 1, otherwise true with probability p.
bool random_chance(float p);
// a + u * (b - a) with u = next output * 2^-32, in float; lies between a and b (either order), both included.
float random_float(float a, float b);
// A uniform integer in [a, b], both ends included; a, without a draw, when a >= b.
int random_int(int a, int b);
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
} // namespace Orvane
