#pragma once
#include "game/rules/LiveObject.h"

#include <string>
#include <vector>

namespace Murkhollow
{
class Item;

// A creature that fights the hero. So far only what the floor, the dungeon's placement and the death rules need of
// it: the boss and ghost marks, the extra loot and its experience worth; its AI joins later.
class Enemy : public LiveObject
{
public:
    Enemy();
    // Items it stole go with it.
    ~Enemy() override;

    // The experience its death is worth: more on deeper floors, seven times more for a boss (not for a pet).
    int experience_value() const;

    bool is_boss = false;
    bool is_ghost = false; // a dead hero's ghost
    // Item names it drops besides its normal loot.
    std::vector<std::string> custom_loot;
    // Items taken from the hero's inventory; owned.
    std::vector<Item*> stolen_items;
    // Turns left before it does away with what it stole.
    int steal_counter = 0;
};
} // namespace Murkhollow
