#include "game/play/Profile.h"
#include "engine/core/LogManager.h"
#include "game/data/GameStatistics.h"
#include "game/data/SaveFolder.h"

namespace Murkhollow
{
Profile* Profile::instance = nullptr;

Profile::Profile()
{
    instance = this;
    statistics = new GameStatistics();
    save_folder = get_save_folder();
    Orvane::log_message(Orvane::LogLevel_Info, "Using " + save_folder + " as SaveGame path");
}

Profile::~Profile()
{
    for (GhostData* ghost : ghosts)
        delete ghost;
    delete statistics;
    if (instance == this)
        instance = nullptr;
}

GhostData* Profile::take_ghost(bool remove)
{
    if (ghosts.empty())
        return nullptr;
    GhostData* newest = ghosts.back();
    if (remove)
        ghosts.pop_back();
    return newest;
}
} // namespace Murkhollow
