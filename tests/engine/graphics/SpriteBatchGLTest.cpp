/*
 * Draws through SpriteBatch on a real OpenGL context and reads pixels back to check where colours
 * land, how depth and alpha combine, and that a warmed-up frame allocates nothing. Sprites are
 * queued between begin() and end(), and pixels are read only after end(), because end() is what
 * sends the queue to the device. One fixture hands its batch a loaded base_sprite shader in SetUp;
 * the other leaves the batch without one, so that it must find the shader through a
 * ResourceManager.
 */
#include "engine/core/ResourceManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "support/AllocationCounter.h"
#include "support/GLContextFixture.h"

#include <memory>

using namespace Orvane;

namespace
{
// A 2 x 2 texture: red, green on the top row; blue, white below.
std::unique_ptr<Texture2D> make_quadrant_texture(Gfx* gfx)
{
    std::unique_ptr<Texture2D> texture(gfx->create_texture());
    texture->create(2, 2, true);
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    texture->update_pixels(pixels, 2, 2);
    return texture;
}

const Rectangle<float> FULL_UV(0.0f, 0.0f, 1.0f, 1.0f); // left, top, right, bottom
const Vector2<float> BATCH_NO_ORIGIN;
const Vector2<float> BATCH_UNIT_SCALE(1.0f, 1.0f);
} // namespace

class SpriteBatchGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this override has to
        // stop by itself before it touches gfx.
        if (IsSkipped())
            return;
        gfx->set_texture_filter(TextureFilter_Nearest, TextureFilter_Nearest);
        batch.set_shader(load_program("base_sprite"));
    }
    void TearDown() override
    {
        // gtest calls TearDown even when SetUp skipped, so gfx can still be null here.
        if (gfx != nullptr)
            gfx->set_texture_filter(TextureFilter_Linear, TextureFilter_Linear);
        GLContextFixture::TearDown();
    }

    SpriteBatch batch;
};

