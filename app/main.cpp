#include "engine/core/Application.h"
#include "engine/core/OrvaneEngine.h"
#include "game/play/GameHooks.h"

#include <string>
#include <vector>

namespace
{
// The engine takes the command line as one text. The shell has already split argv, so the arguments are joined
// back, an argument holding blanks in double quotes so that it comes through whole.
std::string join_command_line(int argc, char** argv)
{
    std::string command_line;
    for (int i = 1; i < argc; ++i)
    {
        std::string argument = argv[i];
        if (!command_line.empty())
            command_line += ' ';
        if (argument.find(' ') != std::string::npos)
            command_line += '"' + argument + '"';
        else
            command_line += argument;
    }
    return command_line;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments = Orvane::OrvaneEngine::split_arguments(join_command_line(argc, argv));
    Murkhollow::install_game_hooks();
    Orvane::OrvaneEngine* engine = new Orvane::OrvaneEngine(arguments);
    bool failed = true;
    if (Orvane::Application::instance)
    {
        Orvane::Application::instance->run();
        failed = Orvane::Application::instance->has_failed_to_start();
    }
    engine->shut_down();
    // A program that could not open its window says so in its exit status, not only in the log.
    return failed ? 1 : 0;
}
