#pragma once
#include <string>
#include <vector>

namespace Murkhollow
{
class StatusEffect;

// One status effect in force on a creature, with one remaining-turns counter per stack level; the first counter
// is the one that ticks. CharStats takes these from and returns them to its pool.
struct StatusEffectsStack
{
    std::string name;
    std::vector<int> counters;
    bool permanent = false;             // the last addition was made with turns -1
    StatusEffect* definition = nullptr; // owned by the Database; null when the name was not in its table
};
} // namespace Murkhollow
