/*
 * Runs the game's start-up and shut-down hooks without a window and checks what exists after each
 * step. The first test loads the committed content, compares the list of screens and the
 * singletons, starts the game and shuts it down, after which the instance pointers it looks at
 * must be null. The second shows a screen that writes settings while it shuts down, which works
 * only if the screen goes before the settings manager. Both send the data folder to a temporary
 * one, so saved files land there.
 */
#include "game/play/GameHooks.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/gui/AccessingStorageIcon.h"
#include "game/gui/AchievementPopUp.h"
#include "game/play/Achievements.h"
#include "game/play/CloudAPI.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/rules/QuestManager.h"
#include "game/screens/LoadGameDialog.h"
#include "game/world/Dungeon.h"
#include "support/PlatformFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Murkhollow;

// The content and shut-down hooks over the committed content, with what game_initialize makes (the cloud and the
// profile) made by hand: no window is needed.
TEST(GameHooks, TheScreensAndSingletonsComeInOrderAndTheShutdownLeavesNone)
{
    TestSupport::RecordingLogger logger;
    Orvane::LogManager log;
    log.add_logger(&logger);
    Orvane::OperativeSystem_Linux os;
    TestSupport::TempFolder data;
    // Set before the profile and the content are made, so whatever they read or save uses the
    // temporary folder.
    TestSupport::ScopedEnv home("XDG_DATA_HOME", data.path());
    Orvane::ResourceManager resources;
    resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
    Orvane::AnimationManager animations;
    Orvane::ScreenManager screens;

    // No pointer is kept: these objects are reached through their static instance, and
    // game_shutdown must leave both instances null.
    new CloudAPI();
    new Profile();
    game_load_content();
    std::vector<std::string> names;
    for (const Orvane::Screen* screen : screens.get_screens())
        names.push_back(screen->get_name());
    // This is the order in which the manager holds the screens, not the order they are shown in:
    // SplashScreen is fourth here, yet it is the one current after game_start.
    EXPECT_EQ(names, (std::vector<std::string>{"CreateNewGameScreen", "GameScreen", "MainScreen", "SplashScreen",
                                               "IntroScreen", "DungeonSelectScreen", "PressStartScreenName",
                                               "ChooseLanguageScreenName"}));
    EXPECT_NE(GlobalIniReader::instance, nullptr);
    EXPECT_NE(Localization::instance, nullptr);
    EXPECT_NE(AssetsCrafter::instance, nullptr);
    // An ASSERT, because the next check dereferences the instance.
    ASSERT_NE(Database::instance, nullptr);
    EXPECT_FALSE(Database::instance->dungeons.empty()) << "the content is loaded";
    EXPECT_NE(Dungeon::instance, nullptr);
    EXPECT_NE(GameSound::instance, nullptr);
    EXPECT_NE(QuestManager::instance, nullptr);
    EXPECT_NE(Achievements::instance, nullptr);
    EXPECT_NE(AccessingStorageIcon::instance, nullptr);

    game_start();
    EXPECT_NE(LeaderboardsAPI::instance, nullptr);
    ASSERT_NE(screens.get_current(), nullptr);
    EXPECT_EQ(screens.get_current()->get_name(), "SplashScreen");

    // Opened so that the shut-down has a dialog to clear away; its instance is expected to be null
    // afterwards.
    new LoadGameDialog();
    // The application releases its overlays before the shut-down hook; here nobody else would.
    if (AchievementPopUp::instance != nullptr)
        AchievementPopUp::instance->release();
    if (AccessingStorageIcon::instance != nullptr)
        AccessingStorageIcon::instance->release();
    game_shutdown();
    EXPECT_EQ(LoadGameDialog::instance, nullptr);
    EXPECT_EQ(QuestManager::instance, nullptr);
    EXPECT_EQ(Profile::instance, nullptr);
    EXPECT_EQ(Dungeon::instance, nullptr);
    EXPECT_EQ(Database::instance, nullptr);
    EXPECT_EQ(Localization::instance, nullptr);
    EXPECT_EQ(GlobalIniReader::instance, nullptr);
    EXPECT_EQ(AssetsCrafter::instance, nullptr);
    EXPECT_EQ(GameSound::instance, nullptr);
    EXPECT_EQ(Achievements::instance, nullptr);
    EXPECT_EQ(LeaderboardsAPI::instance, nullptr);
    EXPECT_EQ(CloudAPI::instance, nullptr);
    EXPECT_TRUE(std::filesystem::exists(data.path() + "Murkhollow/stats.sav")) << "saved even without a run";
}

namespace game_hooks_test
{
// A screen that writes settings as it shuts down, as the main menu does on its sound and controller pages.
class SettingsWritingScreen : public Orvane::Screen
{
public:
    SettingsWritingScreen() : Screen("SettingsWritingScreen") {}
    void shutdown() override
    {
        // Noted before anything else, so the flag tells whether the settings manager was still
        // there when the screen's shut-down began.
        settings_there = ConfigManager::instance != nullptr;
        if (ConfigManager::instance != nullptr)
            ConfigManager::instance->write_config();
        Screen::shutdown();
    }
    // Static, so the test can read it after the shut-down without touching the screen object it
    // handed to the manager.
    static bool settings_there;
};
bool SettingsWritingScreen::settings_there = false;

TEST(GameHooks, TheScreenShownShutsDownBeforeTheSettingsGo)
{
    Orvane::LogManager log;
    Orvane::OperativeSystem_Linux os;
    TestSupport::TempFolder data;
    TestSupport::ScopedEnv home("XDG_DATA_HOME", data.path());
    Orvane::ResourceManager resources;
    resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
    Orvane::AnimationManager animations;
    Orvane::ScreenManager screens;
    // The settings manager is created here but the profile and the cloud are not, so game_shutdown
    // also has to cope with singletons that don't exist.
    new ConfigManager();
    screens.add_screen(new SettingsWritingScreen());
    screens.go_to_screen("SettingsWritingScreen");
    screens.start();
    // Cleared after the screen has started, so only a shut-down during game_shutdown can make it
    // true.
    SettingsWritingScreen::settings_there = false;

    game_shutdown();
    EXPECT_TRUE(SettingsWritingScreen::settings_there);
    // The file proves that write_config really ran, not just that the manager was there.
    EXPECT_TRUE(std::filesystem::exists(ConfigManager::config_path()));
    EXPECT_EQ(ConfigManager::instance, nullptr);
    EXPECT_EQ(screens.get_current(), nullptr);
}
} // namespace game_hooks_test
