#pragma once
#include "engine/core/Reference.h"

namespace Orvane
{
// The engine's one entry point for sound: plays named sounds of sound banks, by category. So far it holds its
// life cycle and the switch the settings turn sound off with; the device, banks and playing instances come with
// the OpenAL layer.
class SoundManager : public Reference
{
public:
    static SoundManager* instance;

    SoundManager();
    ~SoundManager() override;

    // Once per frame, from the application's update.
    void update();

    bool sound_enabled = true;
};
} // namespace Orvane
