/*
 * Checks that sound instances really play on an OpenAL source: audio is rendered into memory, and
 * its peak, the source's queue and the manager's lists are compared with expectations. A typical
 * test writes small WAV or Ogg files and a bank naming them, starts a sound through the manager,
 * then alternates rendering with manager updates. Rendering consumes the queued audio, while
 * updates refill streams, restart loops and move stopped instances from the playing list to the
 * finished one, so a test that renders without updating starves a stream. The last test needs no
 * device and drives the fade arithmetic through a recording subclass.
 */
#include "engine/sound/SoundInstance_OpenAL.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDataBuffer.h"
#include "tests/engine/sound/SoundFixtures.h"

#include <AL/al.h>

#include <cstdio>

using namespace Orvane;
using SoundTest::LoopbackFixture;

namespace
{
// Counts the buffers attached to the source, including ones already played but not yet unqueued.
// The cast is unchecked, so the instance must come from an OpenAL device.
ALint queued_buffers(SoundInstance* instance)
{
    // Starts at -1, which no real count can equal, so a failed query cannot pass for an empty
    // queue.
    ALint count = -1;
    alGetSourcei(static_cast<SoundInstance_OpenAL*>(instance)->get_source(), AL_BUFFERS_QUEUED, &count);
    return count;
}

class SoundInstanceTest : public LoopbackFixture
{
protected:
    // Plays through the manager and returns the newest entry of the playing list. If the play adds
    // nothing while other sounds are listed, the result is an older instance, so callers rely on
    // the play having been accepted.
    SoundInstance* play(const std::string& bank, const std::string& sound)
    {
        manager->play(bank, sound);
        return manager->get_playing().empty() ? nullptr : manager->get_playing().back();
    }
};
} // namespace

TEST_F(SoundInstanceTest, OnlyCanonicalWavFilesOfEightOrSixteenBitsPlay)
{
    struct WavCase
    {
        const char* file;
        SoundTest::WavLayout layout;
        bool plays;
        const char* logged; // expected log line (after "0:"), "" for none
    };
    // The first three cases vary channels, sample size and rate within what plays. The others each
    // break one thing: an extra chunk, 24-bit samples, a file that is too short, and no file at
    // all.
    const WavCase cases[] = {
        {"mono16.wav", {1, 16, 44100, false, 0}, true, ""},
        {"stereo16.wav", {2, 16, 22050, false, 0}, true, ""},
        {"mono8.wav", {1, 8, 44100, false, 0}, true, ""},
        {"list.wav", {1, 16, 44100, true, 0}, false, "Unsupported WAV layout in "},
        {"bits24.wav", {1, 24, 44100, false, 0}, false, ""},
        {"short.wav", {1, 16, 44100, false, 1000}, false, "WAV file "},
        {"missing.wav", {}, false, "Unable to open sound file "},
    };
    std::string xml;
    for (const WavCase& c : cases)
    {
        // The missing file is still named in the bank below, so its failure appears when it is
        // played and not when the bank is read.
        if (std::string(c.file) != "missing.wav")
            SoundTest::write_wav(temp / c.file, 0.2f, c.layout);
        xml += std::string("<sound name=\"") + c.file + "\" filename=\"" + c.file + "\"/>";
    }
    write_bank("wavs", xml);
    for (const WavCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        logger.lines.clear();
        SoundInstance* instance = play("wavs", c.file);
        ASSERT_NE(instance, nullptr); // a failed queue still gives an instance, a silent one
        EXPECT_EQ(instance->is_playing(), c.plays);
        EXPECT_EQ(render_peak(0.05f) > 0.1f, c.plays);
        // The log is compared only for cases that name an expected line.
        if (*c.logged)
        {
            ASSERT_EQ(logger.lines.size(), 1u);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; what follows the folder path in the message is left open.
            EXPECT_EQ(logger.lines[0].rfind(std::string("0:") + c.logged + temp.path(), 0), 0u) << logger.lines[0];
        }
        // Emptying the playing list here also guarantees that the next case's play returns its own
        // instance and not this one.
        manager->stop_all();
        manager->update(0.0f);
        EXPECT_TRUE(manager->get_playing().empty()); // silent ones are retired like the others
    }
}

