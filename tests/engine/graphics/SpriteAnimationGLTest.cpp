#include "engine/graphics/SpriteAnimation.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteBatch.h"
#include "support/GLContextFixture.h"

#include <fstream>

using namespace Orvane;

// An animated sprite drawn through the sprite batch: the frames of its bank reach the screen one after another.
class SpriteAnimationGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        gfx->set_texture_filter(TextureFilter_Nearest, TextureFilter_Nearest);
        batch.set_shader(load_program("base_sprite"));
        add_swatch_sheet(resources, {{"red", 255, 0, 0}, {"blue", 0, 0, 255}});

        // The bank file goes into a folder of its own, which becomes the resource root.
        const std::string bank_path = temp_path("flash.anim");
        std::ofstream(bank_path) << "<anims><anim name=\"blink\" sprite_sheet=\"swatches\" play_mode=\"play_once\" "
                                    "loop=\"false\"><frame>red</frame><frame>blue</frame></anim></anims>";
        resources.set_root_folder(path_directory(bank_path));
        register_anim_bank_loader();
    }
    void TearDown() override
    {
        if (gfx != nullptr)
            gfx->set_texture_filter(TextureFilter_Linear, TextureFilter_Linear);
        resources.clear_resources();
        GLContextFixture::TearDown();
    }

    uint32_t draw_and_read(Sprite& sprite)
    {
        gfx->clear_color_and_depth();
        batch.begin();
        sprite.draw();
        batch.end();
        // Inside the square, away from the corner a 1 x 1 sprite would also cover.
        return read_pixel(130, 130);
    }

    SpriteBatch batch;
    ResourceManager resources;
    AnimationManager animations;
};

TEST_F(SpriteAnimationGLTest, FramesReachTheScreenOneAfterAnother)
{
    Sprite sprite("swatches", "red");
    // Every frame sets the sprite to its picture's size (1 x 1 here) and keeps the scale, so the scale makes it big.
    sprite.set_scale(40, 40);
    sprite.position = Vector2<float>(100, 100);
    sprite.play_animation("flash", "blink", true);

    EXPECT_TRUE(pixel_near(draw_and_read(sprite), rgba(255, 0, 0)));
    animations.update(100.0f); // the first frame's 100 ms run out
    EXPECT_TRUE(pixel_near(draw_and_read(sprite), rgba(0, 0, 255)));
    animations.update(100.0f);
    animations.update(100.0f); // played once: the last frame stays
    EXPECT_TRUE(pixel_near(draw_and_read(sprite), rgba(0, 0, 255)));
    EXPECT_EQ(drain_gl_errors(), 0u);
}
