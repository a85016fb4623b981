#pragma once
#include "game/rules/StatusOperation.h"

namespace Murkhollow
{
// An operation folded into every hit: the taking-damage and doing-damage lists of StatusOperations hold these.
// Only an operation that names no stat (Stat_None) is enabled and takes part in damage.
class CombatOperation : public StatusOperation
{
public:
    CombatOperation() = default;
    ~CombatOperation() override = default;

    // Copies every field, enabled included.
    virtual void copy_from_combat(const CombatOperation& other);
    // As for any operation; an unknown name also enables it.
    void set_stat_name(const std::string& name) override;

    bool enabled = false; // stat is Stat_None
};
} // namespace Murkhollow
