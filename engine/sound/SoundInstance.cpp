#include "engine/sound/SoundInstance.h"

namespace Orvane
{
SoundInstance::SoundInstance()
{
    name = "unnamed SoundInstance";
}

void SoundInstance::reset_fade()
{
    fading = 0;
    fade_from = 0.0f;
    fade_to = 1.0f;
    stop_at_end = false;
    fade_duration = 0.0f;
    fade_elapsed = 0.0f;
}

void SoundInstance::start_fade(float from, float to, float duration_ms, bool stop_when_done)
{
    fading = 1;
    fade_from = from;
    fade_to = to;
    fade_duration = duration_ms;
    fade_elapsed = 0.0f;
    stop_at_end = stop_when_done;
    set_volume(from);
}

void SoundInstance::update(float& elapsed_ms)
{
    if (!fading)
        return;
    // The gain is set from the time reached before this frame, so the first step after start_fade repeats the
    // start value. A fade of no duration ends on its first step instead of dividing by zero.
    if (fade_elapsed >= fade_duration)
    {
        set_volume(fade_to);
        fading = 0;
        if (stop_at_end)
            stop();
    }
    else
    {
        set_volume(fade_from + (fade_to - fade_from) * fade_elapsed / fade_duration);
    }
    fade_elapsed += elapsed_ms;
}
} // namespace Orvane
