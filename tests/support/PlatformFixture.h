#pragma once
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/iLogger.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TestSupport
{
// Keeps every logged line as "level:text".
class RecordingLogger : public Orvane::iLogger
{
public:
    RecordingLogger() { owned_by_manager = false; }
    void write(int level, const std::string& text) override { lines.push_back(std::to_string(level) + ":" + text); }
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    std::vector<std::string> lines;
};

// A log manager with a recording logger, the Linux platform layer and a temporary folder for files.
class PlatformFixture : public testing::Test
{
protected:
    PlatformFixture() { log.add_logger(&logger); }

    RecordingLogger logger; // outlives the manager, which looks at it when it goes
    Orvane::LogManager log;
    Orvane::OperativeSystem_Linux os;
    TempFolder temp;
};
} // namespace TestSupport
