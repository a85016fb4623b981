/*
 * Lends files and file browsers from two pools that grow on demand, and names the platform. The
 * platform subclass supplies the concrete objects through create_file and create_file_browser. The
 * system and each pooled object listen to each other, so an object released elsewhere is dropped
 * from its pool through unlink, and the destructor has to undo both links before releasing what is
 * left.
 */
#include "engine/core/OperativeSystem.h"
#include "engine/core/ovFile.h"
#include "engine/core/ovFileBrowser.h"

#include <algorithm>

namespace Orvane
{
OperativeSystem* OperativeSystem::instance = nullptr;

OperativeSystem::OperativeSystem()
{
    name = "OperativeSystem";
    instance = this;
}

OperativeSystem::~OperativeSystem()
{
    // Each pooled object first stops listening to us and we to it, so its release tells only its other
    // listeners (a logger holding the file) and never calls back into this half-destroyed object.
    for (ovFile* file : file_pool)
    {
        file->unlink(this);
        // The qualified call skips the override, which would erase this entry from file_pool and
        // invalidate the running loop.
        Reference::unlink(file);
        file->release();
    }
    for (ovFileBrowser* browser : browser_pool)
    {
        browser->unlink(this);
        Reference::unlink(browser);
        browser->release();
    }
    file_pool.clear();
    browser_pool.clear();
    if (instance == this)
        instance = nullptr;
}

void OperativeSystem::unlink(Reference* other)
{
    // A reference found in neither pool is fine: nothing is erased and only the base class link is
    // removed.
    auto file = std::find(file_pool.begin(), file_pool.end(), other);
    if (file != file_pool.end())
        file_pool.erase(file);
    auto browser = std::find(browser_pool.begin(), browser_pool.end(), other);
    if (browser != browser_pool.end())
        browser_pool.erase(browser);
    Reference::unlink(other);
}

PlatformType OperativeSystem::get_type() const
{
    return platform;
}

std::string OperativeSystem::get_name() const
{
    switch (platform)
    {
    case PlatformType_Windows:
        return "Windows";
    case PlatformType_iOS:
        return "iOS";
    case PlatformType_Mac:
        return "Mac";
    case PlatformType_Linux:
        return "Linux";
    case PlatformType_XboxOne:
        return "Xbox One";
    case PlatformType_WiiU:
        return "Wii U";
    case PlatformType_PS4:
        return "PS4";
    case PlatformType_PSVita:
        return "PSVita";
    default:
        return "Unknown";
    }
}

ovFile* OperativeSystem::get_file()
{
    for (ovFile* file : file_pool)
    {
        // A reused file keeps the links made when it was created, so only the flag changes.
        // Clearing it here stops the next call from lending the same file twice.
        if (file->free)
        {
            file->free = false;
            return file;
        }
    }
    ovFile* file = create_file();
    file_pool.push_back(file);
    // Both directions are needed: the destructor unlinks each side separately.
    add_listener(file);
    file->add_listener(this);
    file->free = false;
    return file;
}

ovFileBrowser* OperativeSystem::get_file_browser()
{
    for (ovFileBrowser* browser : browser_pool)
    {
        if (browser->free)
        {
            browser->free = false;
            return browser;
        }
    }
    ovFileBrowser* browser = create_file_browser();
    browser_pool.push_back(browser);
    add_listener(browser);
    browser->add_listener(this);
    browser->free = false;
    return browser;
}
} // namespace Orvane
