/*
 * Covers bank loading and the manager that turns bank and sound names into playing instances. A
 * play looks up the bank, fetching it if it is not loaded, finds the sound and puts an instance in
 * the playing list; a later update retires stopped instances to the finished list, from which new
 * plays take them. Tests therefore call update between stopping a sound and expecting it to be
 * gone. The fixture tests render into memory, the device tests start a manager in a child process
 * under a chosen OpenAL backend, and the resource tests take banks from a real resource manager.
 */
#include "engine/sound/SoundManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundCategory.h"
#include "engine/sound/SoundInstance_OpenAL.h"
#include "support/ScopedEnv.h"
#include "tests/engine/sound/SoundFixtures.h"

#include <AL/al.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

using namespace Orvane;
using SoundTest::LoopbackFixture;

namespace
{
// Reads the gain OpenAL holds for the source, so tests see what reached the device and not only
// what the manager stored. The initial -1 is outside the range of valid gains and exposes a failed
// query.
float gain_of(SoundInstance* instance)
{
    float gain = -1.0f;
    alGetSourcef(static_cast<SoundInstance_OpenAL*>(instance)->get_source(), AL_GAIN, &gain);
    return gain;
}

// Gives each test a bank with two half-second sounds in different categories, so an action on one
// category can be checked against a sound that must stay untouched.
class SoundManagerTest : public LoopbackFixture
{
protected:
    void SetUp() override
    {
        LoopbackFixture::SetUp();
        SoundTest::write_wav(temp / "beep.wav", 0.5f);
        SoundTest::write_wav(temp / "hum.wav", 0.5f);
        write_bank("fx", "<sound name=\"beep\" filename=\"beep.wav\" category=\"fx\"/>"
                         "<sound name=\"hum\" filename=\"hum.wav\" category=\"ambient\"/>");
    }
};
} // namespace

TEST(SoundBankTest, ReadsSoundsInFileOrderWithTheirFlagsAndCategories)
{
    TestSupport::RecordingLogger logger;
    LogManager log;
    // The bank reader is given neither the log nor the manager, yet it writes to one and registers
    // categories in the other. Both must therefore exist before a bank is loaded.
    log.add_logger(&logger);
    TestSupport::TempFolder temp;
    SoundManager manager(new SoundDevice_OpenAL()); // its categories are what the reader fills; no device needed
    SoundTest::write_file(temp / "bank.soundbank",
                          "<sounds>"
                          "<sound name=\"Step\" filename=\"step.wav\" loop=\"true\" stream=\"TRUE\"/>"
                          "<music name=\"theme\" filename=\"music/theme.ogg\" stream=\"true\" category=\"music\"/>"
                          "<sound filename=\"nameless.wav\"/>"
                          "<sound name=\"quiet\" filename=\"quiet.wav\" loop=\"yes\"/>"
                          "</sounds>");
    // Four of the five entries carry something unusual: a flag in capitals, an element with
    // another name, a missing name, and a flag value other than true.
    SoundBank bank;
    // The last argument is the folder put before each file name, so step.wav becomes
    // folder/step.wav. The sound files need not exist, since only the bank is read here.
    ASSERT_TRUE(load_sound_bank(&bank, temp / "bank.soundbank", "folder"));

    struct Expected
    {
        const char* name;
        const char* path;
        bool loop;
        bool stream;
        const char* category;
    };
    const Expected expected[] = {
        {"Step", "folder/step.wav", true, false, "default"},       // only "true" sets a flag
        {"theme", "folder/music/theme.ogg", false, true, "music"}, // a sibling of another name is still a sound
        {"quiet", "folder/quiet.wav", false, false, "default"},
    };
    // Three of the five entries remain: the nameless one is skipped with a warning, without
    // failing the load or disturbing the order of the others.
    ASSERT_EQ(bank.sounds.size(), std::size(expected));
    for (size_t i = 0; i < bank.sounds.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(bank.sounds[i]->name, expected[i].name);
        EXPECT_EQ(bank.sounds[i]->file_path, expected[i].path);
        EXPECT_EQ(bank.sounds[i]->loop, expected[i].loop);
        EXPECT_EQ(bank.sounds[i]->stream, expected[i].stream);
        EXPECT_EQ(bank.sounds[i]->category_name, expected[i].category);
    }
    EXPECT_NE(manager.find_category("music"), nullptr);
    EXPECT_NE(manager.find_category("default"), nullptr);
    EXPECT_TRUE(logger.has("1:Sound without name or filename skipped in " + temp / "bank.soundbank"));
    EXPECT_EQ(bank.find_sound("step"), nullptr); // names are exact
}

