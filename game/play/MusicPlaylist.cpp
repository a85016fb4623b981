/*
 * Chooses which music track plays on a floor, in the store and against a boss. The mode methods
 * all go through play, which skips the track last asked for and hands the cross-fade to the mixer.
 * For ambient and boss music the mode keeps repeated calls from picking another track.
 */
#include "game/play/MusicPlaylist.h"
#include "engine/core/Random.h"
#include "engine/sound/SoundManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"

namespace Murkhollow
{
const char* const AMBIENT_SOUND_ONLY_TRACK = "cave-amb";

namespace
{
constexpr const char* STORE_TRACK = "store";
} // namespace

const std::vector<std::string>& ambient_tracks()
{
    static const std::vector<std::string> tracks = {"floor_ambient_1", "floor_ambient_2", "floor_ambient_3"};
    return tracks;
}

MusicPlaylist::MusicPlaylist() : boss_tracks{"boss_battle", "boss_battle_2"}
{
}

void MusicPlaylist::reset()
{
    current.clear();
    mode = MODE_AMBIENT;
    normal_tracks.clear();
}

const std::string& MusicPlaylist::pick(const std::vector<std::string>& tracks)
{
    // The list must not be empty, or last would be -1; the callers test for that first.
    const int last = static_cast<int>(tracks.size()) - 1;
    return tracks[static_cast<size_t>(Orvane::random_int(0, last))];
}

void MusicPlaylist::play(const std::string& track)
{
    if (track == current)
        return;
    // Remembered even when there is no GameSound, so asking for the same track later returns at
    // once.
    current = track;
    GameSound* sound = GameSound::instance;
    if (sound == nullptr)
        return;
    Orvane::SoundManager* mixer = Orvane::SoundManager::instance;
    const float volume = ConfigManager::instance != nullptr ? ConfigManager::instance->music_vol : 1.0f;
    if (mixer != nullptr && !sound->current_music.empty())
        mixer->fade_sound(sound->current_music, volume, 0.0f, FADE_MS, true);
    sound->play_music(track);
    // Tested again, because play_music may have changed current_music since the fade-out.
    if (mixer != nullptr && !sound->current_music.empty())
        mixer->fade_sound(sound->current_music, 0.0f, volume, FADE_MS, false);
}

void MusicPlaylist::play_random_normal(bool force)
{
    // Without ambient tracks the mode stays as it was, too.
    if (normal_tracks.empty())
        return;
    if (mode != MODE_AMBIENT || force)
        play(pick(normal_tracks));
    mode = MODE_AMBIENT;
}

void MusicPlaylist::play_store()
{
    play(STORE_TRACK);
    mode = MODE_STORE;
}

void MusicPlaylist::play_random_boss()
{
    if (boss_tracks.empty())
        return;
    if (mode != MODE_BOSS)
        play(pick(boss_tracks));
    mode = MODE_BOSS;
}
} // namespace Murkhollow
