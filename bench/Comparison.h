#pragma once
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// What every comparison of our code with a peer shares, so that both sides are measured alike:
// - A sample is one repetition of each side on the same work. Repetitions take turns at going first, so neither
//   side always runs on a cache the other warmed or on a machine the other left busy.
// - Each side runs as a block of `frames` frames (or passes) and its time is that block's, divided by the frames.
// - `ratio` is the median of our samples over the median of the peer's.
// - Under callgrind each side's block is counted on its own (see CountedSide), so bench/instructions.py gives the
//   same ratio in instructions, free of the machine's noise.
// The process holds glibc's allocator still from its start (no heap trimming, no mmap of large blocks): otherwise
// the side that frees and reallocates large blocks pays page faults the other side's pattern avoids, and the
// figure measures the allocator rather than the code.
namespace Bench
{
enum class Clock
{
    Wall,   // drawing: the driver's threads work for the side that is timed
    Thread, // CPU work on this thread alone, what a busy machine disturbs least
};

double median(std::vector<double> samples);
double seconds(Clock clock);

// Under valgrind --tool=callgrind, the instructions from its making to its end are dumped apart, labelled
// "<label>" (e.g. "FieldOfView/80/8 ours"), and nothing else is counted. Outside valgrind it does nothing.
class CountedSide
{
public:
    explicit CountedSide(const std::string& label);
    ~CountedSide();
    CountedSide(const CountedSide&) = delete;
    CountedSide& operator=(const CountedSide&) = delete;

private:
    std::string label;
};

// True when the process runs under valgrind: the benchmarks then make each sample once, for its count.
bool under_valgrind();

// The two sides' samples of one comparison, in seconds per frame.
struct Samples
{
    std::vector<double> ours;
    std::vector<double> peer;

    // Runs one repetition of both sides, `frames` frames each; the side that goes first alternates with
    // `repetition`. `label` names the comparison in callgrind's dumps. Returns our time per frame.
    template <typename Ours, typename Peer>
    double take(int repetition, int frames, Clock clock, const std::string& label, Ours&& our_frame, Peer&& peer_frame)
    {
        double our_time = 0.0;
        double peer_time = 0.0;
        const auto run_ours = [&] { our_time = time_block(clock, label + " ours", frames, our_frame); };
        const auto run_peer = [&] { peer_time = time_block(clock, label + " peer", frames, peer_frame); };
        if (repetition % 2 == 0)
            run_ours(), run_peer();
        else
            run_peer(), run_ours();
        ours.push_back(our_time);
        peer.push_back(peer_time);
        return our_time;
    }

    double ratio() const;
    // Sets "ratio" and each side's median milliseconds per frame under the given names.
    void report(benchmark::State& state, const char* ours_name, const char* peer_name) const;

    template <typename Frame>
    static double time_block(Clock clock, const std::string& label, int frames, const Frame& frame)
    {
        const double start = seconds(clock);
        {
            CountedSide counted(label);
            for (int i = 0; i < frames; ++i)
                frame();
        }
        return (seconds(clock) - start) / frames;
    }
};

// A check that both sides did the same work: unless `held`, the benchmark fails (SkipWithError) with `message`,
// which gives the figures, so that no ratio is reported over different work. Only the first failed check's message
// is kept. Returns `held`.
bool require(benchmark::State& state, bool held, const std::string& message);

// Given through Apply after Iterations(n): with MKH_BENCH_ITERATIONS set to a count, the benchmark runs that many
// repetitions instead of n, e.g. few under callgrind (see bench/instructions.py).
void fixed_iterations(benchmark::internal::Benchmark* benchmark);
} // namespace Bench
