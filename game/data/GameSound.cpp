/*
 * Plays effects and music through the sound manager and shakes the player's controller. Requests
 * to start a sound pass the muted flag first and then need a manager; stopping the music ignores
 * the flag. The rumble calls first ask rumble_pad for the pad, which gathers the checks on run,
 * pads and configuration in one place, so that they need only test for null.
 */
#include "game/data/GameSound.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/sound/SoundManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/RunRecord.h"

namespace Murkhollow
{
namespace
{
constexpr const char* FX_BANK = "fx";
constexpr const char* MUSIC_BANK = "music";
constexpr const char* MUSIC_CATEGORY = "music";

struct RumblePreset
{
    int preset;
    float left; // motor strengths before the player's strength is applied
    float right;
    float duration_ms;
};
const RumblePreset RUMBLE_PRESETS[] = {
    {1, 0.6f, 0.0f, 250.0f},
    {2, 0.8f, 0.2f, 200.0f},
    {3, 0.0f, 0.8f, 80.0f},
    {4, 0.3f, 0.7f, 300.0f},
};
constexpr RumblePreset DEFAULT_RUMBLE = {0, 0.4f, 0.0f, 250.0f};

// Returns a reference into static tables, so it stays valid after the call.
const RumblePreset& find_preset(int preset)
{
    for (const RumblePreset& entry : RUMBLE_PRESETS)
        if (entry.preset == preset)
            return entry;
    return DEFAULT_RUMBLE;
}
} // namespace

GameSound* GameSound::instance = nullptr;

void GameSound::play(const std::string& effect)
{
    if (instance != nullptr)
        instance->play_effect(effect, false);
}

GameSound::GameSound()
{
    instance = this;
}

GameSound::~GameSound()
{
    // Only the registered object clears the pointer, so deleting an older one after a newer was
    // created leaves the newer reachable.
    if (instance == this)
        instance = nullptr;
}

void GameSound::play_effect(const std::string& name, bool only_if_not_playing)
{
    if (muted || !Orvane::SoundManager::instance)
        return;
    Orvane::SoundManager::instance->play_checked(FX_BANK, name, only_if_not_playing);
}

void GameSound::play_music(const std::string& name)
{
    if (muted)
        return;
    if (Orvane::SoundManager::instance)
        Orvane::SoundManager::instance->play_checked(MUSIC_BANK, name, true);
    // Remembered even when there is no sound manager; a muted call has returned by now and leaves
    // the earlier name in place.
    current_music = name;
}

void GameSound::stop_music()
{
    if (Orvane::SoundManager::instance)
        Orvane::SoundManager::instance->stop_category(MUSIC_CATEGORY);
    current_music.clear();
}

Orvane::GamePad* GameSound::rumble_pad()
{
    RunRecord* run = RunRecord::current();
    Orvane::GamePadManager* pads = Orvane::GamePadManager::instance;
    ConfigManager* config = ConfigManager::instance;
    if (!run || !run->gamepad_mode || !pads || pads->connected_count() <= 0 || !config || !config->gp_vibration)
        return nullptr;
    return pads->find_pad(run->gamepad_id);
}

void GameSound::rumble(int preset)
{
    Orvane::GamePad* pad = rumble_pad();
    if (!pad)
        return;
    const RumblePreset& values = find_preset(preset);
    // The configuration needs no null test here, because rumble_pad gives a pad only after finding
    // one.
    float strength = ConfigManager::instance->gp_strenght;
    // With a strength of 0.5, preset 2 drives the motors at 0.4 and 0.1 for 200 ms; the duration
    // is not scaled.
    pad->rumble(strength * values.left, strength * values.right, values.duration_ms);
}

void GameSound::rumble_motors(float left, float right, float duration_ms)
{
    Orvane::GamePad* pad = rumble_pad();
    if (!pad)
        return;
    const float strength = ConfigManager::instance->gp_strenght;
    pad->rumble(strength * left, strength * right, duration_ms);
}

void GameSound::stop_rumble()
{
    if (Orvane::GamePad* pad = rumble_pad())
        pad->rumble(0.0f, 0.0f, 0.0f);
}
} // namespace Murkhollow
