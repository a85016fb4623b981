/*
 * Grows a creature's base stats one level at a time, using the difficulty settings of the
 * database. Each pass starts from the hit points the previous one left, so the percentage
 * compounds, while the global scale is applied once after the loop. Health and mana are refilled
 * only after all the stat changes.
 */
#include "game/data/LevelScaling.h"

#include "engine/core/Saturate.h"
#include "game/data/Database.h"
#include "game/rules/LiveObject.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Murkhollow
{
namespace
{
// Adds in a wider type and holds the result at the int limits, where a plain sum could overflow.
int add_held(int a, int b)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}
} // namespace

void scale_creature_to_level(LiveObject* creature, int target_level)
{
    if (!creature || creature->level >= target_level)
        return;
    // Stands in when there is no database, so scaling still works with the default settings.
    const DatabaseConfig defaults;
    const DatabaseConfig& config = Database::instance ? Database::instance->config : defaults;
    const float scale = config.enemies_hp_global_scale;
    const float percent = config.enemies_extra_hp_percentage_per_level;
    const int extra = Orvane::saturate_to_int(config.enemies_extra_hp_per_level);

    auto& base = creature->base_stats;
    // x is the level being left, not the one reached: going from 3 to 5 runs with 3 and 4 and adds
    // 7 wisdom in all.
    for (int x = creature->level; x < target_level; ++x)
    {
        const int hp = base[Stat_Hp];
        base[Stat_Hp] = add_held(add_held(hp, Orvane::saturate_to_int(static_cast<float>(hp) * percent)), extra);
        creature->current_hp = std::min(creature->current_hp, creature->max_hp());
        const float step = static_cast<float>(x);
        base[Stat_Vitality] = add_held(base[Stat_Vitality], Orvane::saturate_to_int(step * 1.15f));
        base[Stat_Wisdom] = add_held(base[Stat_Wisdom], x);
        // The two minus signs cancel, so this is a gain: x = 4 converts -2 and adds 2.
        base[Stat_Agility] = add_held(base[Stat_Agility], -Orvane::saturate_to_int(step * -0.5f));
        base[Stat_Dexterity] = add_held(base[Stat_Dexterity], -Orvane::saturate_to_int(step * -0.5f));
        base[Stat_Resistance] = add_held(base[Stat_Resistance], Orvane::saturate_to_int(step * 0.9f));
    }
    base[Stat_Hp] = Orvane::saturate_to_int(std::ceil(static_cast<float>(base[Stat_Hp]) * scale));
    creature->current_hp = std::min(creature->current_hp, creature->max_hp());
    creature->current_hp = creature->max_hp();
    creature->current_mana = creature->max_mana();
    creature->level = target_level;
}
} // namespace Murkhollow