TEST_F(SoundInstanceTest, OnlyLowerCaseWavAndOggExtensionsAreKnown)
{
    // This file exists and holds valid samples, so only the capitals in its extension can cause
    // the refusal. The other name has no file and no dot, which gives the empty extension in the
    // log.
    SoundTest::write_wav(temp / "upper.WAV", 0.2f);
    write_bank("ext", "<sound name=\"upper\" filename=\"upper.WAV\"/><sound name=\"none\" filename=\"none\"/>");
    play("ext", "upper");
    play("ext", "none");
    EXPECT_TRUE(logger.has("0:Unknown sound extension queued for playback (WAV)"));
    EXPECT_TRUE(logger.has("0:Unknown sound extension queued for playback ()"));
    manager->update(0.0f);
    EXPECT_TRUE(manager->get_playing().empty());
}

TEST_F(SoundInstanceTest, WholeSoundsAreReadOnceAndStreamedWavsEveryPlay)
{
    SoundTest::write_wav(temp / "whole.wav", 0.2f);
    SoundTest::write_wav(temp / "again.wav", 0.2f);
    ASSERT_TRUE(SoundTest::write_ogg(temp / "whole.ogg", 2, 22050, 0.5f));
    write_bank("cache", "<sound name=\"wav\" filename=\"whole.wav\"/>"
                        "<sound name=\"streamed_wav\" filename=\"again.wav\" stream=\"true\"/>"
                        "<sound name=\"ogg\" filename=\"whole.ogg\"/>");
    play("cache", "wav");
    play("cache", "streamed_wav");
    SoundInstance* ogg = play("cache", "ogg");
    ASSERT_NE(ogg, nullptr);
    EXPECT_TRUE(ogg->is_playing());
    EXPECT_EQ(queued_buffers(ogg), 1);

    // Only one bank has been fetched in this test, so index 0 is the one written above.
    SoundBank* bank = SoundTest::fetched_banks()[0];
    SoundDataBuffer* ogg_data = bank->find_sound("ogg")->data;
    // Decoded whole: 16-bit stereo PCM of about half a second.
    EXPECT_NEAR(ogg_data->sample_size, 22050 * 4 / 2, 22050 * 4 / 10);
    EXPECT_EQ(ogg_data->header.audio_format, AL_FORMAT_STEREO16);
    // 0.2 s at 44100 Hz is 8820 mono samples of two bytes each, 17640 bytes.
    EXPECT_EQ(bank->find_sound("wav")->data->sample_size, 44100 / 5 * 2);
    EXPECT_FALSE(bank->find_sound("streamed_wav")->data->has_samples());

    // Stops and retires the first three instances before the files disappear, so the plays below
    // have to queue their sounds afresh.
    manager->stop_all();
    manager->update(0.0f);
    std::remove((temp / "whole.wav").c_str());
    std::remove((temp / "again.wav").c_str());
    std::remove((temp / "whole.ogg").c_str());
    // Whole sounds come from the samples kept in the bank's data buffers. The streamed WAV kept
    // none, so it must open its file again and fails.
    EXPECT_TRUE(play("cache", "wav")->is_playing());
    EXPECT_TRUE(play("cache", "ogg")->is_playing());
    EXPECT_FALSE(play("cache", "streamed_wav")->is_playing());
    EXPECT_TRUE(logger.has("0:Unable to open sound file " + temp / "again.wav"));
}

TEST_F(SoundInstanceTest, AStreamKeepsFiveBuffersQueuedAndAShortOneOnlyWhatItFills)
{
    ASSERT_TRUE(SoundTest::write_ogg(temp / "long.ogg", 1, 44100, 2.5f)); // about 6.7 blocks of PCM
    ASSERT_TRUE(SoundTest::write_ogg(temp / "tiny.ogg", 1, 22050, 0.3f)); // under one block
    write_bank("streams", "<sound name=\"long\" filename=\"long.ogg\" stream=\"true\"/>"
                          "<sound name=\"tiny\" filename=\"tiny.ogg\" stream=\"true\"/>");
    // The long stream holds 220500 bytes of 16-bit PCM and has more blocks than the queue takes,
    // so five are filled. The tiny one decodes to about 13230 bytes, less than one block, and
    // queues a single buffer.
    SoundInstance* long_one = play("streams", "long");
    SoundInstance* tiny = play("streams", "tiny");
    EXPECT_EQ(queued_buffers(long_one), 5);
    EXPECT_EQ(queued_buffers(tiny), 1);
    EXPECT_FALSE(SoundTest::fetched_banks()[0]->find_sound("long")->data->has_samples());

    // One block of the long stream lasts about 0.37 s, so at least one is used up and replaced in
    // this time, with enough of the 2.5 s left to fill the queue again. The tiny sound's 0.3 s are
    // over.
    run(0.5f);
    EXPECT_EQ(queued_buffers(long_one), 5); // refilled as the source used them
    ASSERT_EQ(manager->get_playing().size(), 1u);
    EXPECT_EQ(manager->get_playing()[0], long_one); // the tiny one played once and was retired
}

