/*
 * Plays tones into a loopback device and checks SoundOptions::toggle_sound both on the sound
 * instances and on the rendered output. The fixture writes the wave files and the banks that name
 * them; the test then starts music and an effect, switches sound off and on, and compares what
 * playing reports with the level that run returns.
 */
#include "game/screens/SoundOptions.h"
#include "engine/core/ResourceManager.h"
#include "engine/sound/SoundInstance.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "tests/engine/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace sound_options_al_test
{
// The sound options' "Sound" box over OpenAL Soft's loopback device, with the menu's music and effects as tones.
class SoundOptionsALTest : public SoundTest::LoopbackFixture
{
protected:
    void SetUp() override
    {
        LoopbackFixture::SetUp();
        for (const char* name : {"main_menu_sounds", "checkbox_toggle", "ingame_chest_open"})
            SoundTest::write_wav(temp / (std::string(name) + ".wav"), 1.0f);
        write_bank("music", "<sound name=\"main_menu_sounds\" filename=\"main_menu_sounds.wav\" category=\"music\"/>");
        write_bank("fx", "<sound name=\"checkbox_toggle\" filename=\"checkbox_toggle.wav\" category=\"fx\"/>"
                         "<sound name=\"ingame_chest_open\" filename=\"ingame_chest_open.wav\" category=\"fx\"/>");
    }

    // Being in the manager's list is not enough: the instance must also report that it is playing.
    bool playing(const std::string& name) const
    {
        for (Orvane::SoundInstance* instance : manager->get_playing())
            if (instance->name == name && instance->is_playing())
                return true;
        return false;
    }

    Orvane::ResourceManager resources;
    Murkhollow::ConfigManager config;
    Murkhollow::GameSound sound;
};

TEST_F(SoundOptionsALTest, SoundOffSilencesTheDeviceAndOnBringsTheToggleAndTheMusicBack)
{
    Murkhollow::SoundOptions window(Orvane::Vector2<float>(0.0f, 0.0f), 0.4f);
    sound.play_music("main_menu_sounds");
    sound.play_effect("ingame_chest_open", false);
    ASSERT_GT(run(0.2f), 0.01f) << "the menu plays";

    window.toggle_sound();
    EXPECT_FALSE(playing("main_menu_sounds"));
    EXPECT_FALSE(playing("ingame_chest_open"));
    EXPECT_LT(run(0.2f), 1e-4f) << "silence";
    sound.play_effect("ingame_chest_open", false);
    EXPECT_FALSE(playing("ingame_chest_open")) << "nothing new starts while sound is off";

    // The test does not call play_music again, so the music has to be restarted by the toggle
    // itself.
    window.toggle_sound();
    EXPECT_TRUE(playing("checkbox_toggle"));
    EXPECT_TRUE(playing("main_menu_sounds"));
    EXPECT_GT(run(0.2f), 0.01f);
}
} // namespace sound_options_al_test
