#include "game/data/DatabaseConfig.h"

namespace Murkhollow
{
DatabaseConfig::DatabaseConfig()
{
    set_defaults();
}

// The values of a normal game, for when no settings file has been read.
void DatabaseConfig::set_defaults()
{
    experience_to_level_up = 100.0f;
    exp_required_percentage_increment_per_level = 1.0f;
    max_levels = 30.0f;
    enemies_hp_global_scale = 1.0f;
    enemies_extra_hp_percentage_per_level = 0.1f;
    enemies_extra_hp_per_level = 5.0f;
    items_sell_value_mult = 0.5f;
    items_buy_value_mult = 1.0f;
    hp_restored_per_turns = 1.0f;
    mana_restored_per_turns = 1.0f;
    gold_per_floor = 1.0f;
    booby_trapped_chance = 0.1f;
}
} // namespace Murkhollow
