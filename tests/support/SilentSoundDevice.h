#pragma once
#include "engine/sound/SoundDevice.h"

namespace TestSupport
{
// A sound device that is always open and plays nothing: a sound asked for shows only as the log line of a sound
// not found, so tests can let the game play its effects without OpenAL.
class SilentSoundDevice : public Orvane::SoundDevice
{
public:
    bool open() override { return true; }
    void close() override {}
    Orvane::SoundInstance* create_instance() override { return nullptr; }
    bool is_open() override { return true; }
};
} // namespace TestSupport
