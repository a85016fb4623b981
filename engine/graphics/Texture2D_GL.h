#pragma once
#include "engine/graphics/Texture2D.h"

namespace Orvane
{
// An OpenGL 2D texture. Filters come from the device's texture filter settings at the time the texture is
// made. Deletes its OpenGL texture with it.
class Texture2D_GL : public Texture2D
{
public:
    Texture2D_GL() = default;
    ~Texture2D_GL() override;

    void create(int width, int height, bool has_alpha) override;
    // Decodes through the operating-system layer's image loader (RGBA).
    bool load_from_file(const std::string& path) override;
    void update_pixels(const uint8_t* pixels, int width, int height) override;
    void update_from_image(const ovImage* image) override;
    unsigned get_handle() const override { return gl_name; }
    void set_filters(int minification, int magnification) override;

private:
    void apply_filters();
    void apply_filters(int minification, int magnification);

    unsigned gl_name = 0;
};
} // namespace Orvane
