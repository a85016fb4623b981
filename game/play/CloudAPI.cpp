/*
 * Stands in for remote storage by refusing transfers and listing no files; `available` starts
 * false, so available_instance gives null until the flag is set or a subclass overrides
 * is_available.
 */
#include "game/play/CloudAPI.h"

namespace Murkhollow
{
CloudAPI* CloudAPI::instance = nullptr;

CloudAPI::CloudAPI()
{
    instance = this;
}

CloudAPI::~CloudAPI()
{
    if (instance == this)
        instance = nullptr;
}

CloudAPI* CloudAPI::available_instance()
{
    return instance != nullptr && instance->is_available() ? instance : nullptr;
}

bool CloudAPI::is_available() const
{
    return available;
}

bool CloudAPI::upload(const std::string&, std::int32_t, const std::string&)
{
    return false;
}

bool CloudAPI::download(const std::string&, const std::string&, const DownloadDone&)
{
    return false;
}

void CloudAPI::remove(const std::string&)
{
}

void CloudAPI::list_files(const FilesListed& listed)
{
    // Runs before list_files returns, so the caller must be ready for the answer beforehand.
    listed(std::vector<CloudFile>());
}

void CloudAPI::set_user(Orvane::Reference* value)
{
    user = value;
}
} // namespace Murkhollow
