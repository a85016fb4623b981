#pragma once

namespace Orvane
{
class Texture;

// An off-screen framebuffer drawing into a texture. Made by Gfx::create_render_target; the caller owns it.
class RenderTarget
{
public:
    virtual ~RenderTarget() = default;

    // False when the driver offers no framebuffer objects.
    virtual bool create(int width, int height) = 0;
    // The texture drawn into; not owned.
    virtual void set_texture(Texture* texture) = 0;
    // Draws go to the texture from now on; the viewport becomes the target's size and it is cleared.
    virtual void bind() = 0;
    // Draws go to the back buffer again; the caller restores its viewport.
    virtual void unbind() = 0;
};
} // namespace Orvane
