#pragma once
// The shipped content database, a dungeon, a journal and a profile whose save folder is a fresh temporary folder:
// what the readers of saved games need. Made once per fuzzing process; the content is looked for in the working
// folder and the one above it (CTest runs from the source tree, tools/fuzz.sh from build-fuzz).
#include "FuzzSupport.h"
#include "engine/core/ResourceManager.h"
#include "game/data/Database.h"
#include "game/play/Profile.h"
#include "game/rules/QuestManager.h"
#include "game/world/Dungeon.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace FuzzSupport
{
struct ContentWorld
{
    ContentWorld()
    {
        for (const char* root : {"GameResources", "../GameResources"})
        {
            if (std::filesystem::exists(std::string(root) + "/database/hero.entity"))
            {
                resources.set_root_folder(std::filesystem::absolute(root).string());
                break;
            }
        }
        database.load_all();
        const std::string& folder = process_temp_folder("murkhollow-fuzz");
        if (!folder.empty())
            setenv("XDG_DATA_HOME", folder.c_str(), 1);
        profile = std::make_unique<Murkhollow::Profile>();
    }

    Orvane::ResourceManager resources;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    Murkhollow::Dungeon dungeon;
    Murkhollow::QuestManager journal;
    std::unique_ptr<Murkhollow::Profile> profile;
};

inline ContentWorld& content_world()
{
    static ContentWorld* world = new ContentWorld();
    return *world;
}
} // namespace FuzzSupport
