#include "engine/core/ovConsole.h"
#include "engine/core/LogManager.h"

namespace Orvane
{
ovConsole* ovConsole::instance = nullptr;

ovConsole::ovConsole()
{
    if (instance)
        log_message(LogLevel_Error, "ovConsole object already created");
    instance = this;
    name = "ovConsole";
    // The engine root releases the console before the log manager goes away; the manager must never delete it.
    owned_by_manager = false;
    lines.reserve(2048);
    lines.push_back({"Orvane Console", LogLevel_Info});
    lines.push_back({"type help for commands. Use tab to auto-complete commands.", LogLevel_Info});
    screen_bound = false;
    set_enabled(true);
}

ovConsole::~ovConsole()
{
    if (LogManager::instance)
        LogManager::instance->remove_logger(this);
    if (instance == this)
        instance = nullptr;
}

void ovConsole::set_open(bool value)
{
    if (disabled)
        return;
    if (!has_font)
    {
        open = false;
        log_message(LogLevel_Error, "Could not find console font console.xml|console.ttf");
        return;
    }
    open = value;
    if (!LogManager::instance)
        return;
    if (open)
        LogManager::instance->add_logger(this);
    else
        LogManager::instance->remove_logger(this);
}

void ovConsole::write(int level, const std::string& text)
{
    lines.push_back({text, level});
}

void ovConsole::update(float&)
{
}

void ovConsole::draw(bool)
{
}

void ovConsole::process_keys()
{
}

void ovConsole::scroll_keys()
{
}
} // namespace Orvane
