#pragma once
#include <cstdio>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport
{
// Makes a folder read-only for this thread while the object lives. Root ignores folder permissions, so when the
// tests run as root the thread also gives up the capability that lets it (it is kept in the permitted set and
// taken back afterwards). writable() tells whether it worked.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::string& path) : path(path)
    {
        ::chmod(path.c_str(), 0555);
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        if (::syscall(SYS_capget, &header, saved) == 0)
        {
            __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
            lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            dropped = ::syscall(SYS_capset, &header, lowered) == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        if (dropped)
            ::syscall(SYS_capset, &header, saved);
        ::chmod(path.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether a file can still be made in the folder (which would make the test meaningless).
    bool writable() const
    {
        std::string probe = path + "/.probe";
        FILE* file = std::fopen(probe.c_str(), "w");
        if (!file)
            return false;
        std::fclose(file);
        ::unlink(probe.c_str());
        return true;
    }

private:
    std::string path;
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
    bool dropped = false;
};
} // namespace TestSupport
