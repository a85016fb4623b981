#pragma once
#include "engine/sound/Sound.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport
{
// The sounds started, as "category/name", in order.
inline std::vector<std::string>& recorded_sounds_started()
{
    static std::vector<std::string> started;
    return started;
}

// The banks the recording manager makes on the spot: a bank's name, then its sounds.
inline std::map<std::string, std::vector<std::string>>& recorded_sound_banks()
{
    static std::map<std::string, std::vector<std::string>> banks;
    return banks;
}

// A play that only keeps its state, and notes its start.
class RecordingSoundPlay : public Orvane::SoundInstance
{
public:
    bool queue(Orvane::SoundDataBuffer*) override { return true; }
    void play() override
    {
        state = Orvane::SOUND_STATE_PLAYING;
        recorded_sounds_started().push_back(category_name + "/" + name);
    }
    void pause() override
    {
        if (state == Orvane::SOUND_STATE_PLAYING)
            state = Orvane::SOUND_STATE_PAUSED;
    }
    void stop() override { state = Orvane::SOUND_STATE_STOPPED; }
    void resume() override
    {
        if (state == Orvane::SOUND_STATE_PAUSED)
            state = Orvane::SOUND_STATE_PLAYING;
    }
    bool is_stopped() override { return state == Orvane::SOUND_STATE_STOPPED; }
    bool is_playing() override { return state == Orvane::SOUND_STATE_PLAYING; }
    bool is_paused() override { return state == Orvane::SOUND_STATE_PAUSED; }
    void set_volume(float) override {}
};

// Always open; its plays are RecordingSoundPlays.
class RecordingSoundDevice : public Orvane::SoundDevice
{
public:
    bool open() override { return true; }
    void close() override {}
    Orvane::SoundInstance* create_instance() override { return new RecordingSoundPlay(); }
    bool is_open() override { return true; }
};

// One of the listed banks with its sounds, each in the category of its bank's name; an unlisted bank is empty.
inline Orvane::SoundBank* make_recorded_sound_bank(const std::string& name)
{
    auto* bank = new Orvane::SoundBank();
    bank->name = name;
    for (const std::string& sound_name : recorded_sound_banks()[name])
    {
        auto* sound = new Orvane::Sound(sound_name, "");
        sound->category_name = name;
        bank->sounds.push_back(sound);
    }
    return bank;
}

// A sound manager on the recording device over the banks given, made on the spot and released at its clean-up.
class RecordingSounds
{
public:
    explicit RecordingSounds(std::map<std::string, std::vector<std::string>> banks)
    {
        recorded_sound_banks() = std::move(banks);
        Orvane::SoundManager::fetch_bank = make_recorded_sound_bank;
        Orvane::SoundManager::forget_bank = [](Orvane::SoundBank*) { return true; };
        recorded_sounds_started().clear();
        manager = std::make_unique<Orvane::SoundManager>(new RecordingSoundDevice());
    }
    ~RecordingSounds()
    {
        manager.reset();
        Orvane::SoundManager::fetch_bank = previous_fetch;
        Orvane::SoundManager::forget_bank = previous_forget;
        recorded_sound_banks().clear();
    }
    RecordingSounds(const RecordingSounds&) = delete;
    RecordingSounds& operator=(const RecordingSounds&) = delete;

    // The live play of that sound.
    Orvane::SoundInstance* play_of(const std::string& name) const
    {
        for (Orvane::SoundInstance* instance : manager->get_playing())
            if (instance->name == name && !instance->is_stopped())
                return instance;
        return nullptr;
    }
    // What started since the last call.
    std::vector<std::string> take_started()
    {
        std::vector<std::string> started;
        started.swap(recorded_sounds_started());
        return started;
    }

    Orvane::SoundManager::BankFetcher previous_fetch = Orvane::SoundManager::fetch_bank;
    Orvane::SoundManager::BankForgetter previous_forget = Orvane::SoundManager::forget_bank;
    std::unique_ptr<Orvane::SoundManager> manager;
};
} // namespace TestSupport