TEST_F(SoundInstanceTest, ANonLoopingStreamPlaysOutAndIsRetired)
{
    ASSERT_TRUE(SoundTest::write_ogg(temp / "music.ogg", 1, 44100, 2.5f));
    write_bank("music", "<sound name=\"music\" filename=\"music.ogg\" stream=\"true\" category=\"music\"/>");
    SoundInstance* music = play("music", "music");
    EXPECT_GT(run(2.0f), 0.1f);
    EXPECT_TRUE(music->is_playing());
    EXPECT_EQ(manager->get_playing().size(), 1u);
    // Brings the total to 3 s, past the 2.5 s of the stream, so the queue runs dry with nothing
    // left to refill it.
    run(1.0f);
    EXPECT_TRUE(manager->get_playing().empty());
    ASSERT_EQ(manager->get_finished().size(), 1u);
    EXPECT_EQ(manager->get_finished().front(), music);
    EXPECT_EQ(render_peak(0.1f), 0.0f);
}

TEST_F(SoundInstanceTest, ALoopingStreamCarriesOnPastItsEndWithoutStopping)
{
    ASSERT_TRUE(SoundTest::write_ogg(temp / "loop.ogg", 1, 44100, 2.5f));
    write_bank("music", "<sound name=\"loop\" filename=\"loop.ogg\" stream=\"true\" loop=\"true\"/>");
    SoundInstance* music = play("music", "loop");
    // The wraps fall at 2.5 s and 5 s. Rendering in 0.1 s steps, each followed by an update, lets
    // a gap at either wrap show up as a silent step.
    for (int step = 0; step < 70; ++step) // 7 s: the stream wraps twice
    {
        EXPECT_GT(render_peak(0.1f), 0.05f) << "silence at step " << step;
        manager->update(100.0f);
        ASSERT_TRUE(music->is_playing()) << "stopped at step " << step;
    }
    EXPECT_EQ(queued_buffers(music), 5);
}

TEST_F(SoundInstanceTest, AStarvedLoopingStreamRestartsAtTheNextUpdate)
{
    ASSERT_TRUE(SoundTest::write_ogg(temp / "loop.ogg", 1, 44100, 2.5f));
    write_bank("music", "<sound name=\"loop\" filename=\"loop.ogg\" stream=\"true\" loop=\"true\"/>");
    SoundInstance* music = play("music", "loop");
    // The five buffers hold about 1.9 s, so the source runs out and stops by itself before the
    // update. That update must tell a starved loop from a finished sound and restart it instead of
    // retiring it.
    render_peak(3.0f); // a frame longer than the five queued buffers last
    manager->update(3000.0f);
    EXPECT_TRUE(music->is_playing());
    EXPECT_EQ(manager->get_playing().size(), 1u);
    EXPECT_GT(render_peak(0.1f), 0.1f);
}

TEST_F(SoundInstanceTest, ALoopingWholeOggStartsAgainWhenItEnds)
{
    ASSERT_TRUE(SoundTest::write_ogg(temp / "jingle.ogg", 1, 22050, 0.3f));
    write_bank("music", "<sound name=\"jingle\" filename=\"jingle.ogg\" loop=\"true\"/>");
    SoundInstance* jingle = play("music", "jingle");
    // The 0.3 s sound ends about three times in this second. It was decoded whole, so it has to be
    // started again rather than refilled.
    run(1.0f);
    EXPECT_TRUE(jingle->is_playing());
    EXPECT_EQ(manager->get_playing().size(), 1u);
    EXPECT_GT(render_peak(0.1f), 0.1f);
}

