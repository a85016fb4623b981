#pragma once
#include <string>
#include <vector>

namespace Orvane
{
class Application;
class ResourceManager;
}

namespace Murkhollow
{
// The game's start-up and shut-down hooks, called by the engine at fixed moments (install_game_hooks hands them
// to it). Their order matters: later singletons find earlier ones through their instance pointers.
Orvane::Application* create_application(const std::vector<std::string>& arguments);
// The HTML log in the user folder's Murkhollow/logs/.
void create_logger();
// Title, folders, settings, and the display mode, which creates the window and the OpenGL context.
void game_initialize();
void game_load_content();
// Black clear colour; the splash screen becomes current (it is entered when the main loop starts).
void game_start();
void game_shutdown();

// Installs the six hooks above into the engine's hook table; call before creating the engine root.
void install_game_hooks();

// The folders of the resource root searched for each resource type, in search order. The content checker
// reads the same table, so that it finds files exactly where the game will.
struct ResourceFolders
{
    int type;
    std::vector<const char*> folders;
};
const std::vector<ResourceFolders>& game_resource_folders();
void add_game_resource_folders(Orvane::ResourceManager& resources);
} // namespace Murkhollow
