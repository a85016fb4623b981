/*
 * Redirects drawing into a texture through an EXT framebuffer object. create makes the framebuffer
 * and records the size, set_texture records the texture's OpenGL name, and bind attaches the
 * texture and clears it. create forgets the texture, so set_texture has to come after it and
 * before bind.
 */
#include "engine/graphics/RenderTarget_GL.h"

#include "engine/core/LogManager.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Texture.h"

#include <GL/glew.h>

namespace Orvane
{
RenderTarget_GL::RenderTarget_GL()
{
    // Asks the driver, so an OpenGL context must be current when a target is constructed.
    supported = glewGetExtension("GL_EXT_framebuffer_object") == GL_TRUE;
}

RenderTarget_GL::~RenderTarget_GL()
{
    if (supported && framebuffer != 0)
        glDeleteFramebuffersEXT(1, &framebuffer);
}

bool RenderTarget_GL::create(int new_width, int new_height)
{
    width = new_width;
    height = new_height;
    if (!supported)
        return false;
    // A second create keeps the framebuffer object and changes only the recorded size.
    if (framebuffer == 0)
        glGenFramebuffersEXT(1, &framebuffer);
    texture_name = 0;
    return true;
}

void RenderTarget_GL::set_texture(Texture* texture)
{
    // Only the name is kept: if the texture gets another handle later, set_texture must be called
    // again.
    texture_name = texture != nullptr ? texture->get_handle() : 0;
}

void RenderTarget_GL::bind()
{
    if (!supported || framebuffer == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, texture_name);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture_name, 0);
    // A texture cannot be sampled while it is being drawn into.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT)
    {
        glViewport(0, 0, width, height);
        // The device's cached viewport no longer holds: the next set_viewport must reach the driver.
        if (Gfx::instance != nullptr)
            Gfx::instance->invalidate_viewport_cache();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else
    {
        log_message(LogLevel_Error, "Error Setting Render Target Buffer in RenderTarget_GL");
    }
}

void RenderTarget_GL::unbind()
{
    if (supported)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}
} // namespace Orvane
