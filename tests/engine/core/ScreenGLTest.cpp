#include "engine/core/Screen.h"

#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Light2d.h"
#include "engine/graphics/SpriteBatch.h"
#include "support/GLContextFixture.h"

using namespace Orvane;

// The whole path a game screen takes each frame: the screen draws its scenes, each scene draws its objects
// through the sprite batch under its camera; sprites come from a sheet of the resource manager.
class ScreenGLTest : public GLContextFixture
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
    }
    void TearDown() override
    {
        if (gfx != nullptr)
            gfx->set_texture_filter(TextureFilter_Linear, TextureFilter_Linear);
        resources.clear_resources();
        GLContextFixture::TearDown();
    }

    static Sprite* make_sprite(const char* area, float x, float y, float depth)
    {
        auto* sprite = new Sprite("swatches", area);
        sprite->set_size(40, 40);
        sprite->position = Vector2<float>(x, y);
        sprite->depth = depth;
        return sprite;
    }

    SpriteBatch batch;
    ResourceManager resources;
};

TEST_F(ScreenGLTest, ScenesDrawTheirSpritesAndLightInLayerAndDepthOrder)
{
    Screen screen("TestScreen");

    // The back layer: a red square under a blue one that overlaps it (the smaller depth lies on top), added in
    // the wrong order so that only depth sorting can put them right. Sprites are centred on their position.
    auto* back = new Scene2d();
    back->layer = 5;
    back->set_depth_sorting(true);
    back->add_object(make_sprite("blue", 120, 120, 0.2f));
    back->add_object(make_sprite("red", 100, 100, 0.8f));
    // The front layer looks through a camera moved right by 200: its red square lands where the camera's view
    // matrix puts it, not at its world position.
    auto* camera = new Camera2d();
    camera->position = Vector2<float>(200, 0);
    auto* front = new Scene2d(camera);
    front->layer = 1;
    front->add_object(make_sprite("red", 400, 300, 0.5f));
    // A light draws its outline at once, where it stands.
    front->add_object(new Light2d(Vector2<float>(450, 420), Color(255, 255, 255, 255), 80.0f, 30.0f,
                                  resources.get_texture("palette")));
    screen.add_scene(front);
    screen.add_scene(back);
    ASSERT_EQ(screen.get_scenes().front(), back);

    screen.draw();

    EXPECT_TRUE(pixel_near(read_pixel(85, 85), rgba(255, 0, 0)));   // red alone
    EXPECT_TRUE(pixel_near(read_pixel(110, 110), rgba(0, 0, 255))); // blue above red
    EXPECT_TRUE(pixel_near(read_pixel(125, 125), rgba(0, 0, 255))); // blue alone
    EXPECT_TRUE(pixel_near(read_pixel(150, 150), rgba(0, 0, 0)));

    const Vector2<float> seen = Vector2<float>::transform(
        Vector2<float>(400, 300), camera->get_scaled_view_matrix(gfx->get_resolution_scale()));
    ASSERT_LT(seen.x, 390.0f); // the camera really moved it
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(seen.x), static_cast<int>(seen.y)), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(seen.x) + 80, static_cast<int>(seen.y)), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(400, 300), rgba(0, 0, 0)));  // nothing at the world position

    EXPECT_TRUE(pixel_near(read_pixel(450, 420), rgba(255, 255, 0))); // the light's outline
    EXPECT_TRUE(pixel_near(read_pixel(490, 420), rgba(0, 0, 0)));
    EXPECT_EQ(drain_gl_errors(), 0u);

    screen.shutdown();
    EXPECT_TRUE(screen.get_scenes().empty());
}
