/*
 * Copies an operation's fields and turns a data name into the stat it changes.
 */
#include "game/rules/StatusOperation.h"

namespace Murkhollow
{
void StatusOperation::copy_from(const StatusOperation& other)
{
    stat = other.stat;
    kind = other.kind;
    amount = other.amount;
    affects_current = other.affects_current;
    turns = other.turns;
    on_target = other.on_target;
}

void StatusOperation::set_stat_name(const std::string& name)
{
    // Assigned for any name, so renaming an operation from "current_hp" to a plain stat clears the
    // flag.
    affects_current = name == "current_hp" || name == "current_mana";
    if (name == "current_hp")
        stat = Stat_CurrentHp;
    else if (name == "current_mana")
        stat = Stat_CurrentMana;
    else
        stat = stat_index_from_name(name);
}
} // namespace Murkhollow
