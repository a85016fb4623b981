/*
 * Checks that reading config.ini reaches the running sound manager and the application. The
 * fixture writes two short sounds and their banks, and points the data folder at a temporary one.
 * The test then writes a file, reloads it and looks at volumes and playing instances.
 */
#include "game/data/ConfigManager.h"
#include "engine/core/Application_SDL.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/sound/SoundCategory.h"
#include "engine/sound/SoundInstance.h"
#include "support/ScopedEnv.h"
#include "tests/engine/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Murkhollow;

namespace
{
class ConfigManagerSoundTest : public SoundTest::LoopbackFixture
{
protected:
    void SetUp() override
    {
        LoopbackFixture::SetUp();
        SoundTest::write_wav(temp / "theme.wav", 0.5f);
        SoundTest::write_wav(temp / "hit.wav", 0.5f);
        write_bank("music", "<sound name=\"theme\" filename=\"theme.wav\" category=\"music\"/>");
        write_bank("fx", "<sound name=\"hit\" filename=\"hit.wav\" category=\"fx\"/>");
        // Opening an output stream makes no folders, so this one must exist before a test writes
        // config.ini.
        std::filesystem::create_directories(temp / "Murkhollow");
    }

    int playing(const std::string& name) const
    {
        int count = 0;
        // A stopped instance may still be listed, so it is filtered out here.
        for (Orvane::SoundInstance* instance : manager->get_playing())
            count += (instance->name == name && !instance->is_stopped()) ? 1 : 0;
        return count;
    }

    Orvane::OperativeSystem_Linux os;
    // Declared before the application and the settings, so the variable is set when they are
    // built.
    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp.path()};
    Orvane::Application_SDL application{{}};
    ConfigManager config;
};
} // namespace

TEST_F(ConfigManagerSoundTest, ReadingAppliesVolumesAndTheSoundSwitch)
{
    manager->play("music", "theme");
    ASSERT_EQ(playing("theme"), 1);
    std::ofstream(temp / "Murkhollow/config.ini")
        << "[Global]\nmusic_vol=0.3;\nfx_vol=0.6;\nplay_sounds=1;\ndisable_in_background=0;\n";
    // The temporary stream above closes at the end of its statement, so the text is on disk by
    // now.
    ASSERT_TRUE(config.reload_config());
    ASSERT_NE(manager->find_category("music"), nullptr);
    ASSERT_NE(manager->find_category("fx"), nullptr);
    EXPECT_FLOAT_EQ(manager->find_category("music")->volume, 0.3f);
    EXPECT_FLOAT_EQ(manager->find_category("fx")->volume, 0.6f);
    EXPECT_TRUE(manager->sound_enabled);
    EXPECT_EQ(playing("theme"), 1);
    EXPECT_FALSE(application.pause_when_inactive);

    // Sound switched off stops what plays and lets nothing new start.
    std::ofstream(temp / "Murkhollow/config.ini") << "[Global]\nplay_sounds=0;\n";
    ASSERT_TRUE(config.reload_config());
    EXPECT_FALSE(manager->sound_enabled);
    EXPECT_EQ(playing("theme"), 0);
    // The second file does not name disable_in_background, so its default of 1 replaces the
    // earlier 0.
    EXPECT_TRUE(application.pause_when_inactive);
    manager->play("fx", "hit");
    EXPECT_EQ(playing("hit"), 0);
}