TEST(SoundBankTest, UnparsableFileFailsWithTheParserErrorButStillMakesAnEmptyBank)
{
    TestSupport::RecordingLogger logger;
    LogManager log;
    log.add_logger(&logger);
    TestSupport::TempFolder temp;
    // The first file breaks off inside a tag and cannot be parsed. The second is well-formed XML
    // with a different root element, which is not an error but yields no sounds.
    SoundTest::write_file(temp / "broken.soundbank", "<sounds><sound name=\"a\"");
    SoundTest::write_file(temp / "other.soundbank", "<music><sound name=\"a\" filename=\"a.wav\"/></music>");

    SoundBank broken;
    EXPECT_FALSE(load_sound_bank(&broken, temp / "broken.soundbank", "."));
    ASSERT_EQ(logger.lines.size(), 1u);
    EXPECT_EQ(logger.lines[0].rfind("0:Error parsing XML file " + temp / "broken.soundbank" + ": XML_ERROR", 0), 0u);
    // This loader returns a bank even when parsing fails, and the caller owns it. It parses the
    // file again, which accounts for the second log line.
    std::unique_ptr<SoundBank> kept(load_sound_bank_file("Broken", temp / "broken.soundbank"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name, "Broken");
    EXPECT_TRUE(kept->sounds.empty());
    EXPECT_EQ(logger.lines.size(), 2u);

    SoundBank other;
    EXPECT_TRUE(load_sound_bank(&other, temp / "other.soundbank", "."));
    EXPECT_TRUE(other.sounds.empty());
}

TEST_F(SoundManagerTest, StopFadeAndQueryActOnTheFirstInstanceOfAName)
{
    // Nothing is rendered in this test, so no audio time passes and the half-second sounds cannot
    // end on their own, whatever the updates are told.
    manager->play("fx", "beep");
    manager->play("fx", "beep");
    ASSERT_EQ(manager->get_playing().size(), 2u);
    SoundInstance* first = manager->get_playing()[0];
    SoundInstance* second = manager->get_playing()[1];

    // Only the first of the two equal names fades. With 100 ms in steps of 50, the updates apply
    // 0.2 + 0.4 * 0/100 = 0.2, then 0.2 + 0.4 * 50/100 = 0.4, then 0.6.
    manager->fade_sound("beep", 0.2f, 0.6f, 100.0f, false);
    EXPECT_FLOAT_EQ(gain_of(first), 0.2f);
    EXPECT_FLOAT_EQ(gain_of(second), 1.0f);
    manager->update(50.0f); // the first step repeats the start value
    EXPECT_FLOAT_EQ(gain_of(first), 0.2f);
    manager->update(50.0f);
    EXPECT_FLOAT_EQ(gain_of(first), 0.4f);
    manager->update(50.0f);
    EXPECT_FLOAT_EQ(gain_of(first), 0.6f);
    EXPECT_EQ(first->fading, 0);

    manager->stop_sound("beep");
    EXPECT_TRUE(first->is_stopped());
    EXPECT_TRUE(second->is_playing());
    // The stopped one stays first until the next update and answers for the name.
    EXPECT_FALSE(manager->is_sound_playing("beep"));
    // The update removes the stopped instance, which leaves the second one first in the list and
    // able to answer for the name.
    manager->update(0.0f);
    ASSERT_EQ(manager->get_playing().size(), 1u);
    EXPECT_EQ(manager->get_playing()[0], second);
    EXPECT_TRUE(manager->is_sound_playing("beep"));
    EXPECT_FALSE(manager->is_sound_playing("hum"));
}

TEST_F(SoundManagerTest, FadeWithStopAtEndStopsTheSound)
{
    manager->play("fx", "beep");
    // With a duration of zero the fade is complete at the first update, whatever time has passed.
    // That same update also stops and retires the sound, so no second one is needed.
    manager->fade_sound("beep", 1.0f, 0.0f, 0.0f, true);
    manager->update(16.0f);
    EXPECT_TRUE(manager->get_finished().size() == 1u && manager->get_playing().empty());
}

TEST_F(SoundManagerTest, CategoryVolumesReachPlayingAndLaterInstances)
{
    manager->play("fx", "beep");
    manager->play("fx", "hum");
    SoundInstance* beep = manager->get_playing()[0];
    SoundInstance* hum = manager->get_playing()[1];

    manager->set_category_volume("FX", 0.5f); // lower-cased onto the existing category
    EXPECT_FLOAT_EQ(gain_of(beep), 0.5f);
    EXPECT_FLOAT_EQ(gain_of(hum), 1.0f);
    EXPECT_FLOAT_EQ(manager->find_category("fx")->volume, 0.5f);

    // A new instance takes the category's stored volume when it starts. It is third in the list,
    // behind the two already playing.
    manager->play("fx", "beep");
    EXPECT_FLOAT_EQ(gain_of(manager->get_playing()[2]), 0.5f);

    // A category nobody named yet is created; what plays is left alone.
    manager->set_category_volume("Voices", 0.25f);
    // The new category is stored under its lower-case name, so a lookup has to use that form.
    ASSERT_NE(manager->find_category("voices"), nullptr);
    EXPECT_FLOAT_EQ(manager->find_category("voices")->volume, 0.25f);
    EXPECT_FLOAT_EQ(gain_of(hum), 1.0f);
}

TEST_F(SoundManagerTest, PauseResumeAndStopByExactCategoryName)
{
    manager->play("fx", "beep");
    manager->play("fx", "hum");
    SoundInstance* beep = manager->get_playing()[0];
    SoundInstance* hum = manager->get_playing()[1];

    // Unlike setting a volume, pausing does not lower-case the name it is given, so the caller
    // must use the spelling stored in the category.
    manager->pause_category("FX"); // exact comparison: nothing pauses
    EXPECT_TRUE(beep->is_playing());
    manager->pause_category("fx");
    EXPECT_TRUE(beep->is_paused());
    EXPECT_TRUE(hum->is_playing());
    manager->update(16.0f);
    EXPECT_EQ(manager->get_playing().size(), 2u); // paused is not stopped
    manager->resume_category("fx");
    EXPECT_TRUE(beep->is_playing());

    manager->stop_category("ambient");
    EXPECT_TRUE(hum->is_stopped());
    EXPECT_TRUE(beep->is_playing());
    // The first sound was resumed above and the other is already stopped, so this has one live
    // sound left to stop. Both are retired together by the update that follows.
    manager->stop_all();
    EXPECT_TRUE(beep->is_stopped());
    manager->update(16.0f);
    EXPECT_TRUE(manager->get_playing().empty());
    EXPECT_EQ(manager->get_finished().size(), 2u);
}

TEST_F(SoundManagerTest, StoppedInstancesGoBackToThePoolAndKeepTheirSource)
{
    manager->play("fx", "beep");
    auto* instance = static_cast<SoundInstance_OpenAL*>(manager->get_playing()[0]);
    // Remembered in order to prove that reuse keeps the OpenAL source instead of deleting it and
    // generating another.
    ALuint source = instance->get_source();
    manager->stop_sound("beep");
    // Stopping alone leaves the instance in the playing list. Without this update the next play
    // would find no finished instance to take.
    manager->update(16.0f);
    ASSERT_EQ(manager->get_finished().size(), 1u);

    manager->play("fx", "hum");
    ASSERT_EQ(manager->get_playing().size(), 1u);
    // The same object now serves a different sound, so its name, category and buffers must all be
    // replaced; anything left over would make lookups by name or category hit the wrong sound.
    EXPECT_EQ(manager->get_playing()[0], instance);
    EXPECT_TRUE(manager->get_finished().empty());
    EXPECT_EQ(instance->get_source(), source);
    EXPECT_EQ(instance->name, "hum");
    EXPECT_EQ(instance->category_name, "ambient");
    EXPECT_EQ(instance->get_buffer_count(), 1); // the first sound's buffer went
    EXPECT_TRUE(instance->is_playing());
}

TEST_F(SoundManagerTest, SoundsThatEndAreRetiredAndLoopingWavsStartAgain)
{
    SoundTest::write_wav(temp / "short.wav", 0.2f);
    // Both sounds use the same 0.2 s file and differ only in the loop flag, so the different
    // outcomes come from that flag alone.
    write_bank("loops", "<sound name=\"once\" filename=\"short.wav\"/>"
                        "<sound name=\"again\" filename=\"short.wav\" loop=\"true\"/>");
    manager->play("loops", "once");
    manager->play("loops", "again");
    // Half a second is two and a half times the file's length: the first sound has ended and the
    // second has been restarted by updates.
    run(0.5f);
    ASSERT_EQ(manager->get_playing().size(), 1u);
    EXPECT_EQ(manager->get_playing()[0]->name, "again");
    EXPECT_GT(run(0.5f), 0.1f); // still heard well past its own length
}

TEST_F(SoundManagerTest, BanksAreFetchedOnceWhateverTheCaseOfTheirName)
{
    write_bank("Mixed", "<sound name=\"beep\" filename=\"beep.wav\"/>");
    manager->play("fx", "beep");
    EXPECT_EQ(SoundTest::bank_fetches(), 1);
    EXPECT_TRUE(logger.has("2:Loaded SoundBank fx"));
    manager->play("FX", "beep"); // found among the loaded banks
    EXPECT_EQ(SoundTest::bank_fetches(), 1);
    // A stored name with capitals is found again too, instead of being fetched and appended on every play.
    manager->play("Mixed", "beep");
    manager->play("Mixed", "beep");
    // Four plays cost two fetches, one for each bank. The playing list still grows by one each
    // time, since a plain play does not ask whether the sound is already there.
    EXPECT_EQ(SoundTest::bank_fetches(), 2);
    EXPECT_EQ(manager->get_loaded_banks().size(), 2u);
    EXPECT_EQ(manager->get_playing().size(), 4u);
}

TEST_F(SoundManagerTest, UnknownBanksAndSoundsAreLoggedAndDisabledSoundIsQuiet)
{
    manager->play("fx", "nothing");
    // A bank that cannot be found is reported in the same form as a missing sound, and neither
    // leaves a silent instance in the playing list.
    manager->play("nobank", "beep");
    EXPECT_TRUE(logger.has("0:Unable to find sound nothing in bank fx"));
    EXPECT_TRUE(logger.has("0:Unable to find sound beep in bank nobank"));
    EXPECT_TRUE(manager->get_playing().empty());

    // While sound is disabled, both ways of playing return without adding an instance.
    manager->sound_enabled = false;
    manager->play("fx", "beep");
    manager->play_checked("fx", "beep", false);
    EXPECT_TRUE(manager->get_playing().empty());

    manager->sound_enabled = true;
    // With the last argument true, a sound starts only if it is not already playing. The first
    // call finds an empty list and adds the sound, and the second finds it there and does nothing.
    manager->play_checked("fx", "beep", true);
    manager->play_checked("fx", "beep", true);
    EXPECT_EQ(manager->get_playing().size(), 1u);
}

TEST_F(SoundManagerTest, ABankReleasedByItsOwnerIsForgottenAndFetchedAgain)
{
    manager->play("fx", "beep");
    ASSERT_EQ(SoundTest::fetched_banks().size(), 1u);
    SoundBank* bank = SoundTest::fetched_banks()[0];
    // Taken off the fixture's list first, so that list keeps no pointer to a bank about to be
    // freed.
    SoundTest::fetched_banks().clear();
    manager->update(16.0f);
    bank->release(); // the owner frees it; the instance keeps playing its own buffer
    // Releasing the bank also removes it from the manager's list. If it stayed there, the next
    // play would search freed memory instead of fetching the bank again.
    EXPECT_TRUE(manager->get_loaded_banks().empty());
    manager->play("fx", "beep");
    EXPECT_EQ(SoundTest::bank_fetches(), 2);
    EXPECT_GT(run(0.2f), 0.1f);
}

TEST_F(SoundManagerTest, TheMixOfAPlayingSoundIsHeardAndAPausedOneIsSilent)
{
    // Rendering before anything plays gives a baseline of exact silence, so the peaks that follow
    // can come only from the sound.
    EXPECT_EQ(render_peak(0.05f), 0.0f);
    manager->play("fx", "beep");
    EXPECT_GT(render_peak(0.05f), 0.1f);
    manager->pause_category("fx");
    EXPECT_EQ(render_peak(0.05f), 0.0f);
    manager->resume_category("fx");
    EXPECT_GT(render_peak(0.05f), 0.1f);
    // The first window after the change may still carry the end of the glide, so its peak is
    // thrown away and only the second one must be exactly zero.
    manager->set_category_volume("fx", 0.0f);
    render_peak(0.05f); // OpenAL glides to a new gain over a short while
    EXPECT_EQ(render_peak(0.05f), 0.0f);
}

TEST_F(SoundManagerTest, ClearAllEmptiesEverythingAndClosesTheDevice)
{
    manager->play("fx", "beep");
    manager->play("fx", "hum");
    // One sound is stopped and retired and the other left playing, so both lists hold an instance
    // when everything is cleared.
    manager->stop_sound("hum");
    manager->update(16.0f);
    manager->clear_all();
    EXPECT_TRUE(manager->get_playing().empty());
    EXPECT_TRUE(manager->get_finished().empty());
    EXPECT_TRUE(manager->get_categories().empty());
    EXPECT_TRUE(manager->get_loaded_banks().empty());
    // Once the device is closed the manager can still be called, but a play neither adds an
    // instance nor reopens the device.
    EXPECT_FALSE(device->is_open());
    manager->play("fx", "beep"); // silently nothing
    EXPECT_TRUE(manager->get_playing().empty());
}

namespace
{
// Runs in a process of its own (a death-test child re-runs the test from the start), because OpenAL Soft reads
// ALSOFT_DRIVERS once per process.
void start_without_device()
{
    TestSupport::RecordingLogger logger;
    int failed = 0;
    {
        LogManager log;
        log.add_logger(&logger);
        SoundManager manager;
        // No such bank exists here, yet only the message about the device may be logged. The play
        // must therefore give up before it looks for the bank.
        manager.play("fx", "beep");
        manager.set_category_volume("fx", 0.5f);
        manager.update(16.0f);
        manager.stop_all();
        failed += manager.get_device()->is_open() ? 1 : 0;
        failed += manager.get_playing().empty() ? 0 : 2;
    }
    failed += logger.lines.size() == 1 && logger.lines[0].rfind("2:No sound device: ", 0) == 0 ? 0 : 4;
    // A failing child prints its log, since its exit code alone does not show which lines were
    // written.
    if (failed)
        for (const std::string& line : logger.lines)
            std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(failed);
}

// The null backend accepts audio and discards it, so opening the default device works on a machine
// without sound hardware. The exit code is 1 for a closed device, 2 for a missing log line and 3
// for both.
void start_on_null_backend()
{
    TestSupport::RecordingLogger logger;
    int failed = 0;
    {
        LogManager log;
        log.add_logger(&logger);
        SoundManager manager;
        failed += manager.get_device()->is_open() ? 0 : 1;
        failed += logger.has("4:Sound Device \"OpenAL Soft\" initiated") ? 0 : 2;
    }
    std::exit(failed);
}
} // namespace

TEST(SoundManagerDeviceTest, WithoutASoundDeviceEverythingRunsSilentlyAfterOneLogLine)
{
    // The threadsafe style starts the test program anew for the child, which gives OpenAL Soft a
    // fresh process in which to read its settings.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Must be set before the child starts. No backend has this name, so no device can be opened.
    TestSupport::ScopedEnv drivers("ALSOFT_DRIVERS", std::string("none"));
    EXPECT_EXIT(start_without_device(), testing::ExitedWithCode(0), "");
}

TEST(SoundManagerDeviceTest, OpensTheDefaultDeviceOnTheNullBackend)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestSupport::ScopedEnv drivers("ALSOFT_DRIVERS", std::string("null"));
    EXPECT_EXIT(start_on_null_backend(), testing::ExitedWithCode(0), "");
}

