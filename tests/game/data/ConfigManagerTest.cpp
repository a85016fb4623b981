#include "game/data/ConfigManager.h"
#include "engine/core/Application_SDL.h"
#include "support/PlatformFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace Murkhollow;

namespace
{
class ConfigManagerTest : public TestSupport::PlatformFixture
{
protected:
    void write_config(const std::string& text)
    {
        std::filesystem::create_directories(temp / "Murkhollow");
        std::ofstream(temp / "Murkhollow/config.ini") << text;
    }

    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp.path()};
    Orvane::Application_SDL application{{}};
    ConfigManager config;
};
} // namespace

TEST_F(ConfigManagerTest, MissingFileKeepsTheDefaults)
{
    application.pause_when_inactive = false;
    EXPECT_FALSE(config.reload_config());
    EXPECT_EQ(config.resolution.x, 1280);
    EXPECT_EQ(config.resolution.y, 720);
    EXPECT_TRUE(config.disable_in_background);
    // Nothing was read, so nothing reaches the application.
    EXPECT_FALSE(application.pause_when_inactive);
}

TEST_F(ConfigManagerTest, ReadsTheDisplayAndBackgroundSettings)
{
    struct ConfigCase
    {
        const char* text;
        int width;
        int height;
        bool fullscreen;
        bool pause;
        float speed;
    };
    const ConfigCase CASES[] = {
        {"[Global]\nwidth=1024;\nheight=600;\nfullscreen=1;\ndisable_in_background=0;\n", 1024, 600, true, false, 1.0f},
        // Sizes below 800x600 are raised to it; the speed is kept within 1..2.
        {"[Global]\nwidth=320;\nheight=200;\nglobal_game_speed=5.0\n", 800, 600, false, true, 2.0f},
        // Keys are found whatever their case; a missing size reads as 0 and is raised.
        {"[GLOBAL]\nWIDTH=1920;\nDisable_In_Background=no;\n", 1920, 600, false, false, 1.0f},
    };
    for (const ConfigCase& c : CASES)
    {
        SCOPED_TRACE(c.text);
        application.pause_when_inactive = !c.pause;
        write_config(c.text);
        ASSERT_TRUE(config.reload_config());
        EXPECT_EQ(config.resolution.x, c.width);
        EXPECT_EQ(config.resolution.y, c.height);
        EXPECT_EQ(config.fullscreen, c.fullscreen);
        EXPECT_EQ(config.disable_in_background, c.pause);
        EXPECT_EQ(application.pause_when_inactive, c.pause);
        EXPECT_FLOAT_EQ(config.global_game_speed, c.speed);
    }
}
