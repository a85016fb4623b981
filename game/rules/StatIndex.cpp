#include "game/rules/StatIndex.h"

namespace Murkhollow
{
namespace
{
// Indexed by StatIndex; the names of content files and save games.
const char* const STAT_NAMES[STAT_COUNT] = {
    "vitality",
    "wisdom",
    "agility",
    "resistance",
    "dexterity",
    "hp",
    "mana",
    "melee_power",
    "critical_chance",
    "counter_chance",
    "magic_power",
    "magic_resistance",
    "armour_absorption",
    "block_chance",
    "dodge_chance",
    "accuracy",
    "sneakiness",
    "sight_radius",
    "extra_gold_perc",
    "extra_rare_findings_perc",
    "current_hp",
    "current_mana",
};
} // namespace

bool is_valid_stat(int stat)
{
    return stat >= 0 && stat < STAT_COUNT;
}

std::string stat_name_from_index(int stat)
{
    if (!is_valid_stat(stat))
        return "unknown";
    return STAT_NAMES[stat];
}

StatIndex stat_index_from_name(const std::string& name)
{
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        if (name == STAT_NAMES[stat])
            return static_cast<StatIndex>(stat);
    }
    return Stat_None;
}
} // namespace Murkhollow
