#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
// The music state of the in-game screen: the ambient tracks of a floor, the boss tracks and the store track, with a
// cross-fade from one to the next. Held by value by the screen; its ambient list is rebuilt by every entry.
class MusicPlaylist
{
public:
    static constexpr std::int32_t MODE_AMBIENT = 0;
    static constexpr std::int32_t MODE_STORE = 1;
    static constexpr std::int32_t MODE_BOSS = 2;
    static constexpr float FADE_MS = 5000.0f;

    MusicPlaylist();

    // Back to the state of a new run: no track asked for, ambient mode, no ambient tracks.
    void reset();
    // Fades the music playing out and `track` in, unless `track` is the one last asked for.
    void play(const std::string& track);
    // A random ambient track when coming from the store or a boss, or when forced; ambient mode in any case.
    void play_random_normal(bool force);
    void play_store();
    // A random boss track unless boss mode is on already.
    void play_random_boss();

    std::vector<std::string> normal_tracks;
    std::vector<std::string> boss_tracks;
    std::string current;
    std::int32_t mode = MODE_AMBIENT;

private:
    static const std::string& pick(const std::vector<std::string>& tracks);
};

// The ambient tracks of a floor, in the music bank.
const std::vector<std::string>& ambient_tracks();
// The single ambient sound played instead when the settings ask for ambient sound only.
extern const char* const AMBIENT_SOUND_ONLY_TRACK;
} // namespace Murkhollow
