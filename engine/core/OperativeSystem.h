#pragma once
#include "engine/core/DisplayMode.h"
#include "engine/core/Reference.h"

#include <cstdint>
#include <list>
#include <string>

namespace Orvane
{
class ovFile;
class ovFileBrowser;
class ovImage;

enum PlatformType
{
    PlatformType_Windows = 0,
    PlatformType_iOS = 1,
    PlatformType_Mac = 2,
    PlatformType_Linux = 3,
    PlatformType_XboxOne = 5,
    PlatformType_WiiU = 7,
    PlatformType_PS4 = 8,
    PlatformType_PSVita = 9,
    PlatformType_None = 99,
};

// The engine's platform layer: platform identity, wall-clock time, the user's data folder, files and folders,
// image decoding and display modes. Every file access borrows an ovFile or ovFileBrowser from its pools
// (get_file, get_file_browser); the pools own those objects and delete them when this object goes away.
// The engine root creates the one instance first and deletes it next to last.
class OperativeSystem : public Reference
{
public:
    static OperativeSystem* instance;

    OperativeSystem();
    ~OperativeSystem() override;

    // Forgets a pooled object that someone released.
    void unlink(Reference* other) override;

    virtual PlatformType get_type() const;
    virtual std::string get_name() const; // "Linux", "Windows", ...; "Unknown" for any other platform value

    // A new RGBA image the caller owns; nullptr (and a log line) when the file cannot be decoded.
    virtual ovImage* load_image(const std::string& path) = 0;
    // Blocks until the window system has an event for the program (used while the window is inactive).
    virtual void wait_message() = 0;
    virtual int64_t get_time() = 0;                          // seconds since 1970-01-01 UTC
    virtual std::string get_time_string() = 0;               // local "%H:%M:%S"
    virtual std::string get_date_time_string() = 0;          // local "%Y/%m/%d %H:%M:%S"
    virtual bool file_exists(const std::string& path) = 0;   // true for folders too
    virtual bool folder_exists(const std::string& path) = 0; // true for files too
    // Creates every missing folder along the path; false (and a log line) at the first one that fails.
    virtual bool create_folder(const std::string& path) = 0;
    virtual bool rename_file(const std::string& from, const std::string& to) = 0;
    virtual bool delete_file(const std::string& path) = 0;
    // The per-user data folder, ending in "/"; "" (and a log line) when there is none.
    virtual std::string get_user_data_folder() = 0;
    virtual std::string get_resource_path(const std::string& path) = 0;
    virtual void list_display_modes(DisplayModeCollection& modes) = 0;
    virtual void get_desktop_display_mode(DisplayMode& mode) = 0;
    virtual ovFile* create_file() = 0;
    virtual ovFileBrowser* create_file_browser() = 0;
    // Milliseconds since the program's clock started.
    virtual uint32_t get_ticks() = 0;

    // Borrow a free pooled object, or a new one when all are borrowed.
    ovFile* get_file();
    ovFileBrowser* get_file_browser();

    const std::list<ovFile*>& get_file_pool() const { return file_pool; }
    const std::list<ovFileBrowser*>& get_browser_pool() const { return browser_pool; }

protected:
    std::list<ovFile*> file_pool;
    std::list<ovFileBrowser*> browser_pool;
    PlatformType platform = PlatformType_None;
};
} // namespace Orvane
