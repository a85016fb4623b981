#include "engine/core/LoggerHTML.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ovFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Orvane
{
namespace
{
constexpr const char* LOG_FILE_NAME = "orvane_log.html";

const char* level_prefix(int level)
{
    switch (level)
    {
    case LogLevel_Error:
        return "<font color=\"#FF0000\">";
    case LogLevel_Info:
        return "<font color=\"#0088FF\">";
    case LogLevel_Highlight:
        return "<font color=\"#FFCC00\">";
    case LogLevel_Heading:
        return "<font color=\"#d06c00\">";
    default:
        return "<font color=\"#FFFF00\">";
    }
}
} // namespace

LoggerHTML::LoggerHTML(const std::string& folder)
{
    name = "LoggerHTML";
    owned_by_manager = true;
    path = folder.empty() ? std::string(LOG_FILE_NAME) : folder + LOG_FILE_NAME;

    OperativeSystem* os = OperativeSystem::instance;
    if (os != nullptr)
    {
        if (!folder.empty() && !os->folder_exists(folder))
            os->create_folder(folder);
        file = os->get_file();
        file->add_listener(this);
        add_listener(file);
    }

    // Opening for writing truncates: each run keeps only its own log.
    if (file != nullptr && file->open(path, FileMode_Write | FileMode_Text))
    {
        file->write_string("<html><head><title>Orvane Logger</title></head>\n");
        file->write_string("<body bgcolor=\"#333333\">\n");
        file->write_string("<font face=\"Kootenay\" color=\"#FFFFFF\">\n");
        file->write_string("Orvane Logger <br/>\n");
        file->write_string(format_string("Log started at: %s </font><br/><hr>", os->get_time_string().c_str()));
        file->close();
    }
    else
    {
        // No logger is registered yet at start-up, so the line below reaches nobody: whoever starts the game learns
        // on stderr why it runs without a log (a FIFO or a device at the path is refused, never waited on).
        if (file != nullptr)
        {
            const int reason = errno;
            const std::string why = reason == ENODEV ? "it is not a regular file"
                                                     : std::string("cannot write it: ") + std::strerror(reason);
            std::fprintf(stderr, "Orvane: running without a log file: %s: %s\n", path.c_str(), why.c_str());
        }
        log_message(LogLevel_Error, format_string("Unable to open file %s", path.c_str()));
    }

    if (LogManager::instance)
        LogManager::instance->add_logger(this);
}

LoggerHTML::~LoggerHTML()
{
    // The manager deletes us, but someone may delete a logger directly: never leave it registered.
    if (LogManager::instance)
        LogManager::instance->remove_logger(this);
    if (file != nullptr)
        file->return_to_pool();
}

void LoggerHTML::unlink(Reference* other)
{
    if (other == file)
        file = nullptr;
    Reference::unlink(other);
}

void LoggerHTML::write(int level, const std::string& text)
{
    if (file == nullptr || OperativeSystem::instance == nullptr)
        return;
    if (!file->open(path, FileMode_Append | FileMode_Text))
        return;
    // The text goes in as it is, markup and all: the log is read by its developers, not published.
    std::string time = OperativeSystem::instance->get_time_string();
    file->write_string(std::string(level_prefix(level)) + time + " - " + text + "</font><br />\n");
    file->close();
}
} // namespace Orvane
