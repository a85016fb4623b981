#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>

// With MKH_BENCH_ITERATIONS set to a count, a benchmark given this through Apply runs exactly that many iterations
// instead of as many as its timing asks for. Instruction counts (valgrind --tool=callgrind) of two builds, or of the
// two sides of one comparison, then compare without noise:
//   MKH_BENCH_ITERATIONS=3 valgrind --tool=callgrind ./build/bench/murkhollow_bench --benchmark_filter=FieldOfView
//   callgrind_annotate --inclusive=yes callgrind.out.* | grep -E 'orvane_|tcod_'
namespace Bench
{
inline void fixed_iterations(benchmark::internal::Benchmark* benchmark)
{
    const char* text = std::getenv("MKH_BENCH_ITERATIONS");
    const long count = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    if (count > 0)
        benchmark->Iterations(count);
}
} // namespace Bench
