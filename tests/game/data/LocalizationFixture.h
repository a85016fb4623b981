#pragma once
// A localization over a small resource root of the test's own, whose language files the test writes.
#include "engine/core/ResourceManager.h"
#include "game/data/Localization.h"
#include "support/PlatformFixture.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport
{
class LocalizationFixture : public PlatformFixture
{
protected:
    // Writes <root>/database/lang/<name>.lang with the given body.
    void write_language(const std::string& name, const std::string& body)
    {
        std::filesystem::create_directories(temp / "database/lang");
        std::ofstream(temp / ("database/lang/" + name + ".lang")) << body;
    }

    Orvane::ResourceManager resources;
    // The root is the temporary folder before the localization starts, so that the language files of the working
    // folder's GameResources are not the ones it finds.
    bool rooted = (resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1)), true);
    Murkhollow::Localization localization;
};
} // namespace TestSupport
