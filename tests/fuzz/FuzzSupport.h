#pragma once
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

// A fresh folder under /tmp named after `prefix`, removed with everything in it when the process exits: a fuzzing
// run starts thousands of processes (forks, merges, replays) and none may leave its folder behind. Only the first
// call of a process makes one; later calls give the same folder.
inline const std::string& process_temp_folder(const char* prefix)
{
    // On the heap and never freed: the exit handler runs after static strings have gone.
    static const std::string* folder = [prefix]
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        const std::string* made = new std::string(mkdtemp(pattern.data()) != nullptr ? pattern : "");
        std::atexit(
            []
            {
                std::error_code ignored;
                if (!folder->empty())
                    std::filesystem::remove_all(*folder, ignored);
            });
        return made;
    }();
    return *folder;
}
} // namespace FuzzSupport
