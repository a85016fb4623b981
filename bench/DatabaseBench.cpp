#include "Comparison.h"
#include "ContentGenerator.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/Localization.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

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

// False when the translation file could not be read.
[[gnu::noinline]] bool orvane_load(Murkhollow::Localization& localization, Murkhollow::Database& database)
{
    const bool translated = localization.load_language_file("english");
    database.load_all();
    return translated;
}

// The first file tinyxml2 could not parse, empty when it parsed them all: a file it gave up on early would only
// make the peer look faster.
[[gnu::noinline]] std::string tinyxml2_load(const std::vector<std::string>& files)
{
    std::string failed;
    for (const std::string& file : files)
    {
        tinyxml2::XMLDocument document;
        const tinyxml2::XMLError result = document.LoadFile(file.c_str());
        if (result != tinyxml2::XML_SUCCESS && failed.empty())
            failed = file + ": " + tinyxml2::XMLDocument::ErrorIDToName(result);
    }
    return failed;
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
            bool translated = false;
            std::string peer_failed;
            samples.take(
                repetition++, 1, Bench::Clock::Thread, "Database",
                [&] { translated = orvane_load(localization, database); },
                [&] { peer_failed = tinyxml2_load(content.files); });
            if (!Bench::require(state, peer_failed.empty(), "tinyxml2 could not parse " + peer_failed) ||
                !Bench::require(state, translated && !database.items.empty() && !database.entities.empty(),
                                Orvane::format_string("ours loaded %zu items and %zu creatures%s",
                                                      database.items.size(), database.entities.size(),
                                                      translated ? "" : " and no translations")))
                break;
            state.SetIterationTime(samples.ours.back());
        }
        if (!state.error_occurred())
        {
            samples.report(state, "load_all_ms", "load_file_ms");
            state.counters["items"] = static_cast<double>(database.items.size());
            state.counters["creatures"] = static_cast<double>(database.entities.size());
        }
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
