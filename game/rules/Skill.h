#pragma once
#include "game/rules/VisualInformation.h"

#include <string>
#include <vector>

namespace Murkhollow
{
class CharStats;

// A permanent improvement a hero learns once: base-stat raises, granted abilities and per-damage-type bonuses.
// The skills belong to the Database (one table per hero class), which deletes them; creatures keep plain pointers
// to them. Learning one applies it to the learner through apply_to.
class Skill : public VisualInformation
{
public:
    // A stat or damage type with the amount it is raised by.
    struct Bonus
    {
        int type = 0; // StatIndex for stat bonuses, DamageType for the others
        int value = 0;
    };

    Skill() = default;
    Skill(const std::string& skill_name, int skill_class);
    ~Skill() override = default;

    // Gives the learner every bonus once, in this order: base stats (one adventure-log line each while a game is
    // running), granted abilities (one already known is left as it is; a name the Database lacks is logged and
    // skipped), damage-type bonuses. The changes are to base values; nothing undoes them. A bonus on a stat or
    // damage type outside the tables changes nothing. CharStats::learn_skill calls it, once per learner.
    virtual void apply_to(CharStats* learner);

    std::vector<std::string> granted_abilities; // ability names
    std::vector<Bonus> stat_bonuses;
    std::vector<Bonus> damage_bonuses; // bonus elements whose dm_type is "damage"
    std::vector<Bonus> other_bonuses;  // bonus elements of any other dm_type
    int hero_class = 0;                // HeroClass of the group the skill was read from
};
} // namespace Murkhollow
