#pragma once
#include "game/rules/HeroClass.h"
#include "game/rules/LiveObject.h"

namespace Murkhollow
{
// The player's creature: a LiveObject of kind hero with its class and the countdowns of its slow regeneration.
// So far what the content database, the factories and the level-ups need of it; its turn and messages join later.
class Hero : public LiveObject
{
public:
    static constexpr int DEFAULT_REGEN_INTERVAL = 20; // turns

    explicit Hero(HeroClass class_value);
    ~Hero() override = default;

    // Raises the base stats for reaching level n, by the hero's class; once per level gained.
    void apply_level_up_stats(int n);
    void on_level_up(int new_level) override;

    HeroClass hero_class;
    int hp_regen_left = DEFAULT_REGEN_INTERVAL;   // end-of-turns until the next hit-point step
    int mana_regen_left = DEFAULT_REGEN_INTERVAL; // end-of-turns until the next mana step
    int hp_regen_interval = DEFAULT_REGEN_INTERVAL;
    int mana_regen_interval = DEFAULT_REGEN_INTERVAL;
};
} // namespace Murkhollow
