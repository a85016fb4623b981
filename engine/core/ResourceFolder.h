#pragma once
#include <string>

namespace Orvane
{
// A folder registered with the resource manager for one resource type. A relative folder is placed under the
// resource root the first time it is used and stays there, so a later change of the root does not move it.
class ResourceFolder
{
public:
    ResourceFolder(const std::string& folder, bool absolute) : folder(folder), absolute(absolute) {}

    // `root` is the manager's root at the time of the call; only the first call on a relative folder uses it.
    std::string get_path(const std::string& root);

    std::string folder; // as registered
    bool absolute = false;
    std::string resolved_path; // empty until first needed
};
} // namespace Orvane
