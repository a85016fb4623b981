#pragma once
#include "engine/core/Reference.h"
#include "game/play/CloudAPI.h"

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport
{
// A cloud interface that writes down every call it gets, in order, as text:
//   "set_user <name>" ("set_user none" for null), "list_files", "upload <local path> <flags> <remote name>",
//   "download <remote name> -> <local path>", "remove <name>".
// It is available unless told otherwise, answers a listing with `files` at once and keeps each download until
// finish_downloads, which copies the file of that name from `remote_folder` (when there is one) to the local path
// and then reports it done.
class RecordingCloud : public Murkhollow::CloudAPI
{
public:
    RecordingCloud() { available = true; }

    bool upload(const std::string& local_path, std::int32_t flags, const std::string& remote_name) override
    {
        calls.push_back("upload " + local_path + " " + std::to_string(flags) + " " + remote_name);
        return true;
    }
    bool download(const std::string& remote_name, const std::string& local_path, const DownloadDone& done) override
    {
        calls.push_back("download " + remote_name + " -> " + local_path);
        pending.push_back(Pending{remote_name, local_path, done});
        return true;
    }
    void remove(const std::string& remote_name) override { calls.push_back("remove " + remote_name); }
    void list_files(const FilesListed& listed) override
    {
        calls.push_back("list_files");
        listed(files);
    }
    void set_user(Orvane::Reference* value) override
    {
        calls.push_back("set_user " + (value != nullptr ? value->name : std::string("none")));
        CloudAPI::set_user(value);
    }

    // Ends the downloads asked for so far, oldest first; those asked for meanwhile wait for the next call.
    void finish_downloads()
    {
        std::vector<Pending> ending;
        ending.swap(pending);
        for (const Pending& download : ending)
        {
            bool copied = false;
            if (!remote_folder.empty())
            {
                std::error_code error;
                copied = std::filesystem::copy_file(remote_folder + "/" + download.remote_name, download.local_path,
                                                    std::filesystem::copy_options::overwrite_existing, error);
            }
            download.done(copied, download.local_path);
        }
    }

    struct Pending
    {
        std::string remote_name;
        std::string local_path;
        DownloadDone done;
    };
    std::vector<std::string> calls;
    std::vector<Murkhollow::CloudFile> files;
    std::vector<Pending> pending;
    // Where the remote files lie; "" for a remote without files.
    std::string remote_folder;
};
} // namespace TestSupport
