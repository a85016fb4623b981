#pragma once
#include <cstdint>
#include <string>

namespace Orvane
{
class ovImage;

// The driver-free half of screenshots and screen grabs: what happens to the pixels once they are read back.

// Writes an uncompressed 24-bit TGA (origin bottom left) from `rgb`, read_width x read_height RGB bytes with the
// bottom row first; red and blue are swapped in place. With width and height both -1 the read size is kept,
// otherwise the picture is resampled nearest-neighbour to width x height (both must then be positive).
// False, with a log line, when the size is invalid or the file cannot be written.
bool write_screenshot_tga(const std::string& path, uint8_t* rgb, int read_width, int read_height, int width,
                          int height);

// An RGBA image of width x height (alpha 255, has_alpha clear) from `rgb` as above, top row first. The caller
// owns it; none when the size is invalid or memory runs out.
ovImage* make_screen_image(const uint8_t* rgb, int read_width, int read_height, int width, int height);
} // namespace Orvane
