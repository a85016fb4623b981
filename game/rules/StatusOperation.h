#pragma once
#include "game/rules/StatIndex.h"
#include "game/rules/StatModifier.h"

#include <string>

namespace Murkhollow
{
// One change of one stat: add 5 to resistance for 3 turns, take a tenth of the maximum hit points now, multiply
// the damage dealt by 1.5. Abilities, status effects and items carry lists of them (StatusOperations), which own
// them.
class StatusOperation
{
public:
    StatusOperation() = default;
    virtual ~StatusOperation() = default;
    StatusOperation(const StatusOperation&) = delete;
    StatusOperation& operator=(const StatusOperation&) = delete;

    // Copies every field.
    virtual void copy_from(const StatusOperation& other);
    // Takes a data name: "current_hp" and "current_mana" change the current value at once; any other name is a
    // stat that gets a StatModifier, an unknown one Stat_None (the operation then changes no stat).
    virtual void set_stat_name(const std::string& name);

    int stat = Stat_None;    // StatIndex
    int kind = Modifier_Add; // ModifierKind
    float amount = 0.0f;
    bool affects_current = false; // changes current_hp or current_mana instead of adding a modifier
    int turns = -1;               // -1: as long as whatever runs the operation lasts
    bool on_target = true;        // acts on an ability's target rather than its caster; status effects ignore it
};
} // namespace Murkhollow
