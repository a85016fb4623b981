#pragma once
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

// The new items (owned by the caller) that come out of a container being opened, a chest, or a creature (robbed
// or dying); settings may be null for the defaults. The generator itself joins with the loot rules: until then
// nothing comes out.
std::vector<Item*> generate_container_loot(GameObject* source, const LootSettings* settings);
} // namespace Murkhollow
