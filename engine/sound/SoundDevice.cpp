/*
 * Supplies the plain Sound for devices that don't override create_sound.
 */
#include "engine/sound/SoundDevice.h"
#include "engine/sound/Sound.h"

namespace Orvane
{
Sound* SoundDevice::create_sound(const std::string& sound_name, const std::string& path)
{
    return new Sound(sound_name, path);
}
} // namespace Orvane
