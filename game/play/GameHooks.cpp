#include "game/play/GameHooks.h"
#include "engine/core/Application_SDL.h"
#include "engine/core/Color.h"
#include "engine/core/DisplayMode.h"
#include "engine/core/GameHooks.h"
#include "engine/core/LoggerHTML.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Resource.h"
#include "game/GameVersion.h"
#include "game/data/ConfigManager.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/gui/AccessingStorageIcon.h"
#include "game/gui/AchievementPopUp.h"
#include "game/gui/GameDialogBox.h"
#include "game/play/Achievements.h"
#include "game/play/CloudAPI.h"
#include "game/play/GameScreen.h"
#include "game/play/InterfaceRunEvents.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "game/play/Profile.h"
#include "game/rules/QuestManager.h"
#include "game/screens/ChooseLanguageScreen.h"
#include "game/screens/CreateNewGameScreen.h"
#include "game/screens/DungeonSelectScreen.h"
#include "game/screens/IntroScreen.h"
#include "game/screens/LoadGameDialog.h"
#include "game/screens/MainScreen.h"
#include "game/screens/PressStartButtonScreen.h"
#include "game/screens/SplashScreen.h"
#include "game/world/Dungeon.h"

namespace Murkhollow
{
namespace
{
constexpr const char* PRODUCT_FOLDER = "Murkhollow";
constexpr const char* RESOURCE_ROOT = "GameResources";
constexpr int VIRTUAL_WIDTH = 1280;
constexpr int VIRTUAL_HEIGHT = 720;

std::string user_data_folder()
{
    if (!Orvane::OperativeSystem::instance)
        return "";
    return Orvane::OperativeSystem::instance->get_user_data_folder();
}
} // namespace

const std::vector<ResourceFolders>& game_resource_folders()
{
    static const std::vector<ResourceFolders> folders = {
        {Orvane::ResourceType_Texture,
         {"dungeon", "entities", "items", "equipment", "effects", "gui", "gui/controllers", "intro"}},
        {Orvane::ResourceType_SpriteSheet,
         {"dungeon", "entities", "items", "equipment", "effects", "gui", "gui/controllers", "intro"}},
        {Orvane::ResourceType_Font, {"fonts"}},
        {Orvane::ResourceType_SoundBank, {"sound"}},
        {Orvane::ResourceType_AnimBank, {"entities", "effects", "dungeon", "gui", "gui/controllers", "intro"}},
        {Orvane::ResourceType_VertexShader, {"shaders"}},
        {Orvane::ResourceType_PixelShader, {"shaders"}},
        {Orvane::ResourceType_ParticleSystemDefs, {"effects"}},
    };
    return folders;
}

void add_game_resource_folders(Orvane::ResourceManager& resources)
{
    for (const ResourceFolders& list : game_resource_folders())
    {
        for (const char* folder : list.folders)
            resources.add_folder(list.type, folder, false);
    }
}

Orvane::Application* create_application(const std::vector<std::string>& arguments)
{
    return new Orvane::Application_SDL(arguments);
}

void create_logger()
{
    // The LogManager owns the logger from here on.
    new Orvane::LoggerHTML(Orvane::format_string("%s%s/logs/", user_data_folder().c_str(), PRODUCT_FOLDER));
}

void game_initialize()
{
    Orvane::Application* application = Orvane::Application::instance;
    application->set_title(Orvane::format_string("Murkhollow (%s)", VERSION_LABEL));
    application->screenshots_folder =
        Orvane::format_string("%s%s/screenshots/", user_data_folder().c_str(), PRODUCT_FOLDER);
    if (Orvane::ResourceManager::instance && Orvane::OperativeSystem::instance)
        Orvane::ResourceManager::instance->set_root_folder(
            Orvane::OperativeSystem::instance->get_resource_path(RESOURCE_ROOT));

    // The null cloud: never available, so every save stays local.
    new CloudAPI();

    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    gfx->set_virtual_resolution(VIRTUAL_WIDTH, VIRTUAL_HEIGHT);

    ConfigManager* config = new ConfigManager();
    if (config->reload_config())
    {
        gfx->set_resolution(config->resolution.x, config->resolution.y, config->fullscreen);
    }
    else
    {
        // First start: the desktop's own size, full screen, kept in the settings until something writes them.
        Orvane::DisplayMode desktop;
        gfx->get_desktop_display_mode(desktop);
        gfx->set_resolution(desktop.width, desktop.height, true);
        config->resolution = Orvane::Vector2<int>(desktop.width, desktop.height);
        config->fullscreen = true;
    }
    new Profile();
}

void game_load_content()
{
    if (Orvane::ResourceManager::instance)
    {
        add_game_resource_folders(*Orvane::ResourceManager::instance);
    }
    if (Orvane::ScreenManager* screens = Orvane::ScreenManager::instance)
    {
        screens->add_screen(new CreateNewGameScreen());
        screens->add_screen(new GameScreen());
        // The rules' events reach the interface from the start, whichever screen a run's objects are made under.
        InterfaceRunEvents::install();
        screens->add_screen(new MainScreen());
        screens->add_screen(new SplashScreen());
        screens->add_screen(new IntroScreen());
        screens->add_screen(new DungeonSelectScreen());
        screens->add_screen(new PressStartButtonScreen());
        screens->add_screen(new ChooseLanguageScreen());
    }

    // The game's singletons, each setting its own instance pointer. Later ones look earlier ones up while they are
    // built: the database translates while it reads, the dungeon refers to its definitions, and the game sound
    // comes after both.
    new GlobalIniReader();
    new Localization();
    new AssetsCrafter();
    new Database();
    // The profile came before the database, so it could not read the ghosts, which name the database's abilities.
    if (Profile::instance != nullptr)
        Profile::instance->read_ghosts();
    new Dungeon();
    new GameSound();
    new QuestManager();
    // The pop-up shows what Achievements unlock; both overlays are drawn by the application over every screen.
    new Achievements();
    AchievementPopUp* pop_up = new AchievementPopUp();
    if (Orvane::Application::instance)
        Orvane::Application::instance->components.push_back(pop_up);
    new AccessingStorageIcon();
}

void game_start()
{
    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->set_clear_color(Orvane::Color(0, 0, 0, 255));
    if (!LeaderboardsAPI::instance)
        new LeaderboardsAPI_File();
    if (Orvane::ScreenManager::instance)
        Orvane::ScreenManager::instance->go_to_screen("SplashScreen");
}

void game_shutdown()
{
    // The screens before the services they use: the one shown writes what it holds (the main menu's sound and
    // controller settings) as it shuts down, which would reach no settings once they were deleted.
    if (Orvane::ScreenManager::instance)
        Orvane::ScreenManager::instance->clear_all();
    // The question boxes first: their texts and pictures come from the singletons deleted below.
    GameDialogBox::release_instance();
    LoadGameDialog::release_load_instance();

    delete QuestManager::instance;
    delete Profile::instance;
    delete Dungeon::instance;
    delete ConfigManager::instance;
    delete Database::instance;
    delete Localization::instance;
    delete GlobalIniReader::instance;
    delete AssetsCrafter::instance;
    delete GameSound::instance;
    if (Achievements::instance)
        Achievements::instance->save();
    delete Achievements::instance;
    // The file store saves what changed since its last write.
    delete LeaderboardsAPI::instance;
    delete CloudAPI::instance;
}

void install_game_hooks()
{
    Orvane::GameHooks& hooks = Orvane::GameHooks::installed;
    hooks.create_application = &create_application;
    hooks.create_logger = &create_logger;
    hooks.game_initialize = &game_initialize;
    hooks.game_load_content = &game_load_content;
    hooks.game_start = &game_start;
    hooks.game_shutdown = &game_shutdown;
}
} // namespace Murkhollow
