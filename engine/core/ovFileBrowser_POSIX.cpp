/*
 * Lists the entries of a folder that match a wildcard. find_first splits the pattern, opens the
 * folder and steps to the first match; find_next takes the same step through advance, which skips
 * names that do not match. The step leaves the entry's name and kind in shared fields that the
 * queries read, and the search closes itself at the end.
 */
#include "engine/core/ovFileBrowser_POSIX.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace Orvane
{
ovFileBrowser_POSIX::ovFileBrowser_POSIX()
{
    name = "ovFileBrowser_POSIX";
}

ovFileBrowser_POSIX::~ovFileBrowser_POSIX()
{
    close_search();
}

void ovFileBrowser_POSIX::close_search()
{
    if (directory != nullptr)
        closedir(directory);
    directory = nullptr;
    current.clear();
    current_is_directory = false;
}

bool ovFileBrowser_POSIX::find_first(const std::string& pattern)
{
    close_search();
    size_t cut = pattern.find_last_of("/\\");
    if (cut == std::string::npos)
    {
        folder = "";
        wildcard = pattern;
    }
    else
    {
        // The separator stays on, so that folder + current is a usable path: "saves\*.save" gives
        // "saves/" and "*.save".
        folder = pattern.substr(0, cut + 1);
        wildcard = pattern.substr(cut + 1);
        for (char& c : folder)
        {
            if (c == '\\')
                c = '/';
        }
    }
    // Callers write Windows wildcards: "*.*" means every entry there, with or without a dot.
    if (wildcard.empty() || wildcard == "*.*")
        wildcard = "*";
    directory = opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr)
        return false;
    return advance();
}

bool ovFileBrowser_POSIX::advance()
{
    while (directory != nullptr)
    {
        dirent* entry = readdir(directory);
        if (entry == nullptr)
        {
            // Closing also clears the current entry, so get_name then gives "" and later steps
            // return false.
            close_search();
            return false;
        }
        // fnmatch returns 0 on a match. With no flags set, * also takes names with a leading dot,
        // so "." and ".." come through.
        if (fnmatch(wildcard.c_str(), entry->d_name, 0) != 0)
            continue;
        current = entry->d_name;
        if (entry->d_type == DT_DIR)
            current_is_directory = true;
        else if (entry->d_type != DT_UNKNOWN)
            current_is_directory = false;
        else
        {
            // Some file systems leave the type out of the listing.
            struct stat status;
            current_is_directory = stat((folder + current).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        return true;
    }
    return false;
}

bool ovFileBrowser_POSIX::find_next(std::string& name_out)
{
    if (!advance())
        return false;
    name_out = current;
    return true;
}

bool ovFileBrowser_POSIX::is_directory()
{
    return directory != nullptr && current_is_directory;
}

std::string ovFileBrowser_POSIX::get_name()
{
    return directory != nullptr ? current : std::string();
}

bool ovFileBrowser_POSIX::is_hidden()
{
    if (directory == nullptr || current.empty())
        return false;
    return current[0] == '.' && current != "." && current != "..";
}
} // namespace Orvane
