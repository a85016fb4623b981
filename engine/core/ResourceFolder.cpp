/*
 * Resolves a folder to its path, caching the result only for relative ones.
 */
#include "engine/core/ResourceFolder.h"

namespace Orvane
{
std::string ResourceFolder::get_path(const std::string& root)
{
    if (absolute)
        return folder;
    // An empty root adds no leading slash, which would make the path absolute.
    if (resolved_path.empty())
        resolved_path = root.empty() ? folder : root + "/" + folder;
    return resolved_path;
}
} // namespace Orvane
