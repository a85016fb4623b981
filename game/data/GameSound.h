#pragma once
#include <string>

namespace Orvane
{
class GamePad;
}

namespace Murkhollow
{
// The game's front end to the sound manager and to controller rumble: effects come from the bank "fx", music
// from the bank "music", and the current track is remembered. While muted (the in-game screen sets it while it
// builds a run) nothing new starts. Rumble goes to the pad the player started with, only in game-pad mode and
// with vibration on, scaled by the vibration strength.
// Created with the game's singletons and deleted at shut-down; reached through GameSound::instance.
class GameSound
{
public:
    static GameSound* instance;

    GameSound();
    virtual ~GameSound();
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    void play_effect(const std::string& name, bool only_if_not_playing);
    // Plays an effect through the game's sound, when there is one: what objects of the floor play on their own.
    static void play(const std::string& effect);
    // A track already playing is not restarted.
    void play_music(const std::string& name);
    // Stops every track and forgets the current one, muted or not.
    void stop_music();
    // Presets 1 to 4 (any other number is a light default bump).
    void rumble(int preset);
    // Motor strengths of 0 to 1, scaled by the vibration strength, under the same conditions as the presets.
    void rumble_motors(float left, float right, float duration_ms);
    void stop_rumble();

    std::string current_music;
    bool muted = false;

private:
    // The pad to shake, or null when rumble is not wanted now.
    static Orvane::GamePad* rumble_pad();
};
} // namespace Murkhollow
