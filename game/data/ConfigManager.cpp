#include "game/data/ConfigManager.h"
#include "engine/core/Application.h"
#include "engine/core/INI_Reader.h"
#include "game/data/SaveFolder.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
// Keys of config.ini, read as "Global:<key>".
constexpr const char* KEY_WIDTH = "Global:width";
constexpr const char* KEY_HEIGHT = "Global:height";
constexpr const char* KEY_FULLSCREEN = "Global:fullscreen";
constexpr const char* KEY_LIGHT_EFFECTS = "Global:light_effects";
constexpr const char* KEY_DISABLE_IN_BACKGROUND = "Global:disable_in_background";
constexpr const char* KEY_GLOBAL_GAME_SPEED = "Global:global_game_speed";
constexpr const char* CONFIG_FILE_NAME = "config.ini";
} // namespace

ConfigManager* ConfigManager::instance = nullptr;

ConfigManager::ConfigManager()
{
    instance = this;
    set_defaults();
}

ConfigManager::~ConfigManager()
{
    if (instance == this)
        instance = nullptr;
}

void ConfigManager::set_defaults()
{
    resolution = Orvane::Vector2<int>(1280, 720);
    fullscreen = false;
    light_effects = true;
    disable_in_background = true;
    global_game_speed = 1.0f;
}

bool ConfigManager::reload_config()
{
    set_defaults();
    return read_config(get_save_folder() + "/" + CONFIG_FILE_NAME);
}

bool ConfigManager::read_config(const std::string& path)
{
    Orvane::INI_Reader reader;
    if (!reader.load(path))
        return false;
    resolution.x = std::max(800, reader.get_int(KEY_WIDTH, 0));
    resolution.y = std::max(600, reader.get_int(KEY_HEIGHT, 0));
    fullscreen = reader.get_bool(KEY_FULLSCREEN, false);
    light_effects = reader.get_bool(KEY_LIGHT_EFFECTS, true);
    disable_in_background = reader.get_bool(KEY_DISABLE_IN_BACKGROUND, true);
    global_game_speed = std::clamp(static_cast<float>(reader.get_double(KEY_GLOBAL_GAME_SPEED, 1.0)), 1.0f, 2.0f);
    if (Orvane::Application::instance)
        Orvane::Application::instance->pause_when_inactive = disable_in_background;
    return true;
}
} // namespace Murkhollow
