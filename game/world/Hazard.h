#pragma once
#include "game/world/GameObject.h"

#include <string>

namespace Murkhollow
{
class LiveObject;

// Spikes or a trap lying on a tile, hurting whatever creature steps onto it unless a sneaky victim disables it.
// Built from its object definition by the floor build and by the trap ability; the floor owns it once it lies on a
// tile.
class Hazard : public GameObject
{
public:
    Hazard();
    ~Hazard() override = default;
    Hazard(const Hazard&) = delete;
    Hazard& operator=(const Hazard&) = delete;

    // Hurts a creature that arrived on the hazard's tile: a fraction of its maximum hit points, or the amount
    // growing with the floor number.
    void trigger(LiveObject* victim);

    float amount = 10.0f;        // damage, or a fraction of the victim's maximum hit points
    bool damage_percent = false; // amount is a fraction of the maximum hit points
    std::string message_on_use;  // shown over the hazard when it hurts; not translated
    bool can_be_disabled = false;
    std::string sound_use; // played when it hurts; "" for none
};
} // namespace Murkhollow
