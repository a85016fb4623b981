#pragma once
#include "engine/core/Callback.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane
{
class Reference;
}

namespace Murkhollow
{
// One entry of a remote file list.
struct CloudFile
{
    std::string name; // the remote file name
    std::int32_t size = 0;
    std::int32_t time = 0;
};

// Where the save files could be mirrored to a remote storage for the bound user. This build ships the null
// interface: never available, so every caller takes its local path; the callers still keep the protocol (what
// they upload, remove, list and download) so that a real service can stand in its place:
//   the profile's save_game uploads "<slot>.save", then "<slot>.thumb"; delete_save removes both remote names;
//   write_ghosts uploads "ghosts.sav", or removes it (by its local path) once no ghost is left;
//   the achievements upload "stats.sav" when saved and download it when loaded, reading it when that ends;
//   a new profile and every bound user list the remote files, whose saves and previews are then downloaded.
// Every call but set_user is made only while the interface is available (CloudAPI::available_instance).
// Created by the start-up hook, deleted by the shut-down hook, reached through CloudAPI::instance.
class CloudAPI
{
public:
    using DownloadDone = cb::Callback2<void, bool, const std::string&>;
    using FilesListed = cb::Callback1<void, const std::vector<CloudFile>&>;

    static CloudAPI* instance;
    // What upload is told of a file: a save, its preview or the ghosts; the achievements. Their meaning is the
    // service's.
    static constexpr std::int32_t UPLOAD_SAVE_FILE = 17;
    static constexpr std::int32_t UPLOAD_STATS_FILE = 18;

    // The interface when it exists and is available; null otherwise, and then the caller keeps to its own files.
    static CloudAPI* available_instance();

    CloudAPI();
    virtual ~CloudAPI();
    CloudAPI(const CloudAPI&) = delete;
    CloudAPI& operator=(const CloudAPI&) = delete;

    virtual bool is_available() const;
    // False: nothing is sent.
    virtual bool upload(const std::string& local_path, std::int32_t flags, const std::string& remote_name);
    // False, and `done` is never called.
    virtual bool download(const std::string& remote_name, const std::string& local_path, const DownloadDone& done);
    virtual void remove(const std::string& remote_name);
    // Calls `listed` at once with an empty list.
    virtual void list_files(const FilesListed& listed);
    // Not owned.
    virtual void set_user(Orvane::Reference* value);

    bool available = false;
    Orvane::Reference* user = nullptr;
};
} // namespace Murkhollow
