#pragma once
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace FuzzSupport
{
// The platform layer and a log with no loggers, made once for the whole fuzzing process: loaders read through
// the platform's file pool and log what they refuse.
inline void start_platform()
{
    static Orvane::LogManager log;
    static Orvane::OperativeSystem_Linux os;
}

// The input as a file with a path, without touching the disk. Closed when the object goes away.
class MemoryFile
{
public:
    MemoryFile(const uint8_t* data, size_t size)
    {
        descriptor = memfd_create("fuzz_input", 0);
        size_t done = 0;
        while (descriptor >= 0 && done < size)
        {
            ssize_t written = ::write(descriptor, data + done, size - done);
            if (written <= 0)
                break;
            done += static_cast<size_t>(written);
        }
    }
    ~MemoryFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string path() const { return "/proc/self/fd/" + std::to_string(descriptor); }

private:
    int descriptor = -1;
};
} // namespace FuzzSupport
