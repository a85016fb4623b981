#pragma once
#include "engine/graphics/Texture.h"

#include <cstdint>
#include <string>

namespace Orvane
{
class ovImage;

// A 2D texture, either loaded from an image file or created empty and filled from memory. Only created textures
// can be updated.
class Texture2D : public Texture
{
public:
    Texture2D();
    ~Texture2D() override = default;

    // Decodes the file and uploads it; false (and a log line) when it cannot be decoded.
    virtual bool load_from_file(const std::string& path) = 0;
    // RGBA bytes replacing the region (0, 0, width, height); nothing on a loaded texture.
    virtual void update_pixels(const uint8_t* pixels, int width, int height) = 0;
    virtual void update_from_image(const ovImage* image) = 0;

    int get_width() const { return width; }
    int get_height() const { return height; }
    bool is_created() const { return created; }

protected:
    int width = 0;
    int height = 0;
    bool created = false; // made by create, so it may be updated
};
} // namespace Orvane
