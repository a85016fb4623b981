/*
 * Puts RGBA pixels into an OpenGL 2D texture along one of two paths: create reserves storage that
 * update_pixels then fills, while load_from_file decodes an image and uploads it in one step. Both
 * take their filters from the device settings of that moment, and set_filters can replace them
 * later. Only create sets the flag that update_pixels checks, so a texture that was only loaded
 * ignores updates. OpenGL works on the bound texture, so these methods bind theirs first and leave
 * it bound on return.
 */
#include "engine/graphics/Texture2D_GL.h"

#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/GLCheck.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/ovImage.h"

#include <GL/glew.h>

namespace Orvane
{
namespace
{
// Any value other than Point or Nearest falls back to linear. Neither result is a mipmap filter,
// and that matters: only level 0 is uploaded, so a mipmap minification filter would leave the
// texture incomplete.
GLint filter_to_gl(int filter)
{
    return filter == TextureFilter_Point || filter == TextureFilter_Nearest ? GL_NEAREST : GL_LINEAR;
}
} // namespace

Texture2D_GL::~Texture2D_GL()
{
    // Name 0 means nothing was made, so such an object makes no OpenGL call when destroyed;
    // otherwise the context must still be current.
    if (gl_name != 0)
        glDeleteTextures(1, &gl_name);
}

void Texture2D_GL::apply_filters()
{
    int min_filter = Gfx::instance != nullptr ? Gfx::instance->get_min_texture_filter() : TextureFilter_Linear;
    int mag_filter = Gfx::instance != nullptr ? Gfx::instance->get_mag_texture_filter() : TextureFilter_Linear;
    apply_filters(min_filter, mag_filter);
}

// Sets parameters of whichever texture is bound, so callers bind gl_name first.
void Texture2D_GL::apply_filters(int minification, int magnification)
{
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter_to_gl(minification)));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter_to_gl(magnification)));
}

void Texture2D_GL::set_filters(int minification, int magnification)
{
    if (gl_name == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, gl_name);
    apply_filters(minification, magnification);
}

void Texture2D_GL::create(int new_width, int new_height, bool has_alpha)
{
    if (created)
        return;
    if (new_width <= 0 || new_height <= 0)
    {
        log_message(LogLevel_Error, format_string("Cannot create a texture of %ix%i", new_width, new_height));
        return;
    }
    width = new_width;
    height = new_height;
    // A power of two shares no bit with the number below it: 128 & 127 is 0, but 96 & 95 is 64.
    // This only warns; creation goes on.
    if ((width & (width - 1)) != 0 || (height & (height - 1)) != 0)
        log_message(LogLevel_Warning, format_string("Creating non Power of 2 Texture (%ix%i)", width, height));
    glGenTextures(1, &gl_name);
    glBindTexture(GL_TEXTURE_2D, gl_name);
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // update_pixels writes them.
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, has_alpha ? GL_RGBA : GL_RGB, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          nullptr));
    apply_filters();
    created = true;
}

bool Texture2D_GL::load_from_file(const std::string& path)
{
    ovImage* image = OperativeSystem::instance != nullptr ? OperativeSystem::instance->load_image(path) : nullptr;
    if (image == nullptr || image->get_pixels() == nullptr)
    {
        // The image may exist without pixels, so it is deleted here too; deleting null does
        // nothing.
        delete image;
        log_message(LogLevel_Error, format_string("Could not load image via SOIL_load_image: \"%s\"", path.c_str()));
        return false;
    }
    // A texture loaded twice keeps one OpenGL name rather than leaking the first.
    if (gl_name == 0)
        glGenTextures(1, &gl_name);
    glBindTexture(GL_TEXTURE_2D, gl_name);
    apply_filters();
    // The loader always hands over 4 channels, so every image goes up as RGBA (opaque images with alpha 255).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->get_width(), image->get_height(), 0, GL_RGBA,
                          GL_UNSIGNED_BYTE, image->get_pixels()));
    width = image->get_width();
    height = image->get_height();
    // glTexImage2D has already copied the pixels, so the decoded image is no longer needed.
    delete image;
    return true;
}

void Texture2D_GL::update_pixels(const uint8_t* pixels, int update_width, int update_height)
{
    if (!created || pixels == nullptr)
        return;
    // The region must lie inside the texture; a larger one would be an OpenGL error and draw nothing.
    if (update_width <= 0 || update_height <= 0 || update_width > width || update_height > height)
    {
        log_message(LogLevel_Error, format_string("Texture update of %ix%i does not fit texture %s (%ix%i)",
                                                  update_width, update_height, name.c_str(), width, height));
        return;
    }
    glBindTexture(GL_TEXTURE_2D, gl_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, update_width, update_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels));
}

void Texture2D_GL::update_from_image(const ovImage* image)
{
    if (image == nullptr)
        return;
    update_pixels(image->get_pixels(), image->get_width(), image->get_height());
}
} // namespace Orvane
