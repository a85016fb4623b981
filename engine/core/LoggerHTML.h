#pragma once
#include "engine/core/Reference.h"
#include "engine/core/iLogger.h"

#include <string>

namespace Orvane
{
class ovFile;

// The HTML log file. Registers itself with the LogManager on construction, which owns and deletes it. Each line
// opens, appends to and closes the file, so the log is complete on disk even when the program dies abruptly.
// The file object is borrowed from the operating system's pool; if the pool releases it first, the logger
// forgets it and later lines are dropped.
class LoggerHTML : public iLogger, public Reference
{
public:
    // `folder` ends in a separator ("" for the working folder); it is created when missing.
    explicit LoggerHTML(const std::string& folder);
    ~LoggerHTML() override;

    void unlink(Reference* other) override;
    void write(int level, const std::string& text) override;

    const std::string& get_path() const { return path; }

private:
    std::string path;
    ovFile* file = nullptr;
};
} // namespace Orvane
