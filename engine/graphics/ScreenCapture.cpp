/*
 * Turns RGB pixels, read back bottom row first, into a TGA file or an ovImage. Resampling goes
 * through ovImage, which holds four bytes per pixel, so widen expands the data beforehand and the
 * TGA path packs the result back to three. The TGA keeps the bottom-up row order, while
 * make_screen_image flips its result to put the top row first.
 */
#include "engine/graphics/ScreenCapture.h"

#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/ovImage.h"

#include <cstdio>
#include <memory>
#include <new>

namespace Orvane
{
namespace
{
// RGB bytes widened to an RGBA image, alpha 255.
ovImage* widen(const uint8_t* rgb, int width, int height, bool has_alpha)
{
    ovImage* image = new (std::nothrow) ovImage();
    if (image == nullptr)
        return nullptr;
    image->create(width, height, has_alpha);
    uint8_t* out = image->get_pixels();
    // Missing pixels are the sign that create failed. No caller has the image yet, so it must be
    // deleted here.
    if (out == nullptr)
    {
        delete image;
        return nullptr;
    }
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; i++)
    {
        out[i * 4 + 0] = rgb[i * 3 + 0];
        out[i * 4 + 1] = rgb[i * 3 + 1];
        out[i * 4 + 2] = rgb[i * 3 + 2];
        out[i * 4 + 3] = 255;
    }
    return image;
}
} // namespace

bool write_screenshot_tga(const std::string& path, uint8_t* rgb, int read_width, int read_height, int width, int height)
{
    // Both must be -1 to keep the read size; -1 x 600 goes on to the positive test and is refused.
    bool keep_size = width == -1 && height == -1;
    if (!keep_size && (width <= 0 || height <= 0))
    {
        log_message(LogLevel_Error, format_string("Invalid screenshot size %ix%i", width, height));
        return false;
    }
    // The file header stores each dimension in 16 bits, hence the limit of 65535.
    if (read_width <= 0 || read_height <= 0 || read_width > 65535 || read_height > 65535 || width > 65535 ||
        height > 65535)
    {
        log_message(LogLevel_Error, format_string("Invalid screenshot size %ix%i", read_width, read_height));
        return false;
    }
    // Multiplied as size_t because 65535 x 65535 does not fit a 32-bit int.
    size_t count = static_cast<size_t>(read_width) * static_cast<size_t>(read_height);
    for (size_t i = 0; i < count; i++)
    {
        // Swapping before any resampling lets the direct and the resized path share it: both then
        // write blue first.
        uint8_t red = rgb[i * 3];
        rgb[i * 3] = rgb[i * 3 + 2];
        rgb[i * 3 + 2] = red;
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        log_message(LogLevel_Error, "Failed to open file for screenshot dump");
        return false;
    }

    const uint8_t* pixels = rgb;
    // Declared outside the block below because pixels points into it until the last fwrite.
    std::unique_ptr<uint8_t[]> resized;
    int out_width = read_width;
    int out_height = read_height;
    if (!keep_size)
    {
        std::unique_ptr<ovImage> source(widen(rgb, read_width, read_height, true));
        std::unique_ptr<ovImage> target(new (std::nothrow) ovImage());
        if (source != nullptr && target != nullptr)
            target->create(width, height, true);
        resized.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * 3]);
        // The file is already open at this point, so leaving early has to close it.
        if (source == nullptr || target == nullptr || target->get_pixels() == nullptr || resized == nullptr)
        {
            std::fclose(file);
            return false;
        }
        target->resample_from(*source, 0);
        const uint8_t* wide = target->get_pixels();
        for (size_t i = 0; i < static_cast<size_t>(width) * height; i++)
        {
            resized[i * 3 + 0] = wide[i * 4 + 0];
            resized[i * 3 + 1] = wide[i * 4 + 1];
            resized[i * 3 + 2] = wide[i * 4 + 2];
        }
        pixels = resized.get();
        out_width = width;
        out_height = height;
    }

    const uint8_t head[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Low byte first: a width of 800 is 0x320 and is stored as 32, 3.
    const uint8_t size[6] = {static_cast<uint8_t>(out_width & 0xff),
                             static_cast<uint8_t>(out_width >> 8),
                             static_cast<uint8_t>(out_height & 0xff),
                             static_cast<uint8_t>(out_height >> 8),
                             24,
                             0};
    size_t pixel_bytes = static_cast<size_t>(out_width) * out_height * 3;
    // The chain stops at the first short write. The line after it calls fclose before looking at
    // written, so the file is closed even then.
    bool written = std::fwrite(head, 1, sizeof(head), file) == sizeof(head) &&
                   std::fwrite(size, 1, sizeof(size), file) == sizeof(size) &&
                   std::fwrite(pixels, 1, pixel_bytes, file) == pixel_bytes;
    // A full disk must not pass for a saved screenshot.
    written = std::fclose(file) == 0 && written;
    if (!written)
        log_message(LogLevel_Error, format_string("Failed to write screenshot %s", path.c_str()));
    return written;
}

ovImage* make_screen_image(const uint8_t* rgb, int read_width, int read_height, int width, int height)
{
    if (width <= 0 || height <= 0 || read_width <= 0 || read_height <= 0)
        return nullptr;
    std::unique_ptr<ovImage> source(widen(rgb, read_width, read_height, false));
    if (source == nullptr)
        return nullptr;
    // A plain pointer because the caller receives it, so a failure after this has to delete it by
    // hand; source frees itself on each return.
    ovImage* result = new (std::nothrow) ovImage();
    if (result == nullptr)
        return nullptr;
    result->create(width, height, false);
    if (result->get_pixels() == nullptr)
    {
        delete result;
        return nullptr;
    }
    result->resample_from(*source, 0);
    result->flip_vertical();
    return result;
}
} // namespace Orvane
