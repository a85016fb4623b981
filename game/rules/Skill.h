#pragma once
#include "game/rules/VisualInformation.h"

namespace Murkhollow
{
class CharStats;

// A skill a hero can learn once. The skills belong to the Database; creatures keep plain pointers to them.
// Learning one applies it to the learner through apply_to.
class Skill : public VisualInformation
{
public:
    Skill() = default;
    ~Skill() override = default;

    // Gives the learner the skill's bonuses. A skill without bonuses changes nothing.
    virtual void apply_to(CharStats* /*learner*/) {}
};
} // namespace Murkhollow
