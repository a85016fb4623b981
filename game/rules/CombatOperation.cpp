/*
 * Copies damage operations and lets setting the stat name decide anew whether one takes part in
 * damage.
 */
#include "game/rules/CombatOperation.h"

namespace Murkhollow
{
void CombatOperation::copy_from_combat(const CombatOperation& other)
{
    copy_from(other);
    enabled = other.enabled;
}

void CombatOperation::set_stat_name(const std::string& name)
{
    StatusOperation::set_stat_name(name);
    enabled = stat == Stat_None;
}
} // namespace Murkhollow
