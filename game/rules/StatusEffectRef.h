#pragma once

namespace Murkhollow
{
class StatusEffect;

// One status effect that an item or ability casts when used.
struct StatusEffectRef
{
    StatusEffect* effect = nullptr; // shared definition, owned by the Database
    float chance = 1.0f;            // probability 0..1 that the effect is applied
    bool on_target = true;          // true: the creature it is used on; false: the user
};
} // namespace Murkhollow
