#pragma once
#include "game/data/Gold.h"
#include "game/data/ObjectDefinition.h"
#include "game/rules/StatusEffectRef.h"
#include "game/rules/StatusOperations.h"

#include <cstdint>
#include <vector>

namespace Murkhollow
{
// One item of the items file, and the first part of every equipment definition. Its object part always has type
// item and no animation. Owns its operations; the status effects it names belong to the Database.
class ItemDefinition : public ObjectDefinition
{
public:
    ItemDefinition();
    ~ItemDefinition() override = default;

    std::int32_t item_type = 0;           // ItemType
    std::vector<StatusEffectRef> effects; // applied when used, in file order
    bool stackable = false;
    bool throw_able = false;
    bool throw_ground = false; // only set together with throw_able
    Gold cost{15};
    std::int32_t item_lvl = 1; // offered up to one level above the level asked for
    StatusOperations operations;
};
} // namespace Murkhollow
