#pragma once
#include <string>

namespace Orvane
{
// Finds, loads and caches every file-backed resource by type and name, and frees them all at shut-down.
// So far it holds the resource root that the game sets at start-up; the caches and loaders come with the
// resource classes.
class ResourceManager
{
public:
    static ResourceManager* instance;

    ResourceManager();
    virtual ~ResourceManager();

    void set_root_folder(const std::string& path) { root_folder = path; }
    std::string get_root_folder() const { return root_folder; }
    // Frees every loaded resource.
    void clear_resources();

private:
    std::string root_folder = "GameResources";
};
} // namespace Orvane
