#pragma once
#include "engine/core/ovFileBrowser.h"

#include <dirent.h>

#include <string>

namespace Orvane
{
// ovFileBrowser over opendir/readdir, matching names with fnmatch.
class ovFileBrowser_POSIX : public ovFileBrowser
{
public:
    ovFileBrowser_POSIX();
    ~ovFileBrowser_POSIX() override;

    bool find_first(const std::string& pattern) override;
    bool find_next(std::string& name) override;
    bool is_directory() override;
    std::string get_name() override;
    bool is_hidden() override;

private:
    void close_search();
    bool advance(); // to the next matching entry; closes the search at the end

    DIR* directory = nullptr; // none while no search is open
    std::string folder;       // with its trailing separator, to query an entry's type
    std::string wildcard;
    std::string current; // the current entry's name
    bool current_is_directory = false;
};
} // namespace Orvane
