/*
 * Creates, edits and copies images held in one heap buffer, where pixel (x, y) starts at byte (y *
 * width + x) * 4. Buffer and size change together: a null buffer goes with a size of 0 x 0, so the
 * fill and copy loops then run zero times. set_pixels adopts a buffer from the caller, while
 * create and resize allocate their own; the drawing methods write only into the buffer already
 * there.
 */
#include "engine/graphics/ovImage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Orvane
{
namespace
{
// Sizes come from files and callers; a negative or absurd size must not turn into a huge or negative new[].
size_t buffer_bytes(int width, int height)
{
    // A result of 0 tells create and resize to leave the image empty.
    if (width <= 0 || height <= 0)
        return 0;
    // The casts come before the multiplication because 40000 x 40000 x 4 is 6,400,000,000, more
    // than a 32-bit int can hold.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// Keeps the low 8 bits and does not clamp: 256 becomes 0 and -1 becomes 255.
uint8_t channel(int value)
{
    return static_cast<uint8_t>(value);
}
} // namespace

ovImage::ovImage()
{
    name = "ovImage";
}

ovImage::~ovImage()
{
    delete[] pixels;
}

void ovImage::set_pixels(int new_width, int new_height, bool new_has_alpha, uint8_t* new_pixels)
{
    // A caller may hand back the buffer the image already holds, to change only its size or alpha
    // flag; deleting it then would leave pixels dangling.
    if (new_pixels != pixels)
        delete[] pixels;
    pixels = new_pixels;
    width = new_pixels != nullptr ? std::max(new_width, 0) : 0;
    height = new_pixels != nullptr ? std::max(new_height, 0) : 0;
    has_alpha = new_has_alpha;
}

void ovImage::create(int new_width, int new_height, bool new_has_alpha)
{
    // The image is emptied first and gets its new size only after the allocation succeeds, so a
    // failure leaves 0 x 0 with no buffer.
    delete[] pixels;
    pixels = nullptr;
    width = 0;
    height = 0;
    has_alpha = new_has_alpha;
    size_t bytes = buffer_bytes(new_width, new_height);
    if (bytes == 0)
        return;
    pixels = new (std::nothrow) uint8_t[bytes];
    if (pixels == nullptr)
        return;
    width = new_width;
    height = new_height;
}

void ovImage::fill(const Color& color)
{
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint8_t* p = pixels;
    for (size_t i = 0; i < count; i++, p += 4)
    {
        p[0] = channel(color.r);
        p[1] = channel(color.g);
        p[2] = channel(color.b);
        p[3] = channel(color.a);
    }
}

void ovImage::fill_rgba(float r, float g, float b, float a)
{
    fill(Color(static_cast<int>(r * 255.0f), static_cast<int>(g * 255.0f), static_cast<int>(b * 255.0f),
               static_cast<int>(a * 255.0f)));
}

void ovImage::resize(int new_width, int new_height)
{
    size_t bytes = buffer_bytes(new_width, new_height);
    if (bytes == 0)
    {
        delete[] pixels;
        pixels = nullptr;
        width = 0;
        height = 0;
        return;
    }
    uint8_t* bigger = new (std::nothrow) uint8_t[bytes];
    // On a failed allocation the old picture and size stay as they were.
    if (bigger == nullptr)
        return;
    // Bytes are kept in sequence, not by row. Going from 2x2 to 4x1 keeps all 16 bytes, but the
    // old second row becomes columns 2 and 3 of the only row.
    size_t old_bytes = buffer_bytes(width, height);
    if (pixels != nullptr)
        std::memcpy(bigger, pixels, std::min(bytes, old_bytes));
    // Added bytes are zeroed, which makes the new pixels transparent black.
    if (bytes > old_bytes)
        std::memset(bigger + old_bytes, 0, bytes - old_bytes);
    delete[] pixels;
    pixels = bigger;
    width = new_width;
    height = new_height;
}

void ovImage::draw_image(int x, int y, const ovImage& source, int mode)
{
    for (int r = 0; r < source.height; r++)
    {
        // Clipping is done per pixel, so x and y may be negative or the source may reach past any
        // edge.
        int target_y = y + r;
        if (target_y < 0 || target_y >= height)
            continue;
        for (int c = 0; c < source.width; c++)
        {
            int target_x = x + c;
            if (target_x < 0 || target_x >= width)
                continue;
            const uint8_t* s = source.pixels + (static_cast<size_t>(r) * source.width + c) * 4;
            uint8_t* d = pixels + (static_cast<size_t>(target_y) * width + target_x) * 4;
            if (mode == 1)
            {
                // With target 100, source 200 and source alpha 128, a is about 0.502 and the sum
                // about 150.2, stored as 150.
                float a = s[3] / 255.0f;
                for (int k = 0; k < 4; k++)
                    d[k] = static_cast<uint8_t>(static_cast<int>(d[k] * (1.0f - a) + s[k] * a));
            }
            else
            {
                std::memcpy(d, s, 4);
            }
        }
    }
}

void ovImage::resample_from(const ovImage& source, int)
{
    if (pixels == nullptr || source.pixels == nullptr)
        return;
    // Source pixels per target pixel. Shrinking a width of 5 to 2 gives 2.5, so the running sums 0
    // and 2.5 pick columns 0 and 2. The min calls below keep accumulated rounding from stepping
    // past the last row or column.
    float rx = static_cast<float>(source.width) / static_cast<float>(width);
    float ry = static_cast<float>(source.height) / static_cast<float>(height);
    float sum_y = 0.0f;
    for (int j = 0; j < height; j++)
    {
        // Running sums rather than j * ry: the captures and thumbnails depend on the exact pixels this picks.
        int source_y = std::min(static_cast<int>(sum_y), source.height - 1);
        float sum_x = 0.0f;
        for (int i = 0; i < width; i++)
        {
            int source_x = std::min(static_cast<int>(sum_x), source.width - 1);
            std::memcpy(pixels + (static_cast<size_t>(j) * width + i) * 4,
                        source.pixels + (static_cast<size_t>(source_y) * source.width + source_x) * 4, 4);
            sum_x += rx;
        }
        sum_y += ry;
    }
}

void ovImage::fill_rectangle(const Rectangle<int>& area, const Color& color)
{
    fill_rectangle(area.x, area.y, area.width, area.height, color);
}

void ovImage::fill_rectangle(int x, int y, int rect_width, int rect_height, const Color& color)
{
    // The end is computed from the unclipped start, so a part cut off at the left or top is not
    // added back: x = -3 with width 5 fills columns 0 and 1.
    int last_row = std::min(y + rect_height, height);
    int last_column = std::min(x + rect_width, width);
    for (int row = std::max(y, 0); row < last_row; row++)
        for (int column = std::max(x, 0); column < last_column; column++)
            set_pixel(column, row, color);
}

void ovImage::flip_vertical()
{
    size_t row_bytes = static_cast<size_t>(width) * 4;
    // Stops at half the height, as going further would swap the rows back; the middle row of an
    // odd height stays in place.
    for (int i = 0; i < height / 2; i++)
    {
        uint8_t* top = pixels + row_bytes * i;
        uint8_t* bottom = pixels + row_bytes * (height - 1 - i);
        std::swap_ranges(top, top + row_bytes, bottom);
    }
}

Color ovImage::get_pixel(int x, int y) const
{
    const uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
    return Color(p[0], p[1], p[2], p[3]);
}

void ovImage::set_pixel(int x, int y, const Color& color)
{
    uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
    p[0] = channel(color.r);
    p[1] = channel(color.g);
    p[2] = channel(color.b);
    p[3] = channel(color.a);
}
} // namespace Orvane
