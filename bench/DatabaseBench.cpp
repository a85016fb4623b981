#include "ContentGenerator.h"
#include "Samples.h"
#include "engine/core/ResourceManager.h"
#include "game/data/Database.h"
#include "game/data/Localization.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

// Database::load_all on generated content of a finished game's size, beside tinyxml2's LoadFile of the same files
// in the same run: the ratio of the two medians is what the loaders add to parsing (building records, translating
// labels, resolving names). Each iteration times one of each, alternating, so both see the same machine state.
namespace
{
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

        std::vector<double> load_all_times;
        std::vector<double> load_file_times;
        for (auto _ : state)
        {
            auto start = std::chrono::steady_clock::now();
            database.load_all();
            load_all_times.push_back(Bench::seconds_since(start));

            start = std::chrono::steady_clock::now();
            for (const std::string& file : content.files)
            {
                tinyxml2::XMLDocument document;
                benchmark::DoNotOptimize(document.LoadFile(file.c_str()));
            }
            load_file_times.push_back(Bench::seconds_since(start));
        }
        const double load_all = Bench::median(load_all_times);
        const double load_file = Bench::median(load_file_times);
        state.counters["load_all_ms"] = load_all * 1000.0;
        state.counters["load_file_ms"] = load_file * 1000.0;
        state.counters["ratio"] = load_file > 0.0 ? load_all / load_file : 0.0;
        state.counters["items"] = static_cast<double>(database.items.size());
        state.counters["creatures"] = static_cast<double>(database.entities.size());
        std::printf("Database::load_all median %.2f ms, LoadFile median %.2f ms, ratio of medians %.2f\n",
                    load_all * 1000.0, load_file * 1000.0, load_file > 0.0 ? load_all / load_file : 0.0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(content.root, ignored);
}
BENCHMARK(DatabaseLoadAllVersusLoadFile)->Unit(benchmark::kMillisecond)->Iterations(30);
} // namespace
