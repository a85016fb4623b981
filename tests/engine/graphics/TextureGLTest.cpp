/*
 * Exercises the OpenGL texture class by loading or creating textures and then reading their pixels
 * and filter settings back from OpenGL, so the checks see what OpenGL holds and not only what the
 * object reports. The fixture brings up the context, attaches a recording logger and puts the
 * filters back to linear afterwards. Texture filters are device state that a new texture picks up
 * when it is made, so a test that changes them must do so before its create call.
 */
#include "engine/graphics/Texture2D_GL.h"

#include "engine/core/LogManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/ovImage.h"
#include "support/GLContextFixture.h"
#include "support/PlatformFixture.h"

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <memory>
#include <vector>

using namespace Orvane;

namespace
{
class TextureGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // A skip raised in the base SetUp does not leave this function by itself, so it has to
        // return here.
        if (IsSkipped())
            return;
        log.add_logger(&logger);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp skipped the test, so the device may be null. The reset
        // must come before the base class tears the context down.
        if (gfx != nullptr)
            gfx->set_texture_filter(TextureFilter_Linear, TextureFilter_Linear);
        GLContextFixture::TearDown();
    }

    // RGBA bytes of the texture's level 0.
    static std::vector<uint8_t> texture_bytes(const Texture2D& texture)
    {
        // The cast comes first so that the whole product is computed in size_t and not in int.
        std::vector<uint8_t> bytes(static_cast<size_t>(texture.get_width()) * texture.get_height() * 4);
        glBindTexture(GL_TEXTURE_2D, texture.get_handle());
        // Rows are packed without padding, which is the layout the buffer size above assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    }

    static std::pair<GLint, GLint> filters_of(const Texture2D& texture)
    {
        GLint min_filter = 0, mag_filter = 0;
        glBindTexture(GL_TEXTURE_2D, texture.get_handle());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
        return {min_filter, mag_filter};
    }

    // Declared before log and so destroyed after it, because log is given its address.
    TestSupport::RecordingLogger logger;
    LogManager log;
};
} // namespace

TEST_F(TextureGLTest, PngKeepsItsAlphaAndJpegComesOutOpaque)
{
    const uint8_t png_pixels[8] = {255, 0, 0, 128, 0, 0, 255, 255}; // 2 x 1: half-transparent red, blue
    std::string png = temp_path("two.png");
    ASSERT_NE(stbi_write_png(png.c_str(), 2, 1, 4, png_pixels, 8), 0);
    std::vector<uint8_t> jpg_pixels(8 * 8 * 3, 0);
    // Starts at 1 and steps by 3 to hit the green byte of each RGB pixel.
    for (size_t i = 1; i < jpg_pixels.size(); i += 3)
        jpg_pixels[i] = 200; // green
    std::string jpg = temp_path("green.jpg");
    ASSERT_NE(stbi_write_jpg(jpg.c_str(), 8, 8, 3, jpg_pixels.data(), 95), 0);

    Texture2D_GL png_texture;
    ASSERT_TRUE(png_texture.load_from_file(png));
    EXPECT_EQ(png_texture.get_width(), 2);
    EXPECT_EQ(png_texture.get_height(), 1);
    EXPECT_FALSE(png_texture.is_created());
    EXPECT_EQ(texture_bytes(png_texture), std::vector<uint8_t>(png_pixels, png_pixels + 8));

    Texture2D_GL jpg_texture;
    ASSERT_TRUE(jpg_texture.load_from_file(jpg));
    std::vector<uint8_t> bytes = texture_bytes(jpg_texture);
    // JPEG is lossy, so the green value may be off by a few steps. The format stores no alpha, so
    // opaque has to be filled in on loading.
    EXPECT_NEAR(bytes[1], 200, 3);
    EXPECT_EQ(bytes[3], 255);
}

TEST_F(TextureGLTest, MissingFileFailsWithTheLoadersMessage)
{
    Texture2D_GL texture;
    std::string path = temp_path("nothing-here.png");
    EXPECT_FALSE(texture.load_from_file(path));
    EXPECT_TRUE(logger.has("0:Could not load image via SOIL_load_image: \"" + path + "\""));
    EXPECT_EQ(texture.get_handle(), 0u);
}

TEST_F(TextureGLTest, FiltersComeFromTheDeviceWhenTheTextureIsMade)
{
    // Both textures are checked only after the second filter change, which shows that the first
    // one kept the nearest filters it was made with.
    gfx->set_texture_filter(TextureFilter_Nearest, TextureFilter_Point);
    Texture2D_GL nearest;
    nearest.create(4, 4, true);
    gfx->set_texture_filter(TextureFilter_Linear, 7);
    Texture2D_GL linear;
    linear.create(4, 4, true);
    EXPECT_EQ(filters_of(nearest), std::make_pair(GLint(GL_NEAREST), GLint(GL_NEAREST)));
    EXPECT_EQ(filters_of(linear), std::make_pair(GLint(GL_LINEAR), GLint(GL_LINEAR)));
}

TEST_F(TextureGLTest, OnlyNonPowerOfTwoCreationsWarn)
{
    Texture2D_GL odd, even;
    odd.create(100, 64, true);
    even.create(128, 64, false);
    EXPECT_TRUE(logger.has("1:Creating non Power of 2 Texture (100x64)"));
    EXPECT_EQ(logger.lines.size(), 1u);
    unsigned first_name = odd.get_handle();
    // A repeated create must keep the old size and the old OpenGL name, so handles taken earlier
    // stay valid.
    odd.create(8, 8, true); // a second create changes nothing
    EXPECT_EQ(odd.get_width(), 100);
    EXPECT_EQ(odd.get_handle(), first_name);
}

TEST_F(TextureGLTest, UpdatesReachCreatedTexturesOnly)
{
    ovImage image;
    image.create(2, 2, true);
    image.fill(Color(10, 20, 30, 40));
    Texture2D_GL created;
    created.create(2, 2, true);
    created.update_from_image(&image);
    EXPECT_EQ(texture_bytes(created),
              std::vector<uint8_t>({10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40}));

    const uint8_t png_pixels[4] = {1, 2, 3, 4};
    std::string png = temp_path("one.png");
    ASSERT_NE(stbi_write_png(png.c_str(), 1, 1, 4, png_pixels, 4), 0);
    Texture2D_GL loaded;
    ASSERT_TRUE(loaded.load_from_file(png));
    const uint8_t other[4] = {9, 9, 9, 9};
    // A texture loaded from a file ignores pixel updates, so its own bytes must come back.
    loaded.update_pixels(other, 1, 1);
    EXPECT_EQ(texture_bytes(loaded), std::vector<uint8_t>({1, 2, 3, 4}));

    // A region larger than the texture is refused instead of becoming an OpenGL error.
    ovImage big;
    big.create(4, 4, true);
    big.fill(Color(0, 0, 0, 0));
    created.update_from_image(&big);
    // The refused image is all zeros, so a first byte still at 10 means nothing was written.
    EXPECT_EQ(texture_bytes(created)[0], 10);
}
