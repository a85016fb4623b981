#pragma once
#include "game/data/AssetsCrafter.h"

#include <array>
#include <vector>

namespace Murkhollow
{
class GameObject;
class Item;

// What a caller of the loot generator allows.
struct LootSettings
{
    int min_count = 0;  // least number of items after the gold pile
    int max_count = -1; // most items; -1 keeps the default
    bool gold = true;
    bool equipment = true;
    bool books = true;
    bool rich = false; // ten times the gold, better equipment
};

// One weight per ItemType a loot draw can give, 0 (regular) to 10 (quest).
constexpr int LOOT_KINDS = 11;
using LootWeights = std::array<int, LOOT_KINDS>;

// The weights of one draw for a source of that ObjectType, from the base row, the caller's settings (may be null),
// rich loot and the hero's rare-findings luck.
LootWeights loot_weights(int source_type, const LootSettings* settings, int rare_findings_luck);
// The levels equipment found on floor number `floor` (-1 outside a floor) is crafted within.
CraftRange loot_craft_range(int floor, bool rich);

// Gold found with `luck` percent extra gold on a draw of g (at least 1), ten times more when rich.
int loot_gold_amount(int g, int luck, bool rich);

// The new items (owned by the caller) that come out of a container being opened, a chest, or a creature (robbed
// or dying); settings may be null for the defaults. Content where nothing can be drawn does not hang it: each item
// asked for gets a bounded number of attempts, after which what was made is returned.
std::vector<Item*> generate_container_loot(GameObject* source, const LootSettings* settings);
} // namespace Murkhollow
