#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

// What the benchmarks that time a side and its peer themselves share.
namespace Bench
{
inline double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t middle = samples.size() / 2;
    return samples.size() % 2 != 0 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2.0;
}

// Wall-clock seconds since start.
inline double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace Bench
