/*
 * Draws sprites cut from a small two-coloured texture and a light's outline, then reads pixels
 * back to see where they landed. SetUp registers the texture and a sheet whose areas refer to it
 * by name, and a sprite is made from the names of a sheet and an area. Sprites are drawn between
 * the batch's begin and end, and pixels are read after end. The probed points follow from
 * position, size, origin and camera, with black expected around the shapes.
 */
#include "engine/core/Sprite.h"

#include "engine/core/ResourceManager.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Light2d.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "support/GLContextFixture.h"

using namespace Orvane;

namespace
{
SpriteSheetArea* make_area(const char* name, const Rectangle<float>& source, const Vector2<float>& origin)
{
    auto* area = new SpriteSheetArea();
    area->name = name;
    // Has to match the name under which SetUp registers the texture.
    area->texture_name = "atlas";
    area->source = source;
    area->origin = origin;
    return area;
}
} // namespace

// Sprites cut from a sheet of the resource manager, drawn through the sprite batch under a camera, and a light's
// outline drawn beside them; the pixels are read back.
class SpriteGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // A skip in the base SetUp does not stop this function by itself, and the steps below need
        // the device.
        if (IsSkipped())
            return;
        // Keeps neighbouring texels from blending when a 2 x 2 area is stretched to 32 x 32, so
        // the probes find pure colours.
        gfx->set_texture_filter(TextureFilter_Nearest, TextureFilter_Nearest);
        batch.set_shader(load_program("base_sprite"));
        // A 4 x 2 texture: the left half red, the right half green.
        Texture2D* atlas = gfx->create_texture();
        atlas->create(4, 2, true);
        uint8_t pixels[4 * 2 * 4];
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // Rows follow one another with four bytes to a pixel: x = 2, y = 1 starts at byte
                // (1 x 4 + 2) x 4 = 24.
                uint8_t* p = pixels + (y * 4 + x) * 4;
                p[0] = x < 2 ? 255 : 0;
                p[1] = x < 2 ? 0 : 255;
                p[2] = 0;
                p[3] = 255;
            }
        atlas->update_pixels(pixels, 4, 2);
        atlas->name = "atlas";
        resources.add_resource(ResourceType_Texture, atlas);
        auto* sheet = new SpriteSheet("tiles");
        // Starts at x = 2 and is 2 wide, which is exactly the green half.
        sheet->add_area(make_area("green", Rectangle<float>(2, 0, 2, 2), Vector2<float>(1, 1)));
        sheet->add_area(make_area("both", Rectangle<float>(0, 0, 4, 2), Vector2<float>(0, 0)));
        resources.add_resource(ResourceType_SpriteSheet, sheet);
    }
    void TearDown() override
    {
        // The device may be missing after a skipped SetUp; otherwise the filter set there is
        // changed back to linear.
        if (gfx != nullptr)
            gfx->set_texture_filter(TextureFilter_Linear, TextureFilter_Linear);
        // Emptied before the base tears down, as the texture in it was made by the device.
        resources.clear_resources();
        GLContextFixture::TearDown();
    }

    SpriteBatch batch;
    ResourceManager resources;
};

TEST_F(SpriteGLTest, SheetSpriteUnderAZoomedCameraLandsWhereTheViewMatrixPutsIt)
{
    Camera2d camera;
    camera.position = Vector2<float>(100, 100);
    camera.origin = Vector2<float>(320, 240);
    camera.zoom = 2.0f;

    Sprite sprite("tiles", "green");
    sprite.set_size(32, 32);                    // centred on the origin (1, 1) of its 2 x 2 source
    sprite.position = Vector2<float>(150, 120); // on screen: (150 - 100) x 2 + 320, (120 - 100) x 2 + 240

    // The centre lands at (420, 280) and the zoom doubles 32 to 64, so the quad covers x 388 to
    // 452 and y 248 to 312. The black probes at x 385 and 455 and at y 245 lie 3 pixels outside
    // it.
    batch.begin_with_matrix(BlendMode_Alpha, camera.get_view_matrix());
    sprite.draw();
    batch.end();

    EXPECT_TRUE(pixel_near(read_pixel(420, 280), rgba(0, 255, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(390, 250), rgba(0, 255, 0))); // 64 x 64 from (388, 248)
    EXPECT_TRUE(pixel_near(read_pixel(450, 310), rgba(0, 255, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(385, 280), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(455, 280), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(420, 245), rgba(0, 0, 0)));
}

// Both quads are 80 x 40 and centred at x = 80, so they cover x 40 to 120 with the colours meeting
// at 80. The probes at 50 and 110 sit in the left and right halves: red then green for the plain
// sprite, swapped for the flipped one.
TEST_F(SpriteGLTest, FlippedSpriteShowsItsAreaMirrored)
{
    Sprite plain("tiles", "both");
    plain.set_size(80, 40);
    plain.origin = Vector2<float>(2, 1); // the batch mirrors the origin too: a centred one keeps the quad in place
    plain.position = Vector2<float>(80, 60);
    Sprite flipped("tiles", "both");
    flipped.set_size(80, 40);
    flipped.origin = Vector2<float>(2, 1);
    flipped.position = Vector2<float>(80, 140);
    flipped.set_flip_x(true);

    batch.begin();
    plain.draw();
    flipped.draw();
    batch.end();

    EXPECT_TRUE(pixel_near(read_pixel(50, 60), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(110, 60), rgba(0, 255, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(50, 140), rgba(0, 255, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(110, 140), rgba(255, 0, 0)));
}

TEST_F(SpriteGLTest, SpriteAndLightOutlineDrawnTogether)
{
    Camera2d camera; // at rest: the world is the screen
    Sprite sprite("tiles", "green");
    sprite.set_size(20, 20);
    sprite.position = Vector2<float>(60, 60);
    // The yellow probes lie 36 pixels from the centre and the black ones 45, to the right and
    // vertically, which fits a reach of 40 each way.
    Light2d light(Vector2<float>(200, 300), Color(0, 0, 255, 128), 80.0f, 40.0f, resources.get_texture("atlas"));

    batch.begin_with_matrix(BlendMode_Alpha, camera.get_view_matrix());
    sprite.draw();
    batch.end();
    // Drawn after the batch has ended, since the light does not go through it.
    light.draw(); // at once, in the current matrices

    EXPECT_TRUE(pixel_near(read_pixel(60, 60), rgba(0, 255, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(200, 300), rgba(255, 255, 0))); // yellow, not the light's blue
    EXPECT_TRUE(pixel_near(read_pixel(236, 300), rgba(255, 255, 0))); // inside the extent
    EXPECT_TRUE(pixel_near(read_pixel(200, 264), rgba(255, 255, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(245, 300), rgba(0, 0, 0))); // beyond it
    EXPECT_TRUE(pixel_near(read_pixel(200, 345), rgba(0, 0, 0)));
    EXPECT_EQ(drain_gl_errors(), 0u);
}
