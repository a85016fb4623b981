#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringTokenizer.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ovFileBrowser_POSIX.h"
#include "engine/core/ovFile_STL.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/ovImage.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace Orvane
{
OperativeSystem_Linux::OperativeSystem_Linux()
{
    name = "OperativeSystem_Linux";
    platform = PlatformType_Linux;
}

OperativeSystem_Linux::~OperativeSystem_Linux() = default;

namespace
{
// The formats the content uses. Anything else stb_image would try (PPM, TGA, PSD, HDR, GIF, BMP, PIC) is refused
// before decoding: their decoders are where hostile files have done harm.
bool is_png_or_jpeg(const uint8_t* data, size_t size)
{
    static const uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const uint8_t JPEG[3] = {0xFF, 0xD8, 0xFF};
    return (size >= sizeof(PNG) && std::memcmp(data, PNG, sizeof(PNG)) == 0) ||
           (size >= sizeof(JPEG) && std::memcmp(data, JPEG, sizeof(JPEG)) == 0);
}

// Every chunk of a PNG lies inside the file. stb_image sizes its buffer from a chunk's stated length before
// reading it, so one lying length costs gigabytes of memory and seconds of time before the read fails.
bool png_chunks_fit(const uint8_t* data, size_t size)
{
    size_t offset = 8;
    while (offset + 8 <= size)
    {
        const uint32_t length = uint32_t(data[offset]) << 24 | uint32_t(data[offset + 1]) << 16 |
                                uint32_t(data[offset + 2]) << 8 | uint32_t(data[offset + 3]);
        if (length > size - offset - 8)
            return false;
        if (std::memcmp(data + offset + 4, "IEND", 4) == 0)
            return true;
        offset += 12 + size_t(length); // length, type, data, checksum
    }
    return true;
}

uint32_t big_endian_16(const uint8_t* at)
{
    return uint32_t(at[0]) << 8 | uint32_t(at[1]);
}

// Every Huffman table of a JPEG holds at most 256 codes. stb_image lays a table's code lengths out in an array of
// 257 entries before it checks anything, so a table whose 16 counts add up to more writes and reads past it. The
// format allows no more (a code is one byte's worth of symbols), so such a file is refused before decoding; the
// walk over the markers also finds tables that come between the scans of a progressive file.
bool jpeg_huffman_tables_fit(const uint8_t* data, size_t size, std::string& reason)
{
    constexpr uint8_t MARKER = 0xFF;
    constexpr uint8_t START_OF_IMAGE = 0xD8;
    constexpr uint8_t END_OF_IMAGE = 0xD9;
    constexpr uint8_t START_OF_SCAN = 0xDA;
    constexpr uint8_t DEFINE_HUFFMAN_TABLE = 0xC4;
    constexpr uint8_t FIRST_RESTART = 0xD0;
    constexpr uint8_t LAST_RESTART = 0xD7;
    constexpr uint8_t TEMPORARY = 0x01;
    constexpr uint32_t MAX_CODES = 256;
    size_t at = 2; // past the start-of-image marker
    while (at < size)
    {
        if (data[at] != MARKER)
        {
            reason = "a JPEG segment does not start with a marker";
            return false;
        }
        while (at < size && data[at] == MARKER) // fill bytes
            ++at;
        if (at >= size)
            break;
        const uint8_t marker = data[at++];
        if (marker == END_OF_IMAGE)
            return true;
        if (marker == START_OF_IMAGE || marker == TEMPORARY || (marker >= FIRST_RESTART && marker <= LAST_RESTART))
            continue;
        if (size - at < 2 || big_endian_16(data + at) < 2 || big_endian_16(data + at) > size - at)
        {
            reason = "a JPEG segment runs past the end of the file";
            return false;
        }
        const size_t end = at + big_endian_16(data + at);
        if (marker == DEFINE_HUFFMAN_TABLE)
        {
            size_t table = at + 2;
            while (table < end)
            {
                if (end - table < 17)
                {
                    reason = "a JPEG Huffman table is cut short";
                    return false;
                }
                uint32_t codes = 0;
                for (size_t length = 1; length <= 16; ++length)
                    codes += data[table + length];
                if (codes > MAX_CODES)
                {
                    reason = format_string("a JPEG Huffman table claims %u codes, more than %u", codes, MAX_CODES);
                    return false;
                }
                table += 17 + codes;
            }
            if (table != end)
            {
                reason = "a JPEG Huffman table runs past its segment";
                return false;
            }
        }
        at = end;
        if (marker == START_OF_SCAN)
        {
            // The entropy-coded data runs to the next marker that is neither a stuffed 0xFF00 nor a restart.
            while (at + 1 < size && !(data[at] == MARKER && data[at + 1] != 0x00 &&
                                      !(data[at + 1] >= FIRST_RESTART && data[at + 1] <= LAST_RESTART)))
                ++at;
            if (at + 1 >= size)
                break;
        }
    }
    return true;
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& bytes)
{
    if (OperativeSystem::instance == nullptr)
        return false;
    ovFile* file = OperativeSystem::instance->get_file();
    bool ok = file->open(path, FileMode_Read | FileMode_Binary);
    if (ok)
    {
        const int size = file->size();
        ok = size >= 0;
        if (ok && size > 0)
        {
            bytes.resize(static_cast<size_t>(size));
            int read = 0;
            ok = file->read(bytes.data(), 1, size, &read) && read == size;
        }
        file->close();
    }
    file->return_to_pool();
    return ok;
}
} // namespace

ovImage* decode_image(const uint8_t* data, size_t size, int max_side, std::string& reason)
{
    if (data == nullptr || !is_png_or_jpeg(data, size))
    {
        reason = "neither PNG nor JPEG";
        return nullptr;
    }
    if (size > static_cast<size_t>(INT_MAX))
    {
        reason = "file too large";
        return nullptr;
    }
    if (data[0] == 0x89 && !png_chunks_fit(data, size))
    {
        reason = "a PNG chunk runs past the end of the file";
        return nullptr;
    }
    if (data[0] == 0xFF && !jpeg_huffman_tables_fit(data, size, reason))
        return nullptr;
    const int length = static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size first, from the header alone: a header may claim a picture of gigabytes.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0)
    {
        reason = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unreadable header";
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > max_side || height > max_side)
    {
        reason = format_string("%ix%i is beyond %i a side", width, height, max_side);
        return nullptr;
    }
    // Asking for four channels always: the decoder then expands grey and grey-alpha files itself, so no pixel
    // copy can run past the end of a buffer holding fewer bytes per pixel. Files without alpha get 255.
    int decoded_width = 0;
    int decoded_height = 0;
    unsigned char* pixels = stbi_load_from_memory(data, length, &decoded_width, &decoded_height, &channels, 4);
    if (pixels == nullptr)
    {
        reason = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "cannot decode";
        return nullptr;
    }
    if (decoded_width != width || decoded_height != height)
    {
        stbi_image_free(pixels);
        reason = "the pixels disagree with the header's size";
        return nullptr;
    }
    auto* image = new ovImage();
    image->create(width, height, true);
    if (image->get_pixels() == nullptr)
    {
        stbi_image_free(pixels);
        delete image;
        reason = "out of memory";
        return nullptr;
    }
    std::memcpy(image->get_pixels(), pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

ovImage* OperativeSystem_Linux::load_image(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string reason = "cannot be read";
    ovImage* image = nullptr;
    if (read_whole_file(path, bytes))
    {
        int max_side = MAX_IMAGE_SIDE;
        if (Gfx::instance != nullptr && Gfx::instance->get_max_texture_size() > 0)
            max_side = std::min(max_side, Gfx::instance->get_max_texture_size());
        image = decode_image(bytes.data(), bytes.size(), max_side, reason);
    }
    if (image == nullptr)
    {
        log_message(LogLevel_Error, format_string("Can't load image at '%s'", path.c_str()));
        log_message(LogLevel_Error, format_string("Image '%s': %s", path.c_str(), reason.c_str()));
    }
    return image;
}

void OperativeSystem_Linux::wait_message()
{
    SDL_WaitEvent(nullptr);
}

int64_t OperativeSystem_Linux::get_time()
{
    return static_cast<int64_t>(std::time(nullptr));
}

static std::string local_time_text(const char* format)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    size_t length = std::strftime(text, sizeof(text), format, &local);
    return std::string(text, length);
}

std::string OperativeSystem_Linux::get_time_string()
{
    return local_time_text("%H:%M:%S");
}

std::string OperativeSystem_Linux::get_date_time_string()
{
    return local_time_text("%Y/%m/%d %H:%M:%S");
}

bool OperativeSystem_Linux::file_exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool OperativeSystem_Linux::folder_exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool OperativeSystem_Linux::create_folder(const std::string& path)
{
    StringTokenizer tokenizer;
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter('/');
    tokenizer.add_delimiter('\\');
    int count = tokenizer.tokenize(path, 0);
    // The tokens lose the leading separator: an absolute path must stay absolute.
    std::string partial = (!path.empty() && path[0] == '/') ? "/" : "";
    for (int i = 0; i < count; ++i)
    {
        partial += tokenizer.get_token(i) + "/";
        if (folder_exists(partial))
            continue;
        if (mkdir(partial.c_str(), 0777) != 0)
        {
            log_message(LogLevel_Error, format_string("Error creating %s", partial.c_str()));
            return false;
        }
    }
    return true;
}

bool OperativeSystem_Linux::rename_file(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool OperativeSystem_Linux::delete_file(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}

std::string OperativeSystem_Linux::get_user_data_folder()
{
    // The XDG rules ignore a relative XDG_DATA_HOME: it would depend on the working folder.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && data_home[0] == '/')
    {
        std::string folder = data_home;
        if (folder.back() != '/')
            folder += "/";
        return folder;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
    {
        std::string folder = home;
        if (folder.back() != '/')
            folder += "/";
        return folder + ".local/share/";
    }
    log_message(LogLevel_Error, "Could not find Save Game Path");
    return "";
}

std::string OperativeSystem_Linux::get_resource_path(const std::string& path)
{
    if (file_exists(path))
        return path;
    char* base = SDL_GetBasePath();
    if (base == nullptr)
        return path;
    std::string beside_executable = std::string(base) + path;
    SDL_free(base);
    return beside_executable;
}

void OperativeSystem_Linux::list_display_modes(DisplayModeCollection& modes)
{
    modes.clear();
    if (SDL_GetNumVideoDisplays() < 1)
        return;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
        {
            SDL_Log("Could not get display mode for video display #%d: %s", 0, SDL_GetError());
            continue;
        }
        modes.emplace_back(mode.w, mode.h, mode.refresh_rate);
    }
}

void OperativeSystem_Linux::get_desktop_display_mode(DisplayMode& mode)
{
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
    {
        // The record keeps what the caller put in it.
        log_message(LogLevel_Error, format_string("Could not get the desktop display mode: %s", SDL_GetError()));
        return;
    }
    mode = DisplayMode(desktop.w, desktop.h, desktop.refresh_rate);
}

ovFile* OperativeSystem_Linux::create_file()
{
    return new ovFile_STL();
}

ovFileBrowser* OperativeSystem_Linux::create_file_browser()
{
    return new ovFileBrowser_POSIX();
}

uint32_t OperativeSystem_Linux::get_ticks()
{
    return SDL_GetTicks();
}
} // namespace Orvane
