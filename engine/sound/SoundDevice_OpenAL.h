#pragma once
#include "engine/sound/SoundDevice.h"

#include <AL/alc.h>

#include <string>

namespace Orvane
{
// Text for an OpenAL error code ("AL_INVALID_NAME", ...; "unknown OpenAL error" for codes it does not know).
std::string al_error_name(int code);

// OpenAL output: the default device with one current context. Can instead open OpenAL Soft's loopback device,
// which mixes only when asked (render_samples): for offline mixing and for tests that must hear the mix.
class SoundDevice_OpenAL : public SoundDevice
{
public:
    SoundDevice_OpenAL() = default;
    ~SoundDevice_OpenAL() override;

    bool open() override;
    void close() override;
    SoundInstance* create_instance() override;
    bool is_open() override { return opened; }

    // Opens a loopback device mixing float stereo at the given rate (float, so no dither noise is added to
    // silence). False (and logged) when the implementation has no ALC_SOFT_loopback or the device cannot be made.
    bool open_loopback(int frequency);
    // Mixes frames (stereo pairs of samples, full scale 1.0) into out, which must hold 2 x frames values.
    // Loopback only.
    bool render_samples(float* out, int frames);

private:
    bool make_context(const ALCint* attributes);

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool opened = false;
    bool loopback = false;
};

// The device the SoundManager uses, not yet opened; owned by the caller.
SoundDevice* create_sound_device();
} // namespace Orvane
