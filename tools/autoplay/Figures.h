#pragma once
#include "tools/autoplay/AutoPlayer.h"

#include <map>
#include <string>
#include <vector>

namespace AutoPlay
{
// The figures of one class on one difficulty, summed over its runs.
struct Figures
{
    int runs = 0;
    int victories = 0;
    int stuck = 0;
    // Per floor (0-based): runs that reached it, runs lost on it (died or stuck), and over the runs that left it by
    // the stairs (or won on it) the turns played there and the hit points left.
    std::vector<int> reached;
    std::vector<int> lost;
    std::vector<long> turns_of_left;
    std::vector<long> hp_of_left;
    std::vector<int> left;
    std::vector<std::map<std::string, int>> killers_by_floor;
    std::map<std::string, int> killers;
    std::map<std::string, long> damage;

    void add(const RunResult& run);
    // Share of the runs that reached `floor` and left it; 0 when none reached it.
    double survival(size_t floor) const;
};

// By class, then difficulty.
using FigureTable = std::map<int, std::map<int, Figures>>;
// One table per dungeon played, in the order they were played.
using DungeonTables = std::vector<std::pair<std::string, FigureTable>>;

// Sums runs in seed order, so that the same runs give the same figures whatever order they finished in.
FigureTable tally(std::vector<RunResult> runs);
// Every figure names its dungeon; `dungeons` is the choice as given ("all", a name or a list).
std::string to_json(const DungeonTables& tables, const std::string& dungeons, const std::vector<int>& seeds);
// A heading line per dungeon, then its table.
std::string to_text(const DungeonTables& tables);
} // namespace AutoPlay
