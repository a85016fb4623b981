#include "Comparison.h"
#include "ContentGenerator.h"
#include "engine/core/ResourceManager.h"
#include "game/data/Database.h"
#include "game/data/Localization.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The game's whole content load on generated content of a finished game's size: the translation file
// (Localization::load_language_file) and then Database::load_all, beside tinyxml2's LoadFile of the same files,
// each parsed into a document of its own and dropped, in the same run. The ratio of the two medians is what the
// loaders add to parsing (building records, translating labels, resolving names). Repetitions alternate which side
// goes first; bench/instructions.py counts both in instructions.
namespace
{
constexpr int REPETITIONS = 31;

[[gnu::noinline]] void orvane_load(Murkhollow::Localization& localization, Murkhollow::Database& database)
{
    localization.load_language_file("english");
    database.load_all();
}

[[gnu::noinline]] void tinyxml2_load(const std::vector<std::string>& files)
{
    for (const std::string& file : files)
    {
        tinyxml2::XMLDocument document;
        benchmark::DoNotOptimize(document.LoadFile(file.c_str()));
    }
}

void DatabaseLoadAllVersusLoadFile(benchmark::State& state)
{
    char pattern[] = "/tmp/murkhollow-bench-db-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const Bench::GeneratedContent content = Bench::generate_content(pattern, 2026);
    {
        Orvane::ResourceManager resources;
        resources.set_root_folder(content.root);
        Murkhollow::Localization localization; // english, with a line for every label
        Murkhollow::Database database(Murkhollow::Database::EMPTY);

        Bench::Samples samples;
        int repetition = 0;
        for (auto _ : state)
        {
            samples.take(
                repetition++, 1, Bench::Clock::Thread, "Database", [&] { orvane_load(localization, database); },
                [&] { tinyxml2_load(content.files); });
            state.SetIterationTime(samples.ours.back());
        }
        samples.report(state, "load_all_ms", "load_file_ms");
        state.counters["items"] = static_cast<double>(database.items.size());
        state.counters["creatures"] = static_cast<double>(database.entities.size());
        std::printf("Translations and Database::load_all median %.2f ms, LoadFile median %.2f ms, ratio of medians "
                    "%.2f\n",
                    Bench::median(samples.ours) * 1000.0, Bench::median(samples.peer) * 1000.0, samples.ratio());
    }
    std::error_code ignored;
    std::filesystem::remove_all(content.root, ignored);
}
BENCHMARK(DatabaseLoadAllVersusLoadFile)
    ->Iterations(REPETITIONS)
    ->Apply(Bench::fixed_iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