TEST(SoundManagerResourcesTest, BanksComeFromTheResourceManagerAndAreTakenBackAtCleanUp)
{
    TestSupport::RecordingLogger logger;
    LogManager log;
    log.add_logger(&logger);
    // Declared ahead of the manager, as is the resource manager below, so both are destroyed after
    // it and are still there when it hands back its banks.
    OperativeSystem_Linux os;
    TestSupport::TempFolder temp;
    ResourceManager resources;
    // Banks are looked up below this folder by name plus the .soundbank extension, so playing from
    // fx reads sounds/fx.soundbank.
    resources.set_root_folder(temp.path() + "sounds");
    std::filesystem::create_directories(temp / "sounds");
    SoundTest::write_wav(temp / "sounds/beep.wav", 0.2f);
    SoundTest::write_file(temp / "sounds/fx.soundbank",
                          "<sounds><sound name=\"beep\" filename=\"beep.wav\"/></sounds>");

    auto* device = new SoundDevice_OpenAL();
    ASSERT_TRUE(device->open_loopback(SoundTest::MIX_RATE));
    SoundManager manager(device);
    manager.play("fx", "beep");
    ASSERT_EQ(manager.get_playing().size(), 1u);
    EXPECT_TRUE(manager.get_playing()[0]->is_playing());
    // The play alone caused the bank to be loaded and registered; nothing asked the resource
    // manager for it beforehand.
    ASSERT_EQ(resources.get_resource_count(ResourceType_SoundBank), 1);
    EXPECT_EQ(resources.get_resource(ResourceType_SoundBank, 0)->name, "fx");

    manager.clear_all(); // the bank leaves the resource manager's list and is freed
    EXPECT_EQ(resources.get_resource_count(ResourceType_SoundBank), 0);
}

