#pragma once
#include "engine/core/Reference.h"

#include <string>

namespace Orvane
{
class SoundDataBuffer;

constexpr int SOUND_STATE_STOPPED = 0;
constexpr int SOUND_STATE_PLAYING = 1;
constexpr int SOUND_STATE_PAUSED = 2;

// One play of a sound on the device. The SoundManager pools them: a stopped instance is reused by the next play
// of any sound. The Reference name is the name of the sound it plays. The base runs fades; the device's variant
// does the rest.
class SoundInstance : public Reference
{
public:
    SoundInstance();
    ~SoundInstance() override = default;

    // Prepares a play of the data (not owned; read only during this call). False leaves a silent instance.
    virtual bool queue(SoundDataBuffer* data) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void resume() = 0;
    virtual bool is_stopped() = 0;
    virtual bool is_playing() = 0;
    virtual bool is_paused() = 0;
    // Advances the fade by the frame's milliseconds.
    virtual void update(float& elapsed_ms);
    virtual void set_volume(float gain) = 0;

    // Moves the gain from `from` to `to` over duration_ms, absolute gains that ignore the category volume.
    void start_fade(float from, float to, float duration_ms, bool stop_at_end);
    void reset_fade();

    bool loop = false;
    std::string category_name = "default";
    bool streamed = false;
    std::string file_name;
    int state = SOUND_STATE_STOPPED;
    int fading = 0;
    float fade_from = 0.0f;
    float fade_to = 1.0f;
    bool stop_at_end = false;
    float fade_duration = 0.0f;
    float fade_elapsed = 0.0f;
};
} // namespace Orvane
