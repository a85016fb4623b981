#pragma once
#include "engine/core/AnimationController.h"
#include "engine/graphics/Light2d.h"

namespace Murkhollow
{
class GameObject;

// A light of the floor's light map that belongs to an object (the hero, a torch, a shrine) and may pulse its
// radius back and forth. The floor owns its lights; the owner is only pointed at, and the light map uses it to tell
// whether the light's tile is in view.
class DungeonLight : public Orvane::Light2d, public Orvane::AnimationController
{
public:
    static constexpr float DEFAULT_PULSE_SPREAD = 20.0f;
    static constexpr float DEFAULT_PULSE_DURATION_MS = 1000.0f;

    DungeonLight(GameObject* light_owner, const Orvane::Vector2<float>& at, const Orvane::Color& light_color,
                 float light_radius, float light_extent, Orvane::Texture* glow);

    // Pulses between min and max, each way taking duration milliseconds, starting at min and rising.
    virtual void set_pulse(float duration_ms, float min, float max);
    virtual void set_owner(GameObject* light_owner) { owner = light_owner; }
    void update(float& elapsed_ms) override;

    GameObject* owner = nullptr;
    bool pulsing = false;
    bool rising = true;
    float pulse_max = 0.0f;
    float pulse_min = 0.0f;
    float pulse_elapsed = 0.0f;
    float pulse_duration = DEFAULT_PULSE_DURATION_MS;
};
} // namespace Murkhollow
