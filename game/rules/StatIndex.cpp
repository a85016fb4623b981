#include "game/rules/StatIndex.h"
#include "game/data/Localization.h"

namespace Murkhollow
{
namespace
{
// Indexed by StatIndex; the names of content files and save games.
// Views, so that a search compares lengths before bytes.
constexpr std::string_view STAT_NAMES[STAT_COUNT] = {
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

// Indexed by StatIndex; the English names shown to the player, also the translation keys.
const char* const STAT_DISPLAY_NAMES[STAT_COUNT] = {
    "Vitality",
    "Wisdom",
    "Agility",
    "Resistance",
    "Dexterity",
    "HP",
    "Mana",
    "Melee Power",
    "Critical Chance",
    "Counter Chance",
    "Magic Power",
    "Magic Resistance",
    "Armour Absorption",
    "Block Chance",
    "Dodge Chance",
    "Accuracy",
    "Sneakiness",
    "Sight Radius",
    "Extra Gold",
    "Extra Rare Findings %",
    "Current HP",
    "Current MANA",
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
    return std::string(STAT_NAMES[stat]);
}

StatIndex stat_index_from_name(std::string_view name)
{
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        if (name == STAT_NAMES[stat])
            return static_cast<StatIndex>(stat);
    }
    return Stat_None;
}

std::string stat_display_name(int stat)
{
    const std::string english = is_valid_stat(stat) ? STAT_DISPLAY_NAMES[stat] : "unknown";
    const std::string text = translated(english);
    return text.empty() ? english : text;
}
} // namespace Murkhollow
