/*
 * Opens and closes the OpenAL output, either on the system's default device or on a loopback
 * device whose mix the program pulls itself. Both ways of opening end in make_context, which makes
 * the new context current; the instances created here rely on OpenAL's current context. A failed
 * open leaves no device behind, so it can be tried again.
 */
#include "engine/sound/SoundDevice_OpenAL.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/sound/SoundInstance_OpenAL.h"

#include <AL/al.h>
#include <AL/alext.h>

namespace Orvane
{
std::string al_error_name(int code)
{
    switch (code)
    {
    case AL_NO_ERROR:
        return "AL_NO_ERROR";
    case AL_INVALID_NAME:
        return "AL_INVALID_NAME";
    case AL_INVALID_ENUM:
        return "AL_INVALID_ENUM";
    case AL_INVALID_VALUE:
        return "AL_INVALID_VALUE";
    case AL_INVALID_OPERATION:
        return "AL_INVALID_OPERATION";
    case AL_OUT_OF_MEMORY:
        return "AL_OUT_OF_MEMORY";
    default:
        return "unknown OpenAL error";
    }
}

SoundDevice* create_sound_device()
{
    return new SoundDevice_OpenAL();
}

SoundDevice_OpenAL::~SoundDevice_OpenAL()
{
    // The base class's close is pure virtual, so the closing has to happen in this destructor.
    close();
}

// Expects device to be open. On failure it closes the device and nulls it, so close has nothing
// left to do.
bool SoundDevice_OpenAL::make_context(const ALCint* attributes)
{
    context = alcCreateContext(device, attributes);
    if (!context)
    {
        alcCloseDevice(device);
        device = nullptr;
        return false;
    }
    alcMakeContextCurrent(context);
    log_message(LogLevel_Heading, format_string("Sound Device \"%s\" initiated", device_name.c_str()));
    ALCint mono = 0;
    ALCint stereo = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(device, ALC_STEREO_SOURCES, 1, &stereo);
    // The source counts are only logged, so a failed query shows 0 and the device stays usable.
    if (alcGetError(device) != ALC_NO_ERROR)
        mono = stereo = 0;
    log_message(LogLevel_Heading, format_string("Max Audio Sources (Mono:%i) (Stereo:%i)", mono, stereo));
    return true;
}

bool SoundDevice_OpenAL::open()
{
    // A device already open is kept, even a loopback one.
    if (opened)
        return true;
    const ALCchar* default_name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    device = alcOpenDevice(default_name);
    if (device)
    {
        // The name may be null, which a std::string must not be assigned.
        device_name = default_name ? default_name : "Unknown";
        opened = make_context(nullptr);
    }
    if (opened)
    {
        // Reading the error clears it, so a later check does not report a leftover from opening.
        alGetError();
        return true;
    }
    // Without a context alGetError has nothing to report; the one line says why sound is off.
    log_message(LogLevel_Info, "No sound device: " + al_error_name(alGetError()));
    return false;
}

bool SoundDevice_OpenAL::open_loopback(int frequency)
{
    if (opened)
        return true;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    {
        log_message(LogLevel_Error, "OpenAL has no loopback device (ALC_SOFT_loopback)");
        return false;
    }
    // Extension functions are fetched by name at run time, and the lookup can return null.
    auto open_device =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device = open_device ? open_device(nullptr) : nullptr;
    if (!device)
    {
        log_message(LogLevel_Error, "Unable to open the OpenAL loopback device");
        return false;
    }
    device_name = "Loopback";
    // Key and value pairs closed by a 0. They fix the format that render_samples writes: stereo
    // floats at the given frequency.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, frequency, 0};
    opened = make_context(attributes);
    loopback = opened;
    if (!opened)
        log_message(LogLevel_Error, "Unable to open the OpenAL loopback device");
    alGetError();
    return opened;
}

// Each frame is two floats, so 512 frames need room for 1024 in out.
bool SoundDevice_OpenAL::render_samples(float* out, int frames)
{
    if (!opened || !loopback || frames <= 0)
        return false;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    if (!render)
        return false;
    render(device, out, frames);
    return true;
}

void SoundDevice_OpenAL::close()
{
    if (device && context)
    {
        // A context must not be current when destroyed, and its device can only be closed once the
        // context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
    device = nullptr;
    context = nullptr;
    opened = false;
    loopback = false;
}

SoundInstance* SoundDevice_OpenAL::create_instance()
{
    return new SoundInstance_OpenAL();
}
} // namespace Orvane
