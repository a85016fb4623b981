#pragma once

namespace Murkhollow
{
// The twelve difficulty settings of the current difficulty; the field names are the keys of the settings file.
// Users truncate a value to an integer where they need one.
// Every field starts with a playable value so that rules reading them before (or without) a settings file still
// work: with no value, the level thresholds would be 0 and a gain of experience would never stop levelling up.
struct DatabaseConfig
{
    DatabaseConfig();
    // Puts back the values a new config starts with.
    void set_defaults();

    float experience_to_level_up;                      // base experience of the level thresholds
    float exp_required_percentage_increment_per_level; // growth factor of the level thresholds
    float max_levels;                                  // kept; no rule consults it
    float enemies_hp_global_scale;
    float enemies_extra_hp_percentage_per_level;
    float enemies_extra_hp_per_level;
    float items_sell_value_mult;
    float items_buy_value_mult;
    float hp_restored_per_turns;
    float mana_restored_per_turns;
    float gold_per_floor;
    float booby_trapped_chance;
};
} // namespace Murkhollow
