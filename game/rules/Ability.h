#pragma once
#include "game/rules/VisualInformation.h"

namespace Murkhollow
{
enum AbilityKind
{
    AbilityKind_Passive = 0,
    AbilityKind_Attack = 1,
    AbilityKind_Spell = 2,
};

// A named power a creature can learn. The abilities belong to the Database; creatures and the HUD keep plain
// pointers to them. So far only what the stats block needs of an ability is here.
class Ability : public VisualInformation
{
public:
    Ability() = default;
    ~Ability() override = default;

    int cooldown = 0;               // turns the ability waits after use
    int kind = AbilityKind_Passive; // AbilityKind
};
} // namespace Murkhollow
