/*
 * Draws the manager's white texture through a sprite batch in a GL context and reads pixels back,
 * to show that the tint alone decides the colour.
 */
#include "engine/core/ResourceManager.h"

#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture.h"
#include "support/GLContextFixture.h"

using namespace Orvane;

TEST_F(GLContextFixture, TheWhiteTextureTakesTheTintItIsDrawnWith)
{
    ResourceManager resources;
    SpriteBatch batch;
    batch.set_shader(load_program("base_sprite"));
    Texture* white = resources.get_white_texture();
    ASSERT_NE(white, nullptr);
    batch.begin();
    batch.draw(white, Rectangle<float>(40, 40, 50, 30), Rectangle<float>(0, 0, 1, 1), Rectangle<float>(0, 0, 1, 1),
               Color(200, 100, 50, 255), 0.0f, Vector2<float>(), Vector2<float>(1.0f, 1.0f), 0, 0.5f);
    batch.end();
    // The rectangle covers x 40 to 90 and y 40 to 70, so (60, 50) is inside and (100, 50) lies
    // just past its right edge.
    EXPECT_TRUE(pixel_near(read_pixel(60, 50), rgba(200, 100, 50)));
    EXPECT_TRUE(pixel_near(read_pixel(100, 50), rgba(0, 0, 0)));
}
