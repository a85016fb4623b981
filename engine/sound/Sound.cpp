#include "engine/sound/Sound.h"
#include "engine/sound/SoundCategory.h"
#include "engine/sound/SoundDataBuffer.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundManager.h"

namespace Orvane
{
Sound::Sound(const std::string& sound_name, const std::string& path) : file_path(path), data(new SoundDataBuffer())
{
    name = sound_name;
}

Sound::~Sound()
{
    delete data;
}

SoundInstance* Sound::play()
{
    SoundManager* manager = SoundManager::instance;
    if (!manager)
        return nullptr;
    data->mode = stream ? SOUND_MODE_STREAMED : SOUND_MODE_WHOLE;
    data->file_name = file_path;
    SoundInstance* sound_instance = manager->take_free_instance();
    if (!sound_instance)
        return nullptr;
    sound_instance->name = name;
    sound_instance->loop = loop;
    sound_instance->category_name = category_name;
    // A failed queue leaves a silent instance that the manager's next update retires.
    sound_instance->queue(data);
    // Looked up on every play rather than kept from the first: the manager deletes its categories at clean-up
    // while banks it no longer tracks may live on in the resource manager.
    category = manager->find_category(category_name);
    sound_instance->set_volume(category ? category->volume : 1.0f);
    return sound_instance;
}
} // namespace Orvane
