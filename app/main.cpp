#include "engine/core/Application.h"
#include "engine/core/OrvaneEngine.h"
#include "engine/core/StringTokenizer.h"
#include "game/play/GameHooks.h"

#include <string>
#include <vector>

namespace
{
// The engine takes the command line as one text split at blanks only, with double quotes keeping blanks
// inside an argument; argv has already been split by the shell, so it is joined back first, quoting
// arguments that hold blanks so that they come through whole.
std::vector<std::string> split_arguments(int argc, char** argv)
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
    Orvane::StringTokenizer tokenizer;
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter(' ');
    tokenizer.tokenize(command_line, 0);
    return tokenizer.get_tokens();
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments = split_arguments(argc, argv);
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
