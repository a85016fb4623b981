#pragma once
#include <string>

namespace Orvane
{
// A destination for log lines: the HTML log file and the developer console.
// A logger with owned_by_manager set is deleted by the LogManager when the
// manager itself goes away; one deleted earlier takes itself off the manager's
// list, so the manager never touches a dead logger.
class iLogger
{
public:
    bool owned_by_manager = true;

    virtual ~iLogger();
    virtual void write(int level, const std::string& text) = 0;
};
}
