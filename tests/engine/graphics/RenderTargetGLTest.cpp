/*
 * Checks a render target against the real driver. The first test lets bind() clear an attached
 * texture, unbinds, and then reads back the texture, the back buffer and the viewport. The second
 * turns support off and expects the calls to leave the framebuffer binding alone.
 */
#include "engine/graphics/RenderTarget_GL.h"

#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "support/GLContextFixture.h"

#include <GL/glew.h>

#include <memory>
#include <vector>

using namespace Orvane;

class RenderTargetGLTest : public GLContextFixture
{
};

TEST_F(RenderTargetGLTest, DrawsGoIntoTheTextureUntilUnbound)
{
    std::unique_ptr<Texture2D> texture(gfx->create_texture());
    texture->create(64, 64, true);
    std::unique_ptr<RenderTarget> target(gfx->create_render_target());
    ASSERT_TRUE(target->create(64, 64));
    target->set_texture(texture.get());
    gfx->set_clear_color(Color(0, 0, 255, 255));
    target->bind(); // cleared to blue at 64 x 64
    target->unbind();
    gfx->set_clear_color(Color(0, 0, 0, 255));

    std::vector<uint8_t> bytes(64 * 64 * 4);
    glBindTexture(GL_TEXTURE_2D, texture->get_handle());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[2], 255);
    // The buffer holds 64 * 64 * 4 = 16384 bytes, so this is index 16382, the blue of the last
    // pixel: the clear reached the far corner too.
    EXPECT_EQ(bytes[bytes.size() - 2], 255);

    // The back buffer was not touched, and the full viewport comes back although the cache held it before.
    EXPECT_TRUE(pixel_near(read_pixel(10, 10), rgba(0, 0, 0)));
    gfx->set_full_viewport();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], WIDTH);
    EXPECT_EQ(viewport[3], HEIGHT);
}

TEST_F(RenderTargetGLTest, WithoutTheExtensionNothingHappens)
{
    RenderTarget_GL target;
    target.set_supported(false);
    EXPECT_FALSE(target.create(64, 64));
    target.bind();
    target.unbind();
    // Starts at -1 so that the expected 0, the default framebuffer, can only come from the driver.
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
}
