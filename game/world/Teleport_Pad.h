#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Vector2.h"
#include "game/world/GameObject.h"

#include <cstdint>

namespace Orvane
{
class Object2d;
}

namespace Murkhollow
{
// One of a pair of pads on a floor: a creature stepping onto a linked pad vanishes spinning, is moved to the other
// pad's tile and reappears there. The three stages run on the turn handler's event chain while the pad holds a turn
// lock, so no creature acts until the traveller has arrived. An unlinked pad (t_floor -1) sends nobody anywhere.
class Teleport_Pad : public GameObject
{
public:
    static constexpr const char* NAME = "TeleportPad";
    static constexpr const char* SOUND_TELEPORT = "ingame_teleport";
    static constexpr int STAGES = 3;
    static constexpr float VANISH_SCALE_MS = 500.0f;
    static constexpr float VANISH_SPIN_MS = 400.0f;
    static constexpr float VANISH_SPIN_DEGREES = 358.0f;
    static constexpr float APPEAR_SCALE_MS = 600.0f;
    static constexpr float APPEAR_SPIN_MS = 500.0f;
    static constexpr float PET_FADE_MS = 650.0f;

    Teleport_Pad();
    ~Teleport_Pad() override;
    Teleport_Pad(const Teleport_Pad&) = delete;
    Teleport_Pad& operator=(const Teleport_Pad&) = delete;

    // While a traveller is in flight it turns and shrinks about its own centre.
    void draw() override;
    // Forgets a traveller that goes away in the middle of the sequence.
    void unlink(Orvane::Reference* other) override;

    // Starts the sequence for `walker` (not owned); nothing while one already runs.
    void activate(GameObject* walker);
    Orvane::Vector2<int> get_target_tile() const { return target_tile; }

    // The event chain's stage callback: 1 vanish, 2 move, 3 appear.
    void on_stage(int stage);
    // The end of a stage's tween.
    void advance_stage(Orvane::Object2d* tweened);
    // The end of the sequence: the lock is released and the hero's pets are brought along.
    void on_finished();

    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    Orvane::Vector2<int> target_tile = Orvane::Vector2<int>(-1, -1);
    std::int32_t t_floor = -1; // floor number of the target; -1 when the pad is not linked
    bool busy = false;
    GameObject* traveller = nullptr; // not owned; listened to while the sequence runs
    cb::Callback0<void> turn_release;
    cb::Callback0<void> advance;

private:
    void vanish();
    void move_traveller();
    void appear();
    void bring_pets_along();
    void forget_traveller();
};
} // namespace Murkhollow
