#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace TestSupport
{
// A fresh folder under /tmp, removed with everything in it when the object goes away. path() ends in "/".
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/murkhollow-tmp-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            folder = std::string(pattern) + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return folder; }
    std::string operator/(const std::string& name) const { return folder + name; }

private:
    std::string folder;
};
} // namespace TestSupport
