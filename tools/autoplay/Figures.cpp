/*
 * Sums the results of finished runs into figures per class, difficulty and floor, and writes them
 * out as JSON or as a text table. tally sorts the runs and feeds each to Figures::add, which keeps
 * plain sums; survival, means and shares are worked out only when a writer asks for them. The
 * per-floor vectors of one Figures are grown together, so both writers index all of them by the
 * length of reached. Floors count from 0 in the vectors and from 1 in both outputs.
 */
#include "tools/autoplay/Figures.h"

#include "game/data/Difficulty.h"
#include "game/rules/HeroClass.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <tuple>

namespace AutoPlay
{
namespace
{
// Only ever lengthens: a run that ended on an earlier floor must not cut off the sums of runs that
// got further. New entries start at zero or empty.
template <typename T>
void grow(std::vector<T>& values, size_t size)
{
    if (values.size() < size)
        values.resize(size);
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        // The cast keeps bytes of 0x80 and up, as in UTF-8 names, from counting as negative where
        // char is signed and being escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20)
        {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Four significant digits: 2/3 gives 0.6667 and 12346 gives 1.235e+04, both valid JSON numbers.
// Infinity and NaN would not be, so callers must rule out a zero divisor first.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// The entries of a count map, the largest first (names break ties).
template <typename Count>
std::vector<std::pair<std::string, Count>> by_count(const std::map<std::string, Count>& counts)
{
    std::vector<std::pair<std::string, Count>> entries(counts.begin(), counts.end());
    // The map hands its entries over in name order and a stable sort keeps that order among equal
    // counts; a plain sort would leave ties in no set order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return entries;
}

template <typename Count>
std::string json_counts(const std::map<std::string, Count>& counts)
{
    std::string out = "{";
    bool first = true;
    for (const auto& [name, count] : by_count(counts))
    {
        out += (first ? "" : ", ") + quoted(name) + ": " + std::to_string(count);
        first = false;
    }
    return out + "}";
}
} // namespace

// Every floor up to the last counts as reached, and each is then either lost or left, so reached
// equals lost plus left on every floor. A run that died with last_floor 2 adds to reached on
// floors 0, 1 and 2, to left on 0 and 1, and to lost on 2. A won run leaves its last floor too.
void Figures::add(const RunResult& run)
{
    ++runs;
    if (run.outcome == Outcome_Won)
        ++victories;
    if (run.outcome == Outcome_Stuck)
        ++stuck;
    const size_t floors = static_cast<size_t>(run.last_floor) + 1;
    grow(reached, floors);
    grow(lost, floors);
    grow(turns_of_left, floors);
    grow(hp_of_left, floors);
    grow(left, floors);
    grow(killers_by_floor, floors);
    for (size_t f = 0; f < floors; ++f)
    {
        ++reached[f];
        const bool ended_here = f + 1 == floors;
        if (ended_here && run.outcome != Outcome_Won)
        {
            ++lost[f];
            ++killers_by_floor[f][run.killer];
            ++killers[run.killer];
            // Turns and hit points of a lost floor stay out of the sums, since the means are taken
            // over left alone.
            continue;
        }
        ++left[f];
        if (f < run.turns_per_floor.size())
            turns_of_left[f] += run.turns_per_floor[f];
        // The -1 that marks a floor not left must not lower the sum.
        if (f < run.hp_left_per_floor.size() && run.hp_left_per_floor[f] > 0)
            hp_of_left[f] += run.hp_left_per_floor[f];
    }
    // Damage is summed for the whole run, the floor it was lost on included.
    for (const auto& [source, amount] : run.damage_by_source)
        damage[source] += amount;
}

double Figures::survival(size_t floor) const
{
    // The range check has to come first, and the zero check keeps the division defined. With 8
    // runs reaching a floor and 2 lost there the result is 0.75.
    if (floor >= reached.size() || reached[floor] == 0)
        return 0.0;
    return static_cast<double>(reached[floor] - lost[floor]) / reached[floor];
}

FigureTable tally(std::vector<RunResult> runs)
{
    // Takes its own copy of the runs, so sorting leaves the caller's order alone.
    std::sort(runs.begin(), runs.end(), [](const RunResult& a, const RunResult& b) {
        return std::tie(a.hero_class, a.difficulty, a.seed) < std::tie(b.hero_class, b.difficulty, b.seed);
    });
    FigureTable table;
    for (const RunResult& run : runs)
        table[run.hero_class][run.difficulty].add(run);
    return table;
}

std::string to_json(const DungeonTables& tables, const std::string& dungeons, const std::vector<int>& seeds)
{
    std::ostringstream out;
    out << "{\n  \"dungeon\": " << quoted(dungeons) << ",\n  \"seeds\": " << seeds.size() << ",\n  \"figures\": [";
    // Shared by all three loops, so the comma between entries also falls right where the class or
    // dungeon changes.
    bool first = true;
    for (const auto& [dungeon, table] : tables)
        for (const auto& [hero_class, by_difficulty] : table)
            for (const auto& [difficulty, f] : by_difficulty)
            {
                out << (first ? "\n" : ",\n");
                first = false;
                out << "    {\"dungeon\": " << quoted(dungeon)
                    << ", \"class\": " << quoted(Murkhollow::hero_class_name(hero_class))
                    << ", \"difficulty\": " << quoted(Murkhollow::difficulty_name(difficulty))
                    << ", \"runs\": " << f.runs << ", \"victories\": " << f.victories << ", \"stuck\": " << f.stuck
                    << ",\n     \"floors\": [";
                for (size_t n = 0; n < f.reached.size(); ++n)
                {
                    // Held as a double so that the means below keep their fractions: 100 turns
                    // over 3 runs give 33.33. A floor nobody left gets 0.
                    const double left = f.left[n];
                    out << (n == 0 ? "\n" : ",\n") << "       {\"floor\": " << n + 1
                        << ", \"reached\": " << f.reached[n] << ", \"deaths\": " << f.lost[n]
                        << ", \"survival\": " << number(f.survival(n))
                        << ", \"mean_turns\": " << number(left > 0 ? f.turns_of_left[n] / left : 0.0)
                        << ", \"mean_hp_left\": " << number(left > 0 ? f.hp_of_left[n] / left : 0.0)
                        << ", \"killers\": " << json_counts(f.killers_by_floor[n]) << "}";
                }
                long total_damage = 0;
                for (const auto& entry : f.damage)
                    total_damage += entry.second;
                out << "],\n     \"killers\": " << json_counts(f.killers) << ",\n     \"damage_share\": {";
                bool first_source = true;
                for (const auto& [source, amount] : by_count(f.damage))
                {
                    // A share runs from 0 to 1 of the damage from all sources: 30 of 120 is
                    // written as 0.25.
                    out << (first_source ? "" : ", ") << quoted(source) << ": "
                        << number(total_damage > 0 ? static_cast<double>(amount) / total_damage : 0.0);
                    first_source = false;
                }
                out << "}}";
            }
    out << "\n  ]\n}\n";
    return out.str();
}

std::string to_text(const DungeonTables& tables)
{
    std::ostringstream out;
    // Reused for each formatted piece; snprintf cuts a piece that is too long instead of writing
    // past the end.
    char line[256];
    for (const auto& [dungeon, table] : tables)
    {
        out << "dungeon " << dungeon << "\n";
        std::snprintf(line, sizeof line, "%-12s %-7s %5s %5s %5s  %s\n", "class", "diff", "runs", "won", "stuck",
                      "survival per floor (runs reached) | mean turns | mean HP left");
        out << line;
        for (const auto& [hero_class, by_difficulty] : table)
            for (const auto& [difficulty, f] : by_difficulty)
            {
                std::snprintf(line, sizeof line, "%-12s %-7s %5d %5d %5d  ",
                              Murkhollow::hero_class_name(hero_class).c_str(),
                              Murkhollow::difficulty_name(difficulty).c_str(), f.runs, f.victories, f.stuck);
                out << line;
                for (size_t n = 0; n < f.reached.size(); ++n)
                {
                    // Floor number, survival in percent and, in brackets, the runs that reached
                    // it: 8 reached and 2 lost on the first floor print as "1: 75%(8)".
                    std::snprintf(line, sizeof line, "%s%zu:%3.0f%%(%d)", n == 0 ? "" : " ", n + 1,
                                  100.0 * f.survival(n), f.reached[n]);
                    out << line;
                }
                out << "\n" << std::string(39, ' ') << "turns";
                // Whole-number division, unlike the JSON: 100 turns over 3 runs show as 33.
                for (size_t n = 0; n < f.reached.size(); ++n)
                    out << ' ' << (f.left[n] > 0 ? f.turns_of_left[n] / f.left[n] : 0);
                out << " | hp";
                for (size_t n = 0; n < f.reached.size(); ++n)
                    out << ' ' << (f.left[n] > 0 ? f.hp_of_left[n] / f.left[n] : 0);
                out << "\n" << std::string(39, ' ') << "killers:";
                int shown = 0;
                for (const auto& [name, count] : by_count(f.killers))
                {
                    // by_count puts the largest first, so stopping after five keeps the main
                    // killers.
                    if (++shown > 5)
                        break;
                    out << ' ' << name << " " << count;
                    out << (shown < 5 ? "," : "");
                }
                long total_damage = 0;
                // Totals every source, not just the five printed, so the percentages shown may add
                // up to less than 100.
                for (const auto& entry : f.damage)
                    total_damage += entry.second;
                out << "\n" << std::string(39, ' ') << "damage:";
                shown = 0;
                for (const auto& [source, amount] : by_count(f.damage))
                {
                    if (++shown > 5)
                        break;
                    std::snprintf(line, sizeof line, " %s %.0f%%", source.c_str(),
                                  total_damage > 0 ? 100.0 * amount / total_damage : 0.0);
                    out << line;
                }
                out << "\n";
            }
    }
    return out.str();
}
} // namespace AutoPlay
