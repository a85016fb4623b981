#pragma once
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Reference.h"

#include <cstdint>

namespace Orvane
{
// A CPU-side RGBA image: 4 bytes per pixel (red, green, blue, alpha), rows top to bottom, packed. Used to build
// pixels before they go to a texture (font atlases, the minimap, thumbnails) and to resize screen captures.
// Owns its pixel buffer. has_alpha only tells whether the alpha bytes carry information; they always exist.
class ovImage : public Reference
{
public:
    ovImage();
    ~ovImage() override;
    ovImage(const ovImage&) = delete;
    ovImage& operator=(const ovImage&) = delete;

    // Takes ownership of `pixels`, which must hold width * height * 4 bytes allocated with new[].
    virtual void set_pixels(int width, int height, bool has_alpha, uint8_t* pixels);
    // Replaces the buffer with an uninitialised one of width * height pixels.
    virtual void create(int width, int height, bool has_alpha);
    virtual void fill(const Color& color);
    // Channels in 0..1, each truncated after scaling by 255.
    virtual void fill_rgba(float r, float g, float b, float a);
    // Changes the buffer size keeping its leading bytes; the picture is not rescaled.
    virtual void resize(int width, int height);

    // Copies `source` with its top-left at (x, y), clipped to this image. Mode 1 blends by the source alpha
    // (alpha channel included); any other mode copies.
    void draw_image(int x, int y, const ovImage& source, int mode);
    // Fills this image, at its current size, from `source`; mode 0 (nearest neighbour) is the only one.
    void resample_from(const ovImage& source, int mode);
    void fill_rectangle(const Rectangle<int>& area, const Color& color);
    void fill_rectangle(int x, int y, int width, int height, const Color& color);
    void flip_vertical();
    // No bounds check: callers stay inside the image.
    Color get_pixel(int x, int y) const;
    void set_pixel(int x, int y, const Color& color);

    int get_width() const { return width; }
    int get_height() const { return height; }
    bool get_has_alpha() const { return has_alpha; }
    uint8_t* get_pixels() { return pixels; }
    const uint8_t* get_pixels() const { return pixels; }

private:
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool has_alpha = false;
};
} // namespace Orvane
