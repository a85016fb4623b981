#pragma once
#include "game/rules/Item.h"

namespace Murkhollow
{
// Bait tames a badly hurt enemy into a pet that follows the hero, or heals a pet. Only a use that neither tames nor
// heals spends a unit.
class Bait : public Item
{
public:
    static constexpr float DEFAULT_TAME_CHANCE = 0.4f;
    // An enemy can be tamed only below this share of its maximum health.
    static constexpr float TAMING_HEALTH_SHARE = 0.45f;

    explicit Bait(float tame_chance_value = DEFAULT_TAME_CHANCE);
    ~Bait() override = default;

    // On a pet: full health, the bait stays. On an enemy below 45 % health that the roll tames: the enemy is
    // replaced on its tile by its "pet_" twin, and the bait stays. Otherwise one not-very-effective line and the
    // plain use (effects, one unit spent). Without a target nothing happens.
    void use(LiveObject* user, LiveObject* target) override;

    float tame_chance; // probability of taming, from the definition's property "tame_chance"

private:
    // Replaces the enemy by its pet twin; false (and nothing changes) when there is no twin or floor to put it on.
    bool tame(LiveObject* enemy);
};
} // namespace Murkhollow
