#pragma once
#include "game/world/GameObject.h"

#include <string>

namespace Murkhollow
{
class LiveObject;

// Keys a hazard adds to its record after the GameObject part.
namespace HazardPropKeys
{
constexpr const char* DAMAGE_PERCENT = "damage_percent";
constexpr const char* AMOUNT_DAMAGE = "amount_damage";
constexpr const char* MESSAGE_ON_USE = "message_on_use";
// Read only: the flag comes from the object definition, a record may carry it too.
constexpr const char* CAN_BE_DISABLED = "can_be_disabled";
} // namespace HazardPropKeys

// Spikes or a trap lying on a tile, hurting whatever creature steps onto it unless a sneaky victim disables it.
// Built from its object definition by the floor build and by the trap ability; the floor owns it once it lies on a
// tile.
class Hazard : public GameObject
{
public:
    static constexpr const char* NAME = "Hazard";
    // The warning sign at a dungeon's entrance: stepping on it counts towards a lifetime statistic.
    static constexpr const char* DEATH_SIGN = "initial_death_sign";
    static constexpr const char* DEATH_SIGN_STATISTIC = "PressedDeathSign";
    static constexpr float TEXT_MS = 1000.0f;

    Hazard();
    ~Hazard() override = default;
    Hazard(const Hazard&) = delete;
    Hazard& operator=(const Hazard&) = delete;

    // Hurts a creature that arrived on the hazard's tile: a fraction of its maximum hit points, or the amount
    // growing with the floor number. A hazard that can be disabled may instead be disarmed by a sneaky victim: it
    // then RELEASES ITSELF and leaves the floor, so the caller must not touch the hazard after this call (nor keep
    // the pointer: the floor forgets it through its listener).
    void trigger(LiveObject* victim);

    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    float amount = 10.0f;        // damage, or a fraction of the victim's maximum hit points
    bool damage_percent = false; // amount is a fraction of the maximum hit points
    std::string message_on_use;  // shown over the hazard when it hurts; not translated
    bool can_be_disabled = false;
    std::string sound_use; // played when it hurts; "" for none
};
} // namespace Murkhollow
