#pragma once
#include "engine/core/Reference.h"

#include <string>

namespace Orvane
{
class SoundCategory;
class SoundDataBuffer;
class SoundInstance;

// One named sound of a bank: its file, whether it loops or streams, and its category. The Reference name is the
// sound's name. Owns its data buffer; owned by its SoundBank.
class Sound : public Reference
{
public:
    Sound(const std::string& sound_name, const std::string& path);
    ~Sound() override;

    // Takes an instance from the manager's pool (or a new one from the device), hands it this sound's data and
    // volume and returns it, not yet started: the caller plays it. Null when there is no SoundManager.
    virtual SoundInstance* play();

    std::string file_path;
    bool loop = false;
    bool stream = false;
    SoundCategory* category = nullptr; // not owned; looked up again on every play (see play)
    std::string category_name = "default";
    SoundDataBuffer* data = nullptr;
};
} // namespace Orvane