TEST(SoundManagerResourcesTest, ABankFileThatCannotBeParsedStaysRegisteredEmptyAndIsParsedOnce)
{
    TestSupport::RecordingLogger logger;
    LogManager log;
    log.add_logger(&logger);
    OperativeSystem_Linux os;
    TestSupport::TempFolder temp;
    ResourceManager resources;
    resources.set_root_folder(temp.path() + "sounds");
    std::filesystem::create_directories(temp / "sounds");
    SoundTest::write_wav(temp / "sounds/beep.wav", 0.2f);
    // The text ends inside the sound tag. Although the sound's name and file can be read in it,
    // parsing fails as a whole and the bank gets no sounds.
    SoundTest::write_file(temp / "sounds/fx.soundbank", "<sounds><sound name=\"beep\" filename=\"beep.wav\"");

    auto* device = new SoundDevice_OpenAL();
    ASSERT_TRUE(device->open_loopback(SoundTest::MIX_RATE));
    SoundManager manager(device);
    // Repeated plays show that the failure is remembered. If the empty bank were not kept, each of
    // the 100 calls would open and parse the file again.
    for (int i = 0; i < 100; ++i)
        manager.play("fx", "beep");

    // Counts the log lines that begin with the given text, so the parser's own details at the end
    // of a message do not matter.
    auto count = [&logger](const std::string& start)
    {
        return std::count_if(logger.lines.begin(), logger.lines.end(),
                             [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(count("0:Error parsing XML file " + temp / "sounds/fx.soundbank" + ": "), 1);
    EXPECT_EQ(count("2:Loaded SoundBank fx"), 1);
    EXPECT_EQ(count("0:Unable to find sound beep in bank fx"), 100); // every play of a sound the bank lacks
    EXPECT_TRUE(manager.get_playing().empty());
    // The bank stays registered with its name and no sounds, which is what lets later plays find
    // it without going back to the file.
    ASSERT_EQ(resources.get_resource_count(ResourceType_SoundBank), 1);
    auto* bank = static_cast<SoundBank*>(resources.get_resource(ResourceType_SoundBank, 0));
    EXPECT_EQ(bank->name, "fx");
    EXPECT_TRUE(bank->sounds.empty());

    // An empty bank is given back in the same way as a filled one.
    manager.clear_all();
    EXPECT_EQ(resources.get_resource_count(ResourceType_SoundBank), 0);
}
