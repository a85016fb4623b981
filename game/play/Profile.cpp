#include "game/play/Profile.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "game/data/GameStatistics.h"
#include "game/data/SaveFolder.h"

namespace Murkhollow
{
Profile* Profile::instance = nullptr;

void Profile::count_in_run(int counter)
{
    if (instance != nullptr && instance->statistics != nullptr && counter >= 0 && counter < GAME_COUNTER_COUNT)
        instance->statistics->counters[counter] += 1.0f;
}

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

void Profile::delete_save()
{
    if (slot_name.empty())
        return;
    if (Orvane::OperativeSystem* system = Orvane::OperativeSystem::instance)
    {
        const std::string base = save_folder + "/" + slot_name;
        for (const char* extension : {".save", ".thumb"})
        {
            if (system->file_exists(base + extension))
                system->delete_file(base + extension);
        }
    }
    slot_name.clear();
}
} // namespace Murkhollow
