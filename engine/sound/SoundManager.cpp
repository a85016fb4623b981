#include "engine/sound/SoundManager.h"

namespace Orvane
{
SoundManager* SoundManager::instance = nullptr;

SoundManager::SoundManager()
{
    instance = this;
    name = "SoundManager";
}

SoundManager::~SoundManager()
{
    if (instance == this)
        instance = nullptr;
}

void SoundManager::update()
{
}
} // namespace Orvane
