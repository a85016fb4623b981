#pragma once
#include "engine/core/Reference.h"
#include "engine/core/StackList.h"

#include <string>
#include <vector>

namespace Orvane
{
class SoundBank;
class SoundCategory;
class SoundDevice;
class SoundInstance;

// The engine's one entry point for sound: plays named sounds of sound banks and stops, fades, pauses and sets the
// volume of them by name or by category. Owns its device, categories and instances (playing and pooled); the
// banks belong to the resource manager and the manager only listens to the ones it used.
// Without an open device every call is a silent no-op.
class SoundManager : public Reference
{
public:
    static SoundManager* instance;

    // Where banks that are not loaded yet come from, by the name as given, and how one is taken back from its
    // owner at clean-up (true when it was given up, and may then be released). Both go to the resource manager
    // by default; tests plug in their own.
    using BankFetcher = SoundBank* (*)(const std::string& name);
    using BankForgetter = bool (*)(SoundBank* bank);
    static BankFetcher fetch_bank;
    static BankForgetter forget_bank;

    // Creates the OpenAL device and opens it; a failure leaves sound off (logged once by the device).
    SoundManager();
    // Takes the device (owned from now on) and opens it unless it is open already. Either constructor gives the
    // resource manager, when there is one, its loader of sound bank files.
    explicit SoundManager(SoundDevice* device);
    ~SoundManager() override;

    void play(const std::string& bank_name, const std::string& sound_name);
    void play_checked(const std::string& bank_name, const std::string& sound_name, bool only_if_not_playing);
    // The first playing instance of that name decides; false when there is none.
    bool is_sound_playing(const std::string& sound_name);
    // These act on the first playing instance of that name only.
    void stop_sound(const std::string& sound_name);
    void fade_sound(const std::string& sound_name, float from, float to, float duration_ms, bool stop_at_end);
    // These act on every playing instance whose category name is exactly the name given.
    void pause_category(const std::string& category_name);
    void resume_category(const std::string& category_name);
    void stop_category(const std::string& category_name);
    void stop_all();
    // The name is lower-cased; a category not yet known is created with that volume.
    void set_category_volume(const std::string& category_name, float volume);

    // Once per frame, from the application's update, with the engine's frame time.
    void update();
    void update(float elapsed_ms);
    // Shut-down clean-up: instances, categories, banks used, and the device closed.
    void clear_all();

    // Creates the category (volume 1.0) when there is none of that exact name.
    SoundCategory* get_category(const std::string& category_name);
    SoundCategory* find_category(const std::string& category_name) const;
    // The front of the pool, or a new instance from the device.
    SoundInstance* take_free_instance();
    // A queued instance of the sound, appended to the playing list; null when the bank or sound is unknown.
    SoundInstance* spawn_instance(const std::string& bank_name, const std::string& sound_name);

    void unlink(Reference* other) override;

    SoundDevice* get_device() const { return device; }
    const std::vector<SoundInstance*>& get_playing() const { return playing; }
    const StackList<SoundInstance*>& get_finished() const { return finished; }
    const std::vector<SoundBank*>& get_loaded_banks() const { return loaded_banks; }
    const std::vector<SoundCategory*>& get_categories() const { return categories; }

    // Set directly by the game's settings and sound options; while false nothing new plays.
    bool sound_enabled = true;

private:
    SoundInstance* first_playing(const std::string& sound_name) const;
    bool device_open() const;

    std::vector<SoundBank*> loaded_banks;
    std::vector<SoundInstance*> playing;
    std::vector<SoundCategory*> categories;
    SoundDevice* device = nullptr;
    StackList<SoundInstance*> finished;
};
} // namespace Orvane
