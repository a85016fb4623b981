/*
 * Measures both sides of a comparison in the same way and reduces their samples to figures.
 * seconds() and CountedSide bracket a block of frames, one for its time and the other for
 * callgrind's counts; the samples then go through median() into ratio() and report(). The
 * allocator is set during static initialisation, and report() labels the result if a setting was
 * refused.
 */
#include "Comparison.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MKH_HAS_CALLGRIND 1
#else
#define MKH_HAS_CALLGRIND 0
#endif

namespace Bench
{
namespace
{
// Freed memory stays with the process and large blocks come from the heap like small ones, from the first
// allocation on: the same as GLIBC_TUNABLES=glibc.malloc.trim_threshold=...:glibc.malloc.mmap_threshold=... set
// to these values, without depending on how the benchmark is started.
constexpr int TRIM_THRESHOLD = 1 << 30;
constexpr int MMAP_THRESHOLD = 32 << 20; // glibc's largest

// mallopt returns 1 when it accepts a setting; a refused first one skips the second.
const bool allocator_held = []
{ return mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD) == 1 && mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD) == 1; }();
} // namespace

// Sorts its own copy, so the caller's samples keep their order. An even count averages the middle
// two: 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    const size_t middle = samples.size() / 2;
    return samples.size() % 2 != 0 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2.0;
}

double seconds(Clock clock)
{
    timespec now{};
    clock_gettime(clock == Clock::Thread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool under_valgrind()
{
#if MKH_HAS_CALLGRIND
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

// Zeroing the counters here keeps the work done before this point out of the dump made by the
// destructor.
CountedSide::CountedSide(const std::string& label) : label(label)
{
#if MKH_HAS_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
}

CountedSide::~CountedSide()
{
#if MKH_HAS_CALLGRIND
    CALLGRIND_DUMP_STATS_AT(label.c_str());
#endif
}

// Gives 0 when the peer has no samples or a median of zero, rather than dividing by it.
double Samples::ratio() const
{
    const double peer_median = median(peer);
    return peer_median > 0.0 ? median(ours) / peer_median : 0.0;
}

void Samples::report(benchmark::State& state, const char* ours_name, const char* peer_name) const
{
    state.counters[ours_name] = median(ours) * 1000.0;
    state.counters[peer_name] = median(peer) * 1000.0;
    state.counters["ratio"] = ratio();
    if (!allocator_held)
        state.SetLabel("glibc's allocator could not be held still");
}

bool require(benchmark::State& state, bool held, const std::string& message)
{
    if (!held && !state.error_occurred())
        state.SkipWithError(message.c_str());
    return held;
}

// An unset, non-numeric, zero or negative value leaves the benchmark's own count in place.
void fixed_iterations(benchmark::internal::Benchmark* benchmark)
{
    const char* text = std::getenv("MKH_BENCH_ITERATIONS");
    const long count = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    if (count > 0)
        benchmark->Iterations(count);
}
} // namespace Bench
