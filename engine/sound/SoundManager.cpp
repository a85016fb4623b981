/*
 * Plays sounds by bank and sound name on one device and looks after each play until it ends. play
 * has spawn_instance find or fetch the bank, which hands back a queued instance; that joins the
 * playing list and is then started. update, meant for once per frame, advances the playing
 * instances and moves stopped ones to the finished pool, from which take_free_instance hands them
 * out again. The manager listens to the banks and playing instances it holds, so that unlink can
 * drop its pointers to them. clear_all has to let go of the instances before it closes the device.
 */
#include "engine/sound/SoundManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/OrvaneEngine.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundCategory.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundDevice_OpenAL.h"
#include "engine/sound/SoundInstance.h"

#include <algorithm>

namespace Orvane
{
SoundManager* SoundManager::instance = nullptr;

// Null without a resource manager, which spawn_instance treats like an unknown bank.
static SoundBank* fetch_from_resources(const std::string& bank_name)
{
    if (!ResourceManager::instance)
        return nullptr;
    return static_cast<SoundBank*>(ResourceManager::instance->get_sound_bank(bank_name));
}

// Takes the bank off the resource manager's list if it is found there. True passes it to the
// caller to release; false means the list did not hold it and the caller must leave it alone.
static bool forget_in_resources(SoundBank* bank)
{
    ResourceManager* resources = ResourceManager::instance;
    if (!resources)
        return false;
    for (int i = 0; i < resources->get_resource_count(ResourceType_SoundBank); ++i)
    {
        if (resources->get_resource(ResourceType_SoundBank, i) == bank)
        {
            resources->remove_resource(ResourceType_SoundBank, bank);
            return true;
        }
    }
    return false;
}

SoundManager::BankFetcher SoundManager::fetch_bank = fetch_from_resources;
SoundManager::BankForgetter SoundManager::forget_bank = forget_in_resources;

// Room for this many playing instances is reserved up front, so a busy frame does not grow the list.
constexpr size_t RESERVED_PLAYING_INSTANCES = 20;

SoundManager::SoundManager() : SoundManager(create_sound_device())
{
}

// A device that fails to open is kept all the same. While it is closed, device_open is false and
// play and update return early.
SoundManager::SoundManager(SoundDevice* sound_device) : device(sound_device)
{
    instance = this;
    name = "SoundManager";
    if (device && !device->is_open())
        device->open();
    sound_enabled = true;
    playing.reserve(RESERVED_PLAYING_INSTANCES);
    if (ResourceManager::instance)
        ResourceManager::instance->set_loader(ResourceType_SoundBank, load_sound_bank_resource);
}

SoundManager::~SoundManager()
{
    clear_all();
    delete device;
    device = nullptr;
    // With managers A and then B created, destroying A leaves the pointer on B.
    if (instance == this)
        instance = nullptr;
}

bool SoundManager::device_open() const
{
    return device && device->is_open();
}

// Starts another instance even if the sound is already playing. spawn_instance returns null for an
// unknown bank as well as an unknown sound, so the one message covers both.
void SoundManager::play(const std::string& bank_name, const std::string& sound_name)
{
    if (!sound_enabled || !device_open())
        return;
    SoundInstance* sound_instance = spawn_instance(bank_name, sound_name);
    if (sound_instance)
        sound_instance->play();
    else
        log_message(LogLevel_Error,
                    format_string("Unable to find sound %s in bank %s", sound_name.c_str(), bank_name.c_str()));
}

// The check goes by sound name alone, so a sound of the same name from another bank also holds
// this one back.
void SoundManager::play_checked(const std::string& bank_name, const std::string& sound_name, bool only_if_not_playing)
{
    if (!sound_enabled)
        return;
    if (only_if_not_playing && is_sound_playing(sound_name))
        return;
    play(bank_name, sound_name);
}

// spawn_instance appends, so the first match is the oldest play of that name still listed.
// Capitals matter in the comparison.
SoundInstance* SoundManager::first_playing(const std::string& sound_name) const
{
    for (SoundInstance* sound_instance : playing)
        if (sound_instance->name == sound_name)
            return sound_instance;
    return nullptr;
}

// A paused sound counts as playing. A stopped one stays listed until the next update, hence the
// second test.
bool SoundManager::is_sound_playing(const std::string& sound_name)
{
    SoundInstance* sound_instance = first_playing(sound_name);
    return sound_instance && !sound_instance->is_stopped();
}

// The instance stays on the playing list; the next update moves it to the pool.
void SoundManager::stop_sound(const std::string& sound_name)
{
    if (SoundInstance* sound_instance = first_playing(sound_name))
        sound_instance->stop();
}

void SoundManager::fade_sound(const std::string& sound_name, float from, float to, float duration_ms, bool stop_at_end)
{
    if (SoundInstance* sound_instance = first_playing(sound_name))
        sound_instance->start_fade(from, to, duration_ms, stop_at_end);
}

void SoundManager::pause_category(const std::string& category_name)
{
    for (SoundInstance* sound_instance : playing)
        if (sound_instance->category_name == category_name)
            sound_instance->pause();
}

void SoundManager::resume_category(const std::string& category_name)
{
    for (SoundInstance* sound_instance : playing)
        if (sound_instance->category_name == category_name)
            sound_instance->resume();
}

// Nothing is taken off the list here, so it does not change while it is walked; update collects
// the stopped instances.
void SoundManager::stop_category(const std::string& category_name)
{
    for (SoundInstance* sound_instance : playing)
        if (sound_instance->category_name == category_name)
            sound_instance->stop();
}

void SoundManager::stop_all()
{
    for (SoundInstance* sound_instance : playing)
        sound_instance->stop();
}

void SoundManager::set_category_volume(const std::string& category_name, float volume)
{
    if (!device_open())
        return;
    std::string lowered = to_lower(category_name);
    SoundCategory* category = find_category(lowered);
    if (!category)
    {
        // Instances already playing keep their volume; new plays pick the category's up.
        categories.push_back(new SoundCategory(lowered, volume));
        return;
    }
    category->volume = volume;
    // An instance in the middle of a fade takes this gain only until its next update, which sets
    // the fade's own value again.
    for (SoundInstance* sound_instance : playing)
        if (sound_instance->category_name == lowered)
            sound_instance->set_volume(volume);
}

// Without an engine the frame time is zero: fades make no progress, but stopped sounds are still
// collected.
void SoundManager::update()
{
    float elapsed_ms = 0.0f;
    if (OrvaneEngine::instance)
        elapsed_ms = OrvaneEngine::instance->time.get_elapsed().get_milliseconds();
    update(elapsed_ms);
}

void SoundManager::update(float elapsed_ms)
{
    if (!device_open())
        return;
    size_t index = 0;
    while (index < playing.size())
    {
        SoundInstance* sound_instance = playing[index];
        // The instance takes the time by reference, so each gets its own copy and cannot change
        // the time seen by the next.
        float elapsed = elapsed_ms;
        sound_instance->update(elapsed);
        if (sound_instance->is_stopped())
        {
            // A pooled instance is off the playing list, so the manager stops listening to it;
            // spawn_instance adds the link again on reuse.
            sound_instance->unlink(this);
            finished.push_back(sound_instance);
            // The index stays put because the rest moves down: with A, B, C playing and B stopped
            // at index 1, C is at index 1 next.
            playing.erase(playing.begin() + static_cast<long>(index));
        }
        else
        {
            ++index;
        }
    }
}

// Instances go first and the device is closed last, because destroying an OpenAL instance still
// makes calls to free its buffers and source.
void SoundManager::clear_all()
{
    for (SoundInstance* sound_instance : playing)
    {
        sound_instance->unlink(this);
        sound_instance->release();
    }
    playing.clear();
    for (SoundInstance* sound_instance : finished)
        delete sound_instance;
    finished.clear();
    for (SoundCategory* category : categories)
        delete category;
    categories.clear();
    // The banks belong to the resource manager: only one that it gave up may be released here, or its list would
    // keep a freed pointer.
    std::vector<SoundBank*> banks;
    // Empties the member before the loop, so an unlink that reaches the manager meanwhile does not
    // alter the list being walked.
    banks.swap(loaded_banks);
    for (SoundBank* bank : banks)
    {
        // Cut before the release, so the manager is no longer a listener when the bank goes.
        bank->unlink(this);
        if (forget_bank && forget_bank(bank))
            bank->release();
    }
    if (device)
        device->close();
}

// The manager keeps ownership; the pointer is good until clear_all deletes the categories.
SoundCategory* SoundManager::get_category(const std::string& category_name)
{
    if (SoundCategory* category = find_category(category_name))
        return category;
    SoundCategory* category = new SoundCategory(category_name);
    categories.push_back(category);
    return category;
}

SoundCategory* SoundManager::find_category(const std::string& category_name) const
{
    for (SoundCategory* category : categories)
        if (category->name == category_name)
            return category;
    return nullptr;
}

// A pooled instance still has the name, category and loop setting of its last play, so whoever
// takes it has to set them anew. Null when the pool is empty and there is no device.
SoundInstance* SoundManager::take_free_instance()
{
    if (!finished.empty())
    {
        SoundInstance* sound_instance = finished.front();
        finished.pop_front();
        return sound_instance;
    }
    return device ? device->create_instance() : nullptr;
}

// The instance comes back queued but not started. It has to be started before the next update,
// which would find it stopped and pool it.
SoundInstance* SoundManager::spawn_instance(const std::string& bank_name, const std::string& sound_name)
{
    // Both sides are lower-cased, so a bank whose stored name has capitals is found again instead of being
    // fetched, listened to and appended once more on every play.
    std::string lowered = to_lower(bank_name);
    SoundBank* bank = nullptr;
    for (SoundBank* loaded : loaded_banks)
    {
        if (to_lower(loaded->name) == lowered)
        {
            bank = loaded;
            break;
        }
    }
    if (!bank)
    {
        bank = fetch_bank ? fetch_bank(bank_name) : nullptr;
        if (!bank)
            return nullptr;
        // Listening is how unlink hears that the bank goes away; without it loaded_banks would
        // keep a dangling pointer.
        bank->add_listener(this);
        loaded_banks.push_back(bank);
        log_message(LogLevel_Info, format_string("Loaded SoundBank %s", bank_name.c_str()));
    }
    SoundInstance* sound_instance = bank->play_sound(sound_name);
    if (!sound_instance)
        return nullptr;
    playing.push_back(sound_instance);
    sound_instance->add_listener(this);
    return sound_instance;
}

// Handles both kinds of object the manager listens to: one found among the playing instances is
// just taken off that list, anything else is treated as a bank.
void SoundManager::unlink(Reference* other)
{
    auto found = std::find_if(playing.begin(), playing.end(),
                              [other](SoundInstance* sound_instance) { return sound_instance == other; });
    if (found != playing.end())
    {
        playing.erase(found);
    }
    else
    {
        // A bank went away: forget every bank, so each is fetched again on its next use. The others stop being
        // listened to, or they would tell a manager that may be gone by the time they are released.
        for (SoundBank* bank : loaded_banks)
            if (bank != other)
                bank->unlink(this);
        loaded_banks.clear();
    }
    Reference::unlink(other);
}
} // namespace Orvane
