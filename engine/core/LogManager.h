#pragma once
#include <string>
#include <vector>

namespace Orvane
{
class iLogger;

// Levels handed to log_message with every line.
enum LogLevel
{
    LogLevel_Error = 0,
    LogLevel_Warning = 1,
    LogLevel_Info = 2,
    LogLevel_Highlight = 3,
    LogLevel_Heading = 4,
};

// Hands every logged line to the registered loggers, in registration order.
// Deletes the loggers marked owned_by_manager when it is deleted.
class LogManager
{
public:
    static LogManager* instance;

    LogManager();
    virtual ~LogManager();

    void add_logger(iLogger* logger);    // ignored when already registered
    void remove_logger(iLogger* logger); // first occurrence; nothing when absent
    void log(int level, const std::string& text);

    const std::vector<iLogger*>& get_loggers() const { return loggers; }

private:
    std::vector<iLogger*> loggers;
};

// Sends a line to every logger; dropped when no LogManager exists.
void log_message(int level, const std::string& text);
// Whether a line given to log_message now would reach a logger: code that formats many lines in a hot path asks
// first, so that nothing is formatted for nobody.
bool log_listened();
} // namespace Orvane