TEST_F(SoundInstanceTest, APausedStreamIsNeitherRefilledNorRestarted)
{
    ASSERT_TRUE(SoundTest::write_ogg(temp / "loop.ogg", 1, 44100, 2.5f));
    write_bank("music", "<sound name=\"loop\" filename=\"loop.ogg\" stream=\"true\" loop=\"true\" "
                        "category=\"music\"/>");
    SoundInstance* music = play("music", "loop");
    run(0.5f);
    manager->pause_category("music");
    // Five seconds pass while paused, twice the stream's length. An update that took the silent
    // source for a starved one would restart it and be heard here.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(render_peak(0.5f), 0.0f);
        manager->update(500.0f);
    }
    EXPECT_TRUE(music->is_paused());
    EXPECT_EQ(manager->get_playing().size(), 1u);
    manager->resume_category("music");
    EXPECT_GT(render_peak(0.1f), 0.1f);
}

TEST_F(SoundInstanceTest, AReusedInstanceDropsTheOldStreamAndBuffers)
{
    ASSERT_TRUE(SoundTest::write_ogg(temp / "loop.ogg", 1, 44100, 2.5f));
    SoundTest::write_wav(temp / "beep.wav", 0.2f);
    write_bank("mix", "<sound name=\"loop\" filename=\"loop.ogg\" stream=\"true\" loop=\"true\"/>"
                      "<sound name=\"beep\" filename=\"beep.wav\"/>");
    auto* instance = static_cast<SoundInstance_OpenAL*>(play("mix", "loop"));
    ALuint source = instance->get_source();
    // Stopping releases the buffers at once, but the instance becomes available for reuse only
    // after the next update has moved it to the finished list.
    manager->stop_sound("loop");
    EXPECT_EQ(instance->get_buffer_count(), 0);
    manager->update(0.0f);
    EXPECT_EQ(play("mix", "beep"), instance);
    EXPECT_EQ(instance->get_source(), source);
    EXPECT_EQ(instance->get_kind(), SOUND_KIND_WAV);
    EXPECT_EQ(queued_buffers(instance), 1);
    // Further updates touch no stream: the WAV plays out and the instance is retired.
    run(0.4f);
    EXPECT_TRUE(manager->get_playing().empty());
}

TEST_F(SoundInstanceTest, AnInstanceOutlivesTheBankOfItsSound)
{
    ASSERT_TRUE(SoundTest::write_ogg(temp / "loop.ogg", 1, 44100, 2.5f));
    write_bank("music", "<sound name=\"loop\" filename=\"loop.ogg\" stream=\"true\" loop=\"true\"/>");
    SoundInstance* music = play("music", "loop");
    SoundBank* bank = SoundTest::fetched_banks()[0];
    // The pointer leaves the fixture's list before the bank is freed, so that list holds no
    // dangling entry.
    SoundTest::fetched_banks().clear();
    bank->release(); // the sound and its data buffer go; the stream is the instance's own
    // Running past 2.5 s forces the stream to wrap after its sound and data buffer are gone.
    EXPECT_GT(run(3.0f), 0.05f);
    EXPECT_TRUE(music->is_playing());
}

TEST(SoundInstanceFadeTest, FadeStepsAndStopAtEnd)
{
    // Records each gain it is given in place of touching OpenAL, which makes the exact sequence of
    // fade steps visible.
    struct RecordingInstance : SoundInstance
    {
        bool queue(SoundDataBuffer*) override { return true; }
        void play() override {}
        void pause() override {}
        void stop() override { stopped = true; }
        void resume() override {}
        bool is_stopped() override { return stopped; }
        bool is_playing() override { return !stopped; }
        bool is_paused() override { return false; }
        void set_volume(float gain) override { gains.push_back(gain); }
        bool stopped = false;
        std::vector<float> gains;
    };
    RecordingInstance instance;
    // The start value is applied immediately, before the first update.
    instance.start_fade(1.0f, 0.0f, 300.0f, true);
    for (int i = 0; i < 5; ++i)
    {
        float elapsed = 100.0f;
        instance.update(elapsed);
    }
    // The first 1.0 comes from starting the fade. Each update applies the progress reached before
    // its own 100 ms is added: 0/300 gives 1, 100/300 gives 2/3, 200/300 gives 1/3 and 300/300
    // gives 0. The fifth update adds no gain because the fade has ended.
    const std::vector<float> expected = {1.0f, 1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f};
    ASSERT_EQ(instance.gains.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(instance.gains[i], expected[i]) << i;
    EXPECT_TRUE(instance.stopped);
    EXPECT_EQ(instance.fading, 0);
}
