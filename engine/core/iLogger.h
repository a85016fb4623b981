#pragma once
#include <string>

namespace Orvane
{
// A destination for log lines: the HTML log file and the developer console.
// A logger with owned_by_manager set is deleted by the LogManager when the
// manager itself goes away.
class iLogger
{
public:
    bool owned_by_manager = true;

    virtual ~iLogger() = default;
    virtual void write(int level, const std::string& text) = 0;
};
}
