// The floor music's cross-fade on a real OpenAL source: the gains the mixer is given, frame by frame, with the
// frame time handed in rather than waited for.
#include "game/play/MusicPlaylist.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundInstance_OpenAL.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "tests/engine/sound/SoundFixtures.h"

#include <AL/al.h>

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
constexpr float MUSIC_VOLUME = 0.8f;
constexpr float FRAME_MS = 100.0f;
// The gain of a fade in after `ms` of frames. Each frame's gain is set from the time reached before that frame, so
// it runs one frame behind.
constexpr float faded_in(float ms)
{
    return MUSIC_VOLUME * (ms - FRAME_MS) / MusicPlaylist::FADE_MS;
}
constexpr float GAIN_TOLERANCE = 1e-4f;

class MusicPlaylistFadeTest : public SoundTest::LoopbackFixture
{
protected:
    void SetUp() override
    {
        LoopbackFixture::SetUp();
        SoundTest::write_wav(temp / "one.wav", 0.5f);
        SoundTest::write_wav(temp / "two.wav", 0.5f);
        write_bank("music", "<sound name=\"floor_ambient_1\" filename=\"one.wav\" category=\"music\" loop=\"true\"/>"
                            "<sound name=\"floor_ambient_2\" filename=\"two.wav\" category=\"music\" loop=\"true\"/>");
        config.music_vol = MUSIC_VOLUME;
    }

    // The live play of a track, or null once it has stopped.
    Orvane::SoundInstance* track(const std::string& name) const
    {
        for (Orvane::SoundInstance* instance : manager->get_playing())
            if (instance->name == name && !instance->is_stopped())
                return instance;
        return nullptr;
    }
    static float gain_of(Orvane::SoundInstance* instance)
    {
        float gain = -1.0f;
        alGetSourcef(static_cast<Orvane::SoundInstance_OpenAL*>(instance)->get_source(), AL_GAIN, &gain);
        return gain;
    }
    // Frames of the sound manager, as the application hands them over.
    void frames(float total_ms)
    {
        for (float done = 0.0f; done < total_ms - 0.5f; done += FRAME_MS)
            manager->update(FRAME_MS);
    }

    ConfigManager config;
    GameSound sound;
    MusicPlaylist music;
};
} // namespace

TEST_F(MusicPlaylistFadeTest, TracksCrossFadeOverFiveSecondsAndTheOldOneStops)
{
    music.play("floor_ambient_1");
    Orvane::SoundInstance* first = track("floor_ambient_1");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(gain_of(first), 0.0f) << "the first track fades in from silence";
    frames(2500.0f);
    EXPECT_NEAR(gain_of(first), faded_in(2500.0f), GAIN_TOLERANCE);
    frames(2600.0f);
    EXPECT_FLOAT_EQ(gain_of(first), MUSIC_VOLUME);
    frames(1000.0f);
    EXPECT_EQ(track("floor_ambient_1"), first) << "a fade in does not stop its track";

    music.play("floor_ambient_2");
    Orvane::SoundInstance* second = track("floor_ambient_2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(sound.current_music, "floor_ambient_2");
    EXPECT_FLOAT_EQ(gain_of(first), MUSIC_VOLUME);
    EXPECT_FLOAT_EQ(gain_of(second), 0.0f);
    frames(2500.0f);
    EXPECT_NEAR(gain_of(first), MUSIC_VOLUME - faded_in(2500.0f), GAIN_TOLERANCE);
    EXPECT_NEAR(gain_of(second), faded_in(2500.0f), GAIN_TOLERANCE);
    frames(2400.0f);
    EXPECT_EQ(track("floor_ambient_1"), first) << "still fading out at 4900 ms";
    EXPECT_GT(gain_of(first), 0.0f);
    frames(200.0f);
    EXPECT_EQ(track("floor_ambient_1"), nullptr) << "stopped once silent";
    EXPECT_FLOAT_EQ(gain_of(second), MUSIC_VOLUME);

    // The current track asked for again: no restart, no new fade.
    music.play("floor_ambient_2");
    EXPECT_EQ(track("floor_ambient_2"), second);
    EXPECT_EQ(second->fading, 0);
    frames(1000.0f);
    EXPECT_FLOAT_EQ(gain_of(second), MUSIC_VOLUME);
}

TEST_F(MusicPlaylistFadeTest, TheFadesFollowTheMusicVolumeOfTheSettings)
{
    config.music_vol = 0.25f;
    music.play("floor_ambient_1");
    Orvane::SoundInstance* first = track("floor_ambient_1");
    ASSERT_NE(first, nullptr);
    frames(MusicPlaylist::FADE_MS + FRAME_MS);
    EXPECT_FLOAT_EQ(gain_of(first), 0.25f) << "up to the setting, not to full volume";
    EXPECT_FLOAT_EQ(first->fade_from, 0.0f);

    music.play("floor_ambient_2");
    EXPECT_FLOAT_EQ(first->fade_from, 0.25f) << "the fade out starts from the setting";
    EXPECT_FLOAT_EQ(first->fade_to, 0.0f);
    EXPECT_TRUE(first->stop_at_end);
}
