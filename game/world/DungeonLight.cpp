/*
 * Swings a light's radius linearly between two bounds. set_pulse stores the bounds and restarts
 * the swing from the lower one; update, fed the elapsed time, then moves the radius and turns
 * round at either end. While pulsing is false, update leaves the radius alone.
 */
#include "game/world/DungeonLight.h"

namespace Murkhollow
{
DungeonLight::DungeonLight(GameObject* light_owner, const Orvane::Vector2<float>& at, const Orvane::Color& light_color,
                           float light_radius, float light_extent, Orvane::Texture* glow)
    : Orvane::Light2d(at, light_color, light_radius, light_extent, glow), owner(light_owner),
      pulse_max(light_radius + DEFAULT_PULSE_SPREAD), pulse_min(light_radius - DEFAULT_PULSE_SPREAD)
{
}

void DungeonLight::set_pulse(float duration_ms, float min, float max)
{
    pulse_max = max;
    pulse_min = min;
    pulsing = true;
    rising = true;
    pulse_elapsed = 0.0f;
    pulse_duration = duration_ms;
}

void DungeonLight::update(float& elapsed_ms)
{
    if (!pulsing)
        return;
    if (pulse_elapsed < pulse_duration)
        pulse_elapsed += elapsed_ms;
    // Not clamped: a long frame overshoots the end for that one frame, and the next half starts from the end.
    const float t = pulse_duration > 0.0f ? pulse_elapsed / pulse_duration : 1.0f;
    // With bounds 40 and 60 and a duration of 1000, 250 ms into the rising half gives t 0.25 and
    // radius 45.
    radius = rising ? pulse_min + (pulse_max - pulse_min) * t : pulse_max + (pulse_min - pulse_max) * t;
    if (pulse_elapsed >= pulse_duration)
    {
        rising = !rising;
        pulse_elapsed = 0.0f;
    }
}
} // namespace Murkhollow
