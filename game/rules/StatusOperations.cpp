/*
 * Creates operations for the list their timing names and deletes them with the owner, so callers
 * must not delete what add_operation returns.
 */
#include "game/rules/StatusOperations.h"

namespace Murkhollow
{
StatusOperations::~StatusOperations()
{
    for (auto* list : {&start_operations, &turn_operations, &end_operations})
    {
        for (StatusOperation* operation : *list)
            delete operation;
    }
    // A separate loop because these lists hold another pointer type, which one braced list cannot
    // mix.
    for (auto* list : {&taking_damage_operations, &doing_damage_operations})
    {
        for (CombatOperation* operation : *list)
            delete operation;
    }
}

StatusOperation* StatusOperations::add_operation(std::string_view when)
{
    if (when == "taking_damage" || when == "doing_damage")
    {
        // The list needs the CombatOperation type; the caller gets the same object as a
        // StatusOperation.
        CombatOperation* operation = new CombatOperation();
        (when == "taking_damage" ? taking_damage_operations : doing_damage_operations).push_back(operation);
        return operation;
    }
    StatusOperation* operation = new StatusOperation();
    if (when == "turn")
        turn_operations.push_back(operation);
    else if (when == "end")
        end_operations.push_back(operation);
    else
        start_operations.push_back(operation);
    return operation;
}
} // namespace Murkhollow
