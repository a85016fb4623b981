#pragma once
#include "engine/core/Vector2.h"

#include <string>

namespace Murkhollow
{
// The user's settings, read from config.ini in the save folder. Created by the start-up hook before the display
// mode is chosen and deleted at shut-down; reached through ConfigManager::instance.
// So far it holds the display settings and the switches the engine reads; the rest of the settings file and
// its writing come with the option menus.
class ConfigManager
{
public:
    static ConfigManager* instance;

    ConfigManager();
    virtual ~ConfigManager();

    void set_defaults();
    // Defaults, then the save folder's config.ini; false (defaults kept) when the file is missing or unreadable.
    bool reload_config();
    // Reads and applies every known key of the file at path; false, changing nothing, when it does not load.
    bool read_config(const std::string& path);
    Orvane::Vector2<int> get_resolution() const { return resolution; }

    Orvane::Vector2<int> resolution{1280, 720};
    bool fullscreen = false;
    bool light_effects = true;
    // Copied into Application::pause_when_inactive whenever the settings are read.
    bool disable_in_background = true;
    float global_game_speed = 1.0f;
};
} // namespace Murkhollow
