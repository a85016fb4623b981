#pragma once
#include <string>

namespace Orvane
{
// A named group of sounds ("music", "fx", ...) that the game pauses, resumes, stops and sets the volume of at once.
// Owned by the SoundManager; lives from its first mention until SoundManager::clear_all.
class SoundCategory
{
public:
    explicit SoundCategory(const std::string& name, float volume = 1.0f) : name(name), volume(volume) {}
    virtual ~SoundCategory() = default;

    std::string name;
    float volume = 1.0f;
};
} // namespace Orvane
