#include "engine/core/LogManager.h"
#include "engine/core/iLogger.h"

#include <algorithm>

namespace Orvane
{
LogManager* LogManager::instance = nullptr;

LogManager::LogManager()
{
    instance = this;
}

LogManager::~LogManager()
{
    // Take the list first: a logger's destructor may still log, and must not
    // reach a logger that is already gone.
    std::vector<iLogger*> owned;
    owned.swap(loggers);
    for (iLogger* logger : owned)
    {
        if (logger->owned_by_manager)
            delete logger;
    }
    if (instance == this)
        instance = nullptr;
}

void LogManager::add_logger(iLogger* logger)
{
    if (std::find(loggers.begin(), loggers.end(), logger) == loggers.end())
        loggers.push_back(logger);
}

void LogManager::remove_logger(iLogger* logger)
{
    auto found = std::find(loggers.begin(), loggers.end(), logger);
    if (found != loggers.end())
        loggers.erase(found);
}

void LogManager::log(int level, const std::string& text)
{
    // A logger may remove itself (the console closing) while lines go out: walk by index, and step on only
    // when the logger just written still sits at that index, so the one that moved up is not skipped.
    for (size_t i = 0; i < loggers.size();)
    {
        iLogger* logger = loggers[i];
        logger->write(level, text);
        if (i < loggers.size() && loggers[i] == logger)
            ++i;
    }
}

void log_message(int level, const std::string& text)
{
    if (LogManager::instance)
        LogManager::instance->log(level, text);
}

bool log_listened()
{
    return LogManager::instance != nullptr && !LogManager::instance->get_loggers().empty();
}

iLogger::~iLogger()
{
    if (LogManager::instance)
        LogManager::instance->remove_logger(this);
}
} // namespace Orvane
