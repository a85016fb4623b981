#pragma once
#include <string>

namespace Orvane
{
class Sound;
class SoundInstance;

// The audio output the SoundManager plays through. Owned by the manager.
class SoundDevice
{
public:
    SoundDevice() = default;
    virtual ~SoundDevice() = default;

    virtual bool open() = 0;
    virtual void close() = 0;
    // A new instance, owned by the caller.
    virtual SoundInstance* create_instance() = 0;
    virtual bool is_open() = 0;
    virtual void on_idle() {}
    // A new sound with no loop, no stream, category "default" and a fresh data buffer, owned by the caller.
    virtual Sound* create_sound(const std::string& sound_name, const std::string& path);

    std::string device_name = "Unknown";
};
} // namespace Orvane
