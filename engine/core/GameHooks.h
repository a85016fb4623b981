#pragma once
#include <string>
#include <vector>

namespace Orvane
{
class Application;

// The game's start-up and shut-down hooks. The engine sits below the game and cannot name the game's functions,
// so the program entry installs them here before it creates the engine root. A hook left empty is skipped,
// which lets tests run the engine's start-up and main loop with hooks of their own.
struct GameHooks
{
    // Returns the application, owned by the engine root from then on.
    Application* (*create_application)(const std::vector<std::string>& arguments) = nullptr;
    // Opens the log file and registers it with the LogManager.
    void (*create_logger)() = nullptr;
    // Called by Application::initialize, in this order, once SDL has started.
    void (*game_initialize)() = nullptr;
    void (*game_load_content)() = nullptr;
    void (*game_start)() = nullptr;
    // Called by Application::shutdown after the overlay components were released.
    void (*game_shutdown)() = nullptr;

    static GameHooks installed;
};
} // namespace Orvane
