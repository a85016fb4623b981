#include "engine/core/ScreenManager.h"
#include "engine/core/Screen.h"
#include "engine/core/StringUtils.h"
#include "game/play/CloudAPI.h"
#include "game/play/Profile.h"
#include "game/screens/MainScreen.h"

// The profile's side of the cloud protocol: what it fetches when the cloud lists its files.

namespace Murkhollow
{
namespace
{
bool is_save_file(const std::string& name)
{
    // The name becomes a path in the save folder: one that would lead out of it is not fetched.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
        return false;
    const std::string extension = Orvane::file_extension(name);
    return extension == "save" || extension == "thumb";
}
} // namespace

void Profile::on_cloud_files_listed(const std::vector<CloudFile>& files)
{
    pending_downloads = 0;
    for (const CloudFile& file : files)
    {
        if (is_save_file(file.name))
            ++pending_downloads;
    }
    CloudAPI* cloud = CloudAPI::instance;
    if (cloud == nullptr)
        return;
    for (const CloudFile& file : files)
    {
        if (!is_save_file(file.name))
            continue;
        // A download refused at once never reports: it counts as ended, or the slots would never be scanned.
        if (!cloud->download(file.name, save_folder + "/" + file.name,
                             CloudAPI::DownloadDone(this, &Profile::on_cloud_file_downloaded)))
            on_cloud_file_downloaded(false, file.name);
    }
}

void Profile::on_cloud_file_downloaded(bool, const std::string&)
{
    --pending_downloads;
    if (pending_downloads > 0)
        return;
    pending_downloads = 0;
    scan_save_slots();
    Orvane::ScreenManager* screens = Orvane::ScreenManager::instance;
    Orvane::Screen* current = screens != nullptr ? screens->get_current() : nullptr;
    if (current != nullptr && current->get_name() == "MainScreen" && MainScreen::instance != nullptr)
        MainScreen::instance->request_page(MainMenuPage_Main);
}
} // namespace Murkhollow
