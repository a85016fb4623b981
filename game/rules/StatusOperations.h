#pragma once
#include "game/rules/CombatOperation.h"
#include "game/rules/StatusOperation.h"

#include <string>
#include <string_view>
#include <vector>

namespace Murkhollow
{
// The five timed lists of operations that abilities, status effects and item definitions carry. Owns every
// operation in them.
class StatusOperations
{
public:
    StatusOperations() = default;
    virtual ~StatusOperations();
    StatusOperations(const StatusOperations&) = delete;
    StatusOperations& operator=(const StatusOperations&) = delete;

    // Makes an operation for the data timing "when" and appends it to its list: "start", "turn" and "end" make a
    // StatusOperation, "taking_damage" and "doing_damage" a CombatOperation; any other timing (or "") a
    // StatusOperation in the start list. The loader fills the returned operation.
    StatusOperation* add_operation(std::string_view when);

    std::vector<StatusOperation*> start_operations;
    std::vector<StatusOperation*> turn_operations;
    std::vector<StatusOperation*> end_operations;
    std::vector<CombatOperation*> taking_damage_operations;
    std::vector<CombatOperation*> doing_damage_operations;
};
} // namespace Murkhollow