TEST_F(SpriteBatchGLTest, TexturedSpriteShowsEachTexelWhereItBelongs)
{
    std::unique_ptr<Texture2D> texture = make_quadrant_texture(gfx);
    batch.begin();
    batch.draw(texture.get(), Rectangle<float>(100, 100, 64, 64), Rectangle<float>(0, 0, 2, 2), FULL_UV,
               Color(255, 255, 255, 255), 0.0f, BATCH_NO_ORIGIN, BATCH_UNIT_SCALE, 0, 0.5f);
    batch.end();
    // Two texels stretched over 64 pixels give 32 pixels each, so the colour changes at 132: 110
    // falls in the first texel and 150 in the second, on both axes.
    EXPECT_TRUE(pixel_near(read_pixel(110, 110), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(150, 110), rgba(0, 255, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(110, 150), rgba(0, 0, 255)));
    EXPECT_TRUE(pixel_near(read_pixel(150, 150), rgba(255, 255, 255)));
    // The quad covers pixels 100 to 163, so 99 and 165 lie outside it and must keep the black
    // background.
    EXPECT_TRUE(pixel_near(read_pixel(99, 99), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(165, 165), rgba(0, 0, 0)));
}

TEST_F(SpriteBatchGLTest, UntexturedQuadTakesTheVertexColourAfterATexturedOne)
{
    std::unique_ptr<Texture2D> texture = make_quadrant_texture(gfx);
    batch.begin();
    batch.draw(texture.get(), Rectangle<float>(10, 10, 20, 20), Rectangle<float>(0, 0, 2, 2), FULL_UV,
               Color(255, 255, 255, 255), 0.0f, BATCH_NO_ORIGIN, BATCH_UNIT_SCALE, 0, 0.6f);
    // Depth 0.5 sorts after 0.6, so this quad is drawn second and meets whatever texture state the
    // first one left. If that texture were still sampled, the vertex colour would not come out
    // unchanged.
    batch.draw(nullptr, Rectangle<float>(200, 50, 40, 30), Rectangle<float>(), Rectangle<float>(),
               Color(255, 128, 0, 255), 0.0f, BATCH_NO_ORIGIN, BATCH_UNIT_SCALE, 0, 0.5f);
    batch.end();
    EXPECT_TRUE(pixel_near(read_pixel(220, 65), rgba(255, 128, 0)));
    // The quad covers x from 200 to 239, so 199 and 240 are the nearest pixels outside it on
    // either side.
    EXPECT_TRUE(pixel_near(read_pixel(199, 65), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(240, 65), rgba(0, 0, 0)));
}

TEST_F(SpriteBatchGLTest, NearerDepthCoversFartherAndAlphaBlends)
{
    batch.begin();
    // Queued front first: the depth sort must still draw the far one first.
    batch.draw(nullptr, Rectangle<float>(50, 50, 50, 50), Rectangle<float>(), Rectangle<float>(), Color(0, 0, 255, 128),
               0.0f, BATCH_NO_ORIGIN, BATCH_UNIT_SCALE, 0, 0.2f);
    // With alpha 128 of 255, blue gives about 128 and the red beneath keeps about 127. In queueing
    // order the opaque red would land last and leave (255, 0, 0).
    batch.draw(nullptr, Rectangle<float>(50, 50, 50, 50), Rectangle<float>(), Rectangle<float>(), Color(255, 0, 0, 255),
               0.0f, BATCH_NO_ORIGIN, BATCH_UNIT_SCALE, 0, 0.8f);
    batch.end();
    // Half-transparent blue over opaque red.
    EXPECT_TRUE(pixel_near(read_pixel(75, 75), rgba(127, 0, 128), 3));
}

TEST_F(SpriteBatchGLTest, SteadyFrameOnTheDriverAllocatesNothingOfOurs)
{
    if (!TestSupport::allocation_counting_available())
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    // Created outside the frame lambda, so its own allocations stay out of the count.
    std::unique_ptr<Texture2D> texture = make_quadrant_texture(gfx);
    auto frame = [&]
    {
        batch.begin();
        // Every fourth sprite is untextured and the depths cycle through 0.50, 0.51 and 0.52,
        // which gives both the sort and the splitting into runs real work.
        for (int i = 0; i < 2000; i++)
            batch.draw(i % 4 == 0 ? nullptr : texture.get(), Rectangle<float>(i % 600, i % 400, 16, 16),
                       Rectangle<float>(0, 0, 2, 2), FULL_UV, Color(255, 255, 255, 200), 0.0f, BATCH_NO_ORIGIN,
                       BATCH_UNIT_SCALE, 0, 0.5f + 0.01f * (i % 3));
        batch.end();
        batch.reset_groups();
    };
    // Warm-up frames let the driver compile what it needs for these draws.
    for (int i = 0; i < 3; i++)
        frame();
    uint64_t before = TestSupport::allocation_count();
    frame();
    EXPECT_EQ(TestSupport::allocation_count() - before, 0u);
}

class SpriteBatchResourcesGLTest : public GLContextFixture
{
};

TEST_F(SpriteBatchResourcesGLTest, WithoutAShaderOfItsOwnTheBatchAsksForBaseSprite)
{
    ResourceManager resources;
    resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
    resources.add_folder(ResourceType_VertexShader, "shaders", false);
    resources.add_folder(ResourceType_PixelShader, "shaders", false);
    {
        // The inner scope destroys the batch before the manager. The lookup below then shows that
        // the manager still holds the program once the batch is gone.
        SpriteBatch batch;
        batch.begin();
        batch.draw(nullptr, Rectangle<float>(10, 10, 20, 20), Rectangle<float>(), Rectangle<float>(),
                   Color(0, 255, 0, 255), 0.0f, BATCH_NO_ORIGIN, BATCH_UNIT_SCALE, 0, 0.5f);
        batch.end();
        EXPECT_TRUE(pixel_near(read_pixel(20, 20), rgba(0, 255, 0)));
    }
    auto* program = static_cast<Shader*>(resources.find_loaded(ResourceType_ShaderProgram, "base_sprite"));
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->is_linked());
}
