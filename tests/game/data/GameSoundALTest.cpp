/*
 * Plays short sound files from two banks and counts the live instances in the sound manager, to
 * show what muting blocks and what it lets through. The banks have to be written before a test
 * asks for a sound by name.
 */
#include "game/data/GameSound.h"
#include "engine/sound/SoundInstance.h"
#include "tests/engine/sound/SoundFixtures.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
class GameSoundTest : public SoundTest::LoopbackFixture
{
protected:
    void SetUp() override
    {
        LoopbackFixture::SetUp();
        SoundTest::write_wav(temp / "theme.wav", 0.5f);
        SoundTest::write_wav(temp / "other.wav", 0.5f);
        SoundTest::write_wav(temp / "hit.wav", 0.5f);
        write_bank("music", "<sound name=\"theme\" filename=\"theme.wav\" category=\"music\"/>"
                            "<sound name=\"other\" filename=\"other.wav\" category=\"music\"/>");
        write_bank("fx", "<sound name=\"hit\" filename=\"hit.wav\" category=\"fx\"/>");
    }

    int playing(const std::string& name) const
    {
        int count = 0;
        // Stopped instances can still be in the manager's list, so they are skipped and do not
        // raise the count.
        for (Orvane::SoundInstance* instance : manager->get_playing())
            count += (instance->name == name && !instance->is_stopped()) ? 1 : 0;
        return count;
    }

    GameSound sound;
};
} // namespace

TEST_F(GameSoundTest, MutedSoundStartsNothingButStillStops)
{
    sound.play_music("theme");
    ASSERT_EQ(playing("theme"), 1);
    EXPECT_EQ(sound.current_music, "theme");
    // The track already playing is not started again.
    sound.play_music("theme");
    EXPECT_EQ(playing("theme"), 1);

    sound.muted = true;
    sound.play_music("other");
    sound.play_effect("hit", false);
    EXPECT_EQ(playing("other"), 0);
    EXPECT_EQ(playing("hit"), 0);
    // A muted request leaves current_music as it was, so it still names the track that is really
    // playing and that stop_music has to end.
    EXPECT_EQ(sound.current_music, "theme");

    sound.stop_music();
    EXPECT_EQ(playing("theme"), 0);
    EXPECT_EQ(sound.current_music, "");

    sound.muted = false;
    sound.play_effect("hit", false);
    sound.play_effect("hit", false);
    EXPECT_EQ(playing("hit"), 2);
    // With true, an effect that is already playing is not started again; with false, the two calls
    // above gave two instances.
    sound.play_effect("hit", true);
    EXPECT_EQ(playing("hit"), 2);
}
