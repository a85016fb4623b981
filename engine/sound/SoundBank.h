#pragma once
#include "engine/graphics/Resource.h"

#include <string>
#include <vector>

namespace Orvane
{
class Sound;
class SoundInstance;

// A group of named sounds read from a ".soundbank" file (resource type 7). Named by the name it was requested by.
// Owns its sounds, in file order.
class SoundBank : public Resource
{
public:
    SoundBank();
    ~SoundBank() override;

    // Runs Sound::play on the first sound with exactly that name; null when there is none.
    SoundInstance* play_sound(const std::string& sound_name);
    // The first sound with exactly that name, or null.
    Sound* find_sound(const std::string& sound_name) const;

    std::vector<Sound*> sounds;
};

// Reads a sound bank file into an empty bank; folder is where the bank's sound files are found. Called by the
// resource manager. False only when the file cannot be parsed (logged); a file without sounds leaves the bank empty.
bool load_sound_bank(SoundBank* bank, const std::string& file_path, const std::string& folder);

// A new bank of that name read from the file at path, with its folder as the sounds' folder. A file that cannot be
// parsed gives an empty bank: kept by its owner, it is not parsed (and its error logged) again on every play. What
// the resource manager's sound-bank loader does, for callers without one; the caller owns the bank.
SoundBank* load_sound_bank_file(const std::string& name, const std::string& path);

// The same, in the shape of the resource manager's per-type loaders (size is unused).
Resource* load_sound_bank_resource(const std::string& path, const std::string& name, int size);
} // namespace Orvane
