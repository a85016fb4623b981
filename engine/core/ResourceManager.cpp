#include "engine/core/ResourceManager.h"
#include "engine/core/LogManager.h"

namespace Orvane
{
ResourceManager* ResourceManager::instance = nullptr;

ResourceManager::ResourceManager()
{
    instance = this;
}

ResourceManager::~ResourceManager()
{
    if (instance == this)
        instance = nullptr;
    clear_resources();
}

void ResourceManager::clear_resources()
{
    log_message(LogLevel_Info, "Cleared all Resources");
}
} // namespace Orvane
