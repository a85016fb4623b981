#pragma once
#include "engine/core/OperativeSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvane
{
// The longest side of an image the engine decodes, whatever the GPU could hold.
inline constexpr int MAX_IMAGE_SIDE = 16384;

// Decodes a PNG or JPEG file held in memory into a new RGBA image the caller owns. Other formats, a header
// claiming more than `max_side` pixels a side and pixels that cannot be stored give null and the reason.
ovImage* decode_image(const uint8_t* data, size_t size, int max_side, std::string& reason);

// The platform layer on Linux: POSIX files and folders, XDG user data folder, SDL for events, ticks and
// display modes, stb_image for decoding.
class OperativeSystem_Linux : public OperativeSystem
{
public:
    OperativeSystem_Linux();
    ~OperativeSystem_Linux() override;

    // Through decode_image, refusing more than the device's largest texture (when a device exists) or
    // MAX_IMAGE_SIDE a side; a failure logs "Can't load image at ..." and then the reason.
    ovImage* load_image(const std::string& path) override;
    void wait_message() override;
    int64_t get_time() override;
    std::string get_time_string() override;
    std::string get_date_time_string() override;
    bool file_exists(const std::string& path) override;
    bool folder_exists(const std::string& path) override;
    bool create_folder(const std::string& path) override;
    bool rename_file(const std::string& from, const std::string& to) override;
    bool delete_file(const std::string& path) override;
    // $XDG_DATA_HOME/ when set to an absolute path, else $HOME/.local/share/.
    std::string get_user_data_folder() override;
    // The path as given when it exists from the working folder, else the same path beside the executable.
    std::string get_resource_path(const std::string& path) override;
    void list_display_modes(DisplayModeCollection& modes) override;
    void get_desktop_display_mode(DisplayMode& mode) override;
    ovFile* create_file() override;
    ovFileBrowser* create_file_browser() override;
    uint32_t get_ticks() override;
};
} // namespace Orvane
