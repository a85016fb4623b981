#pragma once
#include "engine/core/GameTime.h"

#include <string>
#include <vector>

namespace Orvane
{
// The engine root: creates every engine service in a fixed order at start-up, asks the game for its application
// and logger through the installed GameHooks, and deletes the services in a fixed order after the main loop.
// Each service keeps its own static instance pointer; the root keeps none. Create it with new: shut_down deletes
// the root itself.
class OrvaneEngine
{
public:
    static OrvaneEngine* instance;

    // Runs the whole start-up, ending with Application::initialize.
    explicit OrvaneEngine(const std::vector<std::string>& arguments);
    // Shuts the services down if shut_down has not run yet; clears instance.
    virtual ~OrvaneEngine();

    // The command line (without the program's name) as the argument list: split at blanks only, runs of blanks
    // giving no empty argument, and double quotes keeping the blanks of an argument (they are dropped).
    static std::vector<std::string> split_arguments(const std::string& command_line);

    void start_up(const std::vector<std::string>& arguments);
    // Application::shutdown, then every service in reverse order of need, then `delete this`.
    void shut_down();

    // The engine time of the current frame, written by Application::update at the start of every update.
    GameTime time;
    float version = 2.0f;
    bool shut_down_done = false;

private:
    void shut_down_services();
};
} // namespace Orvane
