/*
 * Renders a particle system through an OpenGL sprite batch and reads pixels back to check where
 * particles appear. The fixture installs its own batch as the global SpriteBatch instance and
 * builds a small white texture; each test then updates a system, draws a frame and samples single
 * pixels. Release direction, speed and scale are fixed, so the expected pixels can be worked out
 * by hand.
 */
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "support/GLContextFixture.h"

#include <memory>

using namespace Orvane;

namespace
{
// Releases straight down so the particle's place on screen is known.
class DownEmitter : public ParticleEmitter
{
public:
    void random_direction(Vector2<float>& offset, Vector2<float>& direction) override
    {
        (void)offset;
        direction = Vector2<float>(0.0f, 1.0f);
    }
};
} // namespace

class ParticleSystemGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // The base SetUp can mark the test as skipped, and that does not leave this function by
        // itself, so nothing below may touch gfx after a skip.
        if (IsSkipped())
            return;
        previous_batch = SpriteBatch::instance;
        SpriteBatch::instance = &batch;
        batch.set_shader(load_program("base_sprite"));
        texture.reset(gfx->create_texture());
        texture->create(2, 2, true);
        const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        texture->update_pixels(white, 2, 2);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when previous_batch is still null; the check
        // keeps that null from replacing an instance this fixture never changed.
        if (SpriteBatch::instance == &batch)
            SpriteBatch::instance = previous_batch;
        GLContextFixture::TearDown();
    }

    void draw_frame(ParticleSystem2D& system)
    {
        gfx->set_clear_color(Color(0, 0, 0, 255));
        gfx->clear_color_and_depth();
        batch.begin();
        system.draw();
        batch.end();
    }

    SpriteBatch batch;
    SpriteBatch* previous_batch = nullptr;
    std::unique_ptr<Texture2D> texture;
};

TEST_F(ParticleSystemGLTest, LiveParticlesDrawThroughTheBatchAndMoveBetweenFrames)
{
    ParticleSystem2D system;
    system.position = Vector2<float>(100.0f, 100.0f);
    DownEmitter* e = new DownEmitter();
    system.emitters.push_back(e);
    e->set_texture(texture.get()); // 2 x 2, pivot in the middle
    e->position = system.position;
    e->release_quantity = 1;
    // The first update releases at once; this long interval then keeps a second particle out of
    // the later frames.
    e->trigger_frequency = 100000.0f;
    e->released_alpha = 1.0f;
    e->released_scale = 4.0f;
    e->released_scale_variation = 0.0f;
    e->released_speed = 100.0f;
    e->released_speed_variation = 0.0f;
    e->released_life = 100000.0f;

    float frame = 166.0f; // 10 pixels down per update
    // The particle is released and moved in the same update, from y 100 to 110, where its 8 pixel
    // quad covers y 106 to 114. The next update shifts that to 116 to 124, which leaves y 110
    // black again.
    system.update(frame);
    draw_frame(system);
    EXPECT_TRUE(pixel_near(read_pixel(100, 110), rgba(255, 255, 255)));
    EXPECT_TRUE(pixel_near(read_pixel(100, 120), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(106, 110), rgba(0, 0, 0))); // 8 pixels wide, centred

    system.update(frame);
    draw_frame(system);
    EXPECT_TRUE(pixel_near(read_pixel(100, 110), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(100, 120), rgba(255, 255, 255)));

    // Dead particles are not drawn.
    system.kill_particles();
    e->trigger_timer = 1.0f;
    draw_frame(system);
    EXPECT_TRUE(pixel_near(read_pixel(100, 120), rgba(0, 0, 0)));
    EXPECT_EQ(drain_gl_errors(), 0u);
}

// A particle whose scale is exactly 0 is drawn at its item's own size, from its position (the origin shift is
// origin x scale, so none), whatever the flips.
TEST_F(ParticleSystemGLTest, AParticleOfScaleZeroIsDrawnAtTheItemsSize)
{
    for (int flip : {0, Object2d::FLIP_X | Object2d::FLIP_Y})
    {
        SCOPED_TRACE(flip);
        ParticleSystem2D system;
        system.position = Vector2<float>(100.0f, 100.0f);
        DownEmitter* e = new DownEmitter();
        system.emitters.push_back(e);
        e->set_texture(texture.get()); // 2 x 2
        e->flags = flip;
        e->position = system.position;
        e->release_quantity = 1;
        e->trigger_frequency = 100000.0f;
        e->released_alpha = 1.0f;
        e->released_scale = 0.0f;
        e->released_scale_variation = 0.0f;
        e->released_speed = 0.0f;
        e->released_speed_variation = 0.0f;
        e->released_life = 100000.0f;
        float frame = 16.0f;
        system.update(frame);
        // The drawing rule applies to a scale of exactly 0, so the pixel checks mean nothing
        // unless this holds.
        ASSERT_EQ(e->particles[0].scale, 0.0f);
        draw_frame(system);
        const uint32_t white = rgba(255, 255, 255), black = rgba(0, 0, 0);
        // A 2 x 2 quad from (100, 100) covers pixels 100 and 101 on both axes, so 99 and 102 lie
        // just outside it.
        EXPECT_TRUE(pixel_near(read_pixel(100, 100), white));
        EXPECT_TRUE(pixel_near(read_pixel(101, 101), white));
        EXPECT_TRUE(pixel_near(read_pixel(99, 99), black));
        EXPECT_TRUE(pixel_near(read_pixel(102, 102), black));
    }
}
