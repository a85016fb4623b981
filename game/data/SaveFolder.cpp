/*
 * Finds the folder for the game's files through the platform layer and makes it when it is not
 * there yet.
 */
#include "game/data/SaveFolder.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"

namespace Murkhollow
{
std::string get_save_folder()
{
    Orvane::OperativeSystem* os = Orvane::OperativeSystem::instance;
    // Without a platform layer the answer is a relative path, and no folder is made.
    if (!os)
        return "Murkhollow";
    std::string folder = os->get_user_data_folder() + "Murkhollow";
    if (!os->folder_exists(folder) && !os->create_folder(folder))
    {
        Orvane::log_message(Orvane::LogLevel_Error, "Unable to create a new directory at " + folder +
                                                        " , make sure you have enough privileges");
    }
    return folder;
}
} // namespace Murkhollow
