#pragma once
#include "game/rules/LiveObject.h"

#include <string>
#include <vector>

namespace Murkhollow
{
// A creature that fights the hero. So far only what the floor and the dungeon's placement need of it: the boss and
// ghost marks and the extra loot; its AI joins later.
class Enemy : public LiveObject
{
public:
    Enemy();
    ~Enemy() override = default;

    // The experience its death is worth: more on deeper floors, seven times more for a boss (not for a pet).
    int experience_value() const;

    bool is_boss = false;
    bool is_ghost = false; // a dead hero's ghost
    // Item names it drops besides its normal loot.
    std::vector<std::string> custom_loot;
};
} // namespace Murkhollow
